// The calls into the page's script (Module.vexPage, set by the page before a run).
#include "web/page_bridge.h"

#include <emscripten.h>

#include <algorithm>

namespace vex::page {
namespace {

constexpr int mostPads = 4;  // as the Gamepad API's browsers list them
constexpr int padFigures = 1 + 2 * standardButtonCount + standardAxisCount;

// clang-format off
EM_JS(int, jsOutputWidth, (), { return Module.vexPage.outputWidth(); });
EM_JS(int, jsOutputHeight, (), { return Module.vexPage.outputHeight(); });
EM_JS(int, jsHidden, (), { return document.hidden ? 1 : 0; });
EM_JS(void, jsPresent, (const std::uint8_t* rgba, int w, int h, int ew, int eh, int x, int y,
                        int tw, int th), {
  Module.vexPage.present(HEAPU8.subarray(rgba, rgba + w * h * 4), w, h, ew, eh, x, y, tw, th);
});
EM_JS(void, jsPushAudio, (const std::int16_t* samples, int count), {
  Module.vexPage.pushAudio(HEAP16.subarray(samples >> 1, (samples >> 1) + count));
});
EM_JS(void, jsPausedChanged, (int paused), { Module.vexPage.pausedChanged(paused !== 0); });
EM_JS(int, jsChangeVolume, (int delta), { return Module.vexPage.changeVolume(delta); });
// Each pad as padFigures numbers: connected, every button pressed, every button's value, the axes.
EM_JS(int, jsReadGamepads, (double* figures, int most, int buttons, int axes), {
  const perPad = 1 + 2 * buttons + axes;
  return Module.vexPage.readGamepads(HEAPF64.subarray(figures >> 3, (figures >> 3) + most * perPad),
                                     buttons, axes);
});
EM_JS(void, jsSoundOff, (int off), { Module.vexPage.soundOff(off !== 0); });
EM_JS(void, jsReport, (const char* line), { Module.vexPage.report(UTF8ToString(line)); });
EM_JS(void, jsMuteChanged, (int muted), { Module.vexPage.muteChanged(muted !== 0); });
EM_JS(void, jsFrameTiming, (int frame, int scanCode, double readMs, double shownMs), {
  Module.vexPage.frameTiming(frame, scanCode, readMs, shownMs < 0 ? null : shownMs);
});
EM_JS(void, jsFarewellReached, (int score, int level, int frames, const char* demo), {
  Module.vexPage.farewellReached(score, level, frames, UTF8ToString(demo));
});
EM_JS(void, jsFarewellHeld, (), { Module.vexPage.farewellHeld(); });
// The trace as a device that keeps its bytes in blocks of 4 MiB (node.traceSink: the blocks and
// the bytes used), for the page to decode when the text is asked for: a file of the in-memory
// file system copies itself whole as it grows, which for the tens of MiB of a long run's trace
// cost more than its frames.
EM_JS(void, jsOpenTraceSink, (const char* path), {
  const blockBytes = 4 << 20;
  if (!Module.traceDevice) {
    Module.traceDevice = FS.makedev(64, 0);
    FS.registerDevice(Module.traceDevice, {
      write(stream, buffer, offset, length) {
        const sink = stream.node.traceSink;
        for (let done = 0; done < length;) {
          const at = sink.used % blockBytes;
          if (at === 0) sink.blocks.push(new Uint8Array(blockBytes));
          const count = Math.min(length - done, blockBytes - at);
          // As bytes, as the block is: a copy between arrays of one type is a memcpy.
          const bytes = new Uint8Array(buffer.buffer, buffer.byteOffset + offset + done, count);
          sink.blocks[sink.blocks.length - 1].set(bytes, at);
          sink.used += count;
          done += count;
        }
        return length;
      },
    });
  }
  const name = UTF8ToString(path);
  if (FS.analyzePath(name).exists) FS.unlink(name);
  FS.mkdev(name, 0o666, Module.traceDevice);
  FS.lookupPath(name).node.traceSink = { blocks: [], used: 0 };
});
EM_JS(void, jsRunEnded, (int status, const char* message, const char* demo,
                         const char* tracePath), {
  Module.vexPage.runEnded(status, UTF8ToString(message), UTF8ToString(demo),
                          UTF8ToString(tracePath));
});
// clang-format on

}  // namespace

Size outputSize() { return {jsOutputWidth(), jsOutputHeight()}; }
bool hidden() { return jsHidden() != 0; }

void present(const std::uint8_t* rgba, Size pageSize, Size enlarged, PixelRect target) {
  jsPresent(rgba, pageSize.w, pageSize.h, enlarged.w, enlarged.h, target.x, target.y, target.w,
            target.h);
}

void pushAudio(const std::int16_t* samples, int count) { jsPushAudio(samples, count); }
void muteChanged(bool muted) { jsMuteChanged(muted ? 1 : 0); }
void pausedChanged(bool paused) { jsPausedChanged(paused ? 1 : 0); }
int changeVolume(int delta) { return jsChangeVolume(delta); }
void soundOff(bool off) { jsSoundOff(off ? 1 : 0); }
void report(const std::string& line) { jsReport(line.c_str()); }
void farewellReached(int score, int level, int frames, const std::string& demo) {
  jsFarewellReached(score, level, frames, demo.c_str());
}
void farewellHeld() { jsFarewellHeld(); }
void openTraceSink(const std::string& path) { jsOpenTraceSink(path.c_str()); }

void frameTiming(const FrameTiming& timing) {
  constexpr double perMs = 1000.0;
  jsFrameTiming(timing.frame, timing.scanCode, static_cast<double>(timing.readMicros) / perMs,
                timing.shownMicros ? static_cast<double>(*timing.shownMicros) / perMs : -1.0);
}

// Read once a frame: the same storage each time, so a connected pad costs no allocation.
const std::vector<StandardPad>& gamepads() {
  static std::vector<double> figures(mostPads * padFigures);
  static std::vector<StandardPad> pads;
  const int listed =
      jsReadGamepads(figures.data(), mostPads, standardButtonCount, standardAxisCount);
  const int count = std::clamp(listed, 0, mostPads);
  pads.resize(static_cast<std::size_t>(count));
  const double* at = figures.data();
  for (StandardPad& pad : pads) {
    pad.connected = *at++ != 0;
    for (bool& pressed : pad.pressed) pressed = *at++ != 0;
    for (double& value : pad.values) value = *at++;
    for (double& axis : pad.axes) axis = *at++;
  }
  return pads;
}

void runEnded(int status, const std::string& message, const std::string& demo,
              const std::string& tracePath) {
  // UTF8ToString copies the text during the call, so these pointers need to last no longer than
  // that.
  jsRunEnded(status, message.c_str(), demo.c_str(), tracePath.c_str());
}

}  // namespace vex::page
