#include "sdl/audio_device.h"

#include <SDL.h>

#include <atomic>
#include <functional>
#include <span>
#include <utility>

#include "platform/sound/speaker.h"
#include "platform/sound/speaker_player.h"

namespace vex {

namespace {

constexpr Uint16 deviceBufferSamples = 512;

// The device's callback drives the player, so the game's waits only let the window live.
class DevicePacing : public SpeakerPacing {
 public:
  explicit DevicePacing(RealClock& clock) : clock_(clock) {}
  void catchUp() override {}
  void waitUntil(const std::function<bool()>& done) override {
    while (!done()) clock_.idle();
  }

 private:
  RealClock& clock_;
};

class DeviceSound : public SoundSystem {
 public:
  DeviceSound(RealClock& clock, bool muted)
      : player_(queue_), pacing_(clock), speaker_(queue_, pacing_) {
    player_.setMuted(muted);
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
    return true;
  }

  SoundService& speaker() override { return speaker_; }
  void setMuted(bool muted) override { player_.setMuted(muted); }
  bool muted() const override { return player_.muted(); }
  void setVolume(int percent) override { volume_.store(percent, std::memory_order_relaxed); }
  void setHeld(bool held) override { SDL_PauseAudioDevice(device_, held ? 1 : 0); }
  void catchUp() override {}
  void stopAll() override { speaker_.stopAll(); }
  void waitUntilSilent() override { speaker_.waitUntilSilent(); }
  void setEntryObserver(EntryObserver observer) override {
    SDL_LockAudioDevice(device_);
    player_.setObserver(std::move(observer));
    SDL_UnlockAudioDevice(device_);
  }

 private:
  static void SDLCALL pull(void* self, Uint8* stream, int bytes) {
    auto* sound = static_cast<DeviceSound*>(self);
    auto* samples = reinterpret_cast<std::int16_t*>(stream);
    const std::span<std::int16_t> out(samples, static_cast<std::size_t>(bytes) / 2);
    sound->player_.render(out);
    const int volume = sound->volume_.load(std::memory_order_relaxed);
    if (volume == 100) return;
    for (std::int16_t& sample : out) sample = static_cast<std::int16_t>(sample * volume / 100);
  }

  SoundQueue queue_;
  SpeakerPlayer player_;
  DevicePacing pacing_;
  Speaker speaker_;
  SDL_AudioDeviceID device_ = 0;
  bool initialised_ = false;
  std::atomic<int> volume_{100};
};

}  // namespace

std::unique_ptr<SoundSystem> makeDeviceSound(RealClock& clock, bool muted, std::string* warning) {
  auto sound = std::make_unique<DeviceSound>(clock, muted);
  std::string why;
  if (sound->open(&why)) return sound;
  sound.reset();
  if (warning != nullptr) *warning = "no audio device (" + why + "); the speaker plays silently";
  std::unique_ptr<SoundSystem> silent = makeSilentSound(clock);
  silent->setMuted(muted);
  return silent;
}

}  // namespace vex
