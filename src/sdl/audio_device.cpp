#include "sdl/audio_device.h"

#include <SDL.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <span>
#include <utility>

#include "platform/sound/speaker.h"
#include "platform/sound/speaker_player.h"
#include "sdl/desktop_quirks.h"

namespace vex {

namespace {

constexpr Uint16 deviceBufferSamples = 512;
// A device whose callback has not run for this long has stopped (it runs every 10 ms or so,
// even in silence); long enough that a slow start or a busy machine is not taken for it.
constexpr double stalledSeconds = 2.0;

// While the device lives its callback drives the player, so the game's waits only let the
// window live. A device that is gone or stops pulling is paused, and from then on the player
// follows the monotonic clock on the game's thread, unheard, so no wait can last forever.
class DevicePacing : public SpeakerPacing {
 public:
  DevicePacing(RealClock& clock, SpeakerPlayer& player, std::function<bool()> deviceFailed)
      : clock_(clock), player_(player), deviceFailed_(std::move(deviceFailed)) {}

  void catchUp() override {
    if (!lost_ && deviceFailed_()) loseDevice();
    if (!lost_) return;
    const auto target = static_cast<std::int64_t>((clock_.monotonicSeconds() - lostAtSeconds_) *
                                                  speakerSampleRateHz);
    player_.skip(std::max<std::int64_t>(0, lostAtSample_ + target - player_.position()));
  }

  void waitUntil(const std::function<bool()>& done) override {
    while (!done()) {
      clock_.idle();
      catchUp();
    }
  }

  void setPaused(std::function<void()> pause) { pause_ = std::move(pause); }
  bool lost() const { return lost_; }

 private:
  void loseDevice() {
    pause_();  // the callback no longer runs, so the player is this thread's alone
    lost_ = true;
    lostAtSeconds_ = clock_.monotonicSeconds();
    lostAtSample_ = player_.position();
  }

  RealClock& clock_;
  SpeakerPlayer& player_;
  std::function<bool()> deviceFailed_;
  std::function<void()> pause_;
  bool lost_ = false;
  double lostAtSeconds_ = 0.0;
  std::int64_t lostAtSample_ = 0;
};

class DeviceSound : public SoundSystem {
 public:
  DeviceSound(RealClock& clock, bool muted, Warn warn)
      : clock_(clock),
        warn_(std::move(warn)),
        player_(queue_),
        pacing_(clock, player_, [this] { return deviceFailed(); }),
        speaker_(queue_, pacing_) {
    player_.setMuted(muted);
    pacing_.setPaused([this] { SDL_PauseAudioDevice(device_, 1); });
  }
  ~DeviceSound() override {
    if (device_ != 0) {
      speaker_.stopAll();
      SDL_CloseAudioDevice(device_);
    }
    if (initialised_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  DeviceSound(const DeviceSound&) = delete;
  DeviceSound& operator=(const DeviceSound&) = delete;

  // Returns false, with SDL's reason in *why, when no device opens.
  bool open(std::string* why) {
    silenceAlsaMessages();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      *why = SDL_GetError();
      return false;
    }
    initialised_ = true;
    SDL_AudioSpec wanted{};
    wanted.freq = speakerSampleRateHz;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 1;
    wanted.samples = deviceBufferSamples;
    wanted.callback = &DeviceSound::pull;
    wanted.userdata = this;
    // No changes allowed: SDL converts to whatever the hardware wants.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (device_ == 0) {
      *why = SDL_GetError();
      return false;
    }
    SDL_PauseAudioDevice(device_, 0);
    lastPulls_ = pulls_.load(std::memory_order_relaxed);
    lastPullSeconds_ = clock_.monotonicSeconds();
    return true;
  }

  SoundService& speaker() override { return speaker_; }
  void setMuted(bool muted) override { player_.setMuted(muted); }
  bool muted() const override { return player_.muted(); }
  void setVolume(int percent) override { volume_.store(percent, std::memory_order_relaxed); }
  // A held (paused) device pulls nothing, so it is not taken for a stalled one meanwhile.
  void setHeld(bool held) override {
    if (pacing_.lost()) return;  // the player is the game thread's now
    held_ = held;
    lastPullSeconds_ = clock_.monotonicSeconds();
    SDL_PauseAudioDevice(device_, held ? 1 : 0);
  }
  // Between frames: notices a device that went away.
  void catchUp() override { pacing_.catchUp(); }
  void stopAll() override { speaker_.stopAll(); }
  void waitUntilSilent() override { speaker_.waitUntilSilent(); }
  void setEntryObserver(EntryObserver observer) override {
    SDL_LockAudioDevice(device_);
    player_.setObserver(std::move(observer));
    SDL_UnlockAudioDevice(device_);
  }

 private:
  // Gone (unplugged, the server ended) or silent for too long while the game waits on it.
  bool deviceFailed() {
    const std::uint64_t pulls = pulls_.load(std::memory_order_relaxed);
    const double now = clock_.monotonicSeconds();
    if (pulls != lastPulls_) {
      lastPulls_ = pulls;
      lastPullSeconds_ = now;
    }
    const bool gone = SDL_GetAudioDeviceStatus(device_) == SDL_AUDIO_STOPPED;
    const bool stalled = !held_ && now - lastPullSeconds_ > stalledSeconds;
    if (!gone && !stalled) return false;
    const char* reason = gone ? "it was removed" : "it stopped playing";
    if (warn_)
      warn_(std::string("the audio device is lost (") + reason + "); the game goes on silently");
    return true;
  }

  static void SDLCALL pull(void* self, Uint8* stream, int bytes) {
    auto* sound = static_cast<DeviceSound*>(self);
    sound->pulls_.fetch_add(1, std::memory_order_relaxed);
    auto* samples = reinterpret_cast<std::int16_t*>(stream);
    const std::span<std::int16_t> out(samples, static_cast<std::size_t>(bytes) / 2);
    sound->player_.render(out);
    const int volume = sound->volume_.load(std::memory_order_relaxed);
    if (volume == 100) return;
    for (std::int16_t& sample : out) sample = static_cast<std::int16_t>(sample * volume / 100);
  }

  RealClock& clock_;
  Warn warn_;
  SoundQueue queue_;
  SpeakerPlayer player_;
  DevicePacing pacing_;
  Speaker speaker_;
  SDL_AudioDeviceID device_ = 0;
  bool initialised_ = false;
  std::atomic<int> volume_{100};
  std::atomic<std::uint64_t> pulls_{0};
  std::uint64_t lastPulls_ = 0;
  double lastPullSeconds_ = 0.0;
  bool held_ = false;
};

}  // namespace

std::unique_ptr<SoundSystem> makeDeviceSound(RealClock& clock, bool muted, const Warn& warn) {
  auto sound = std::make_unique<DeviceSound>(clock, muted, warn);
  std::string why;
  if (sound->open(&why)) return sound;
  sound.reset();
  if (warn) warn("no audio device (" + why + "); the speaker plays silently");
  std::unique_ptr<SoundSystem> silent = makeSilentSound(clock);
  silent->setMuted(muted);
  return silent;
}

}  // namespace vex
