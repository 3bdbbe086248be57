/*
 * Checks the path from SDL events to actions and on to what the window's listener hears. Small
 * builders make key, button and stick events; InputMapper looks them up in its InputBindings and
 * reports presses and releases to an ActionListener, either a Recorder that logs them or an
 * ActionsToListener that turns them into key bytes and commands. The mapper remembers what is
 * held, so the order of events within a test matters. The last test drives a virtual gamepad
 * through SDL's own queue.
 */
#include "sdl/input_mapper.h"
#include "sdl/window_actions.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace vex {
namespace {

// What the mapper reported, in order: "+left", "-left", "pad+NAME".
class Recorder : public ActionListener {
 public:
  void actionPressed(Action action) override { log.push_back("+" + name(action)); }
  void actionReleased(Action action) override { log.push_back("-" + name(action)); }
  void gamepadChanged(const std::string& pad, bool connected) override {
    log.push_back(std::string(connected ? "pad+" : "pad-") + pad);
  }
  void anyKeyPressed() override { ++anyKeys; }
  // Hands over the log and leaves it empty, so an expectation sees only what came since the last
  // call.
  std::vector<std::string> take() { return std::exchange(log, {}); }
  std::vector<std::string> log;
  int anyKeys = 0;

 private:
  static std::string name(Action action) { return std::string(actionInfo(action).name); }
};

// The zeroed event leaves repeat at 0 and the keycode unset, so the mapper has just the scancode
// and modifiers to go by. A test of key repeat sets repeat itself.
SDL_Event keyEvent(SDL_Scancode code, bool down, Uint16 modifiers = KMOD_NONE) {
  SDL_Event event{};
  event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  event.key.keysym.scancode = code;
  event.key.keysym.mod = modifiers;
  return event;
}

SDL_Event buttonEvent(SDL_GameControllerButton button, bool down, SDL_JoystickID pad = 7) {
  SDL_Event event{};
  event.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
  event.cbutton.which = pad;
  event.cbutton.button = static_cast<Uint8>(button);
  return event;
}

// SDL axis values run from -32768 to 32767, negative meaning left or up on a stick; triggers rest
// at 0.
SDL_Event axisEvent(SDL_GameControllerAxis axis, Sint16 value, SDL_JoystickID pad = 7) {
  SDL_Event event{};
  event.type = SDL_CONTROLLERAXISMOTION;
  event.caxis.which = pad;
  event.caxis.axis = static_cast<Uint8>(axis);
  event.caxis.value = value;
  return event;
}

Set1Bytes defaultKeyBytes(SDL_Scancode key, bool pressed) {
  return set1Bytes(static_cast<int>(key), pressed);
}

// A remapped key must look to the game like the key it replaces, so each listed action's bytes for
// press and release are compared with those of its default key. Pause is no game key and has a
// count of 0 bytes.
TEST(Bindings, ABoundKeySendsTheSameBytesAsTheDefaultKey) {
  const std::pair<Action, SDL_Scancode> originals[] = {{Action::left, SDL_SCANCODE_LEFT},
                                                       {Action::right, SDL_SCANCODE_RIGHT},
                                                       {Action::thrust, SDL_SCANCODE_UP},
                                                       {Action::fire, SDL_SCANCODE_SPACE},
                                                       {Action::end, SDL_SCANCODE_ESCAPE}};
  for (auto [action, key] : originals) {
    SCOPED_TRACE(std::string(actionInfo(action).name));
    EXPECT_EQ(actionBytes(action, true), defaultKeyBytes(key, true));
    EXPECT_EQ(actionBytes(action, false), defaultKeyBytes(key, false));
  }
  EXPECT_EQ(actionBytes(Action::pause, true).count, 0);
}

// The farewell waits for "any key": not the program's own keys, nor a modifier alone.
TEST(Bindings, AnyKeyIsAnyButTheProgramsOwn) {
  struct Case {
    const char* what;
    SDL_Event event;
    bool counts;
  };
  SDL_Event repeated = keyEvent(SDL_SCANCODE_A, true);
  repeated.key.repeat = 1;
  const Case cases[] = {
      {"unbound", keyEvent(SDL_SCANCODE_A, true), true},
      {"a game key", keyEvent(SDL_SCANCODE_LEFT, true), true},
      {"a game key the viewer steps with", keyEvent(SDL_SCANCODE_RIGHT, true), true},
      {"Esc", keyEvent(SDL_SCANCODE_ESCAPE, true), true},
      {"F8 without Ctrl", keyEvent(SDL_SCANCODE_F8, true), true},
      {"F11", keyEvent(SDL_SCANCODE_F11, true), false},
      {"Alt+Return", keyEvent(SDL_SCANCODE_RETURN, true, KMOD_LALT), false},
      {"F12", keyEvent(SDL_SCANCODE_F12, true), false},
      {"Ctrl+F8", keyEvent(SDL_SCANCODE_F8, true, KMOD_LCTRL), false},
      {"P", keyEvent(SDL_SCANCODE_P, true), false},
      {"Tab", keyEvent(SDL_SCANCODE_TAB, true), false},
      {"a modifier", keyEvent(SDL_SCANCODE_LSHIFT, true), false},
      {"a release", keyEvent(SDL_SCANCODE_A, false), false},
      {"a repeat", repeated, false},
      {"button a", buttonEvent(SDL_CONTROLLER_BUTTON_A, true), true},
      {"button start", buttonEvent(SDL_CONTROLLER_BUTTON_START, true), true},
      {"button x", buttonEvent(SDL_CONTROLLER_BUTTON_X, true), true},
      {"a button's release", buttonEvent(SDL_CONTROLLER_BUTTON_X, false), false},
      {"a stick", axisEvent(SDL_CONTROLLER_AXIS_LEFTX, -30000), false},
  };
  // Each case gets a new mapper: nothing is released between cases, so a key held from one could
  // otherwise affect the next.
  for (const Case& c : cases) {
    InputMapper mapper(defaultBindings());
    Recorder out;
    mapper.handle(c.event, out);
    EXPECT_EQ(out.anyKeys, c.counts ? 1 : 0) << c.what;
  }
  // With the default bindings, button x counted as any key above. Bound to pause it becomes one of
  // the program's own, so the answer follows the bindings in force, not a fixed list.
  InputBindings bindings = defaultBindings();
  bindings.pad[static_cast<std::size_t>(Action::pause)] = {
      {PadInput::Kind::button, SDL_CONTROLLER_BUTTON_X, 1}};
  InputMapper mapper(bindings);
  Recorder out;
  mapper.handle(buttonEvent(SDL_CONTROLLER_BUTTON_X, true), out);
  EXPECT_EQ(out.anyKeys, 0) << "a button bound to pause";
}

TEST(Bindings, ARemappedKeyActsForItsAction) {
  InputBindings bindings = defaultBindings();
  // This replaces the whole list for left, so keypad 4 goes as well as the left arrow.
  bindings.keys[static_cast<std::size_t>(Action::left)] = {{SDL_SCANCODE_A}};
  InputMapper mapper(bindings);
  Recorder out;
  mapper.handle(keyEvent(SDL_SCANCODE_A, true), out);
  mapper.handle(keyEvent(SDL_SCANCODE_A, false), out);
  EXPECT_EQ(out.take(), (std::vector<std::string>{"+left", "-left"}));
  // The old key no longer turns; a key bound to nothing is not heard at all.
  mapper.handle(keyEvent(SDL_SCANCODE_LEFT, true), out);
  mapper.handle(keyEvent(SDL_SCANCODE_Q, true), out);
  EXPECT_TRUE(out.take().empty());
}

// What the window's listener hears: the bytes sent, and the commands.
class HeardByWindow : public WindowListener {
 public:
  // The span is only a view of the sender's bytes, so they are copied, and successive calls are
  // joined in order.
  void keyBytes(std::span<const std::uint8_t> sent) override {
    bytes.insert(bytes.end(), sent.begin(), sent.end());
  }
  void closeRequested() override {}
  void muteToggled() override { heard.push_back("mute"); }
  void screenshotRequested() override { heard.push_back("screenshot"); }
  void command(Action action, bool pressed) override {
    heard.push_back(std::string(actionInfo(action).name) + (pressed ? " down" : " up"));
  }
  void gamepadChanged(const std::string&, bool) override {}
  void focusLost() override {}
  std::vector<std::uint8_t> bytes;
  std::vector<std::string> heard;
};

TEST(Bindings, TheWindowHearsARemappedKeyAsTheOriginalKeysBytes) {
  InputBindings bindings = defaultBindings();
  bindings.keys[static_cast<std::size_t>(Action::left)] = {{SDL_SCANCODE_A}};
  bindings.keys[static_cast<std::size_t>(Action::fire)] = {{SDL_SCANCODE_LCTRL}};
  InputMapper mapper(bindings);
  HeardByWindow window;
  int fullscreens = 0;
  // The adapter sends fullscreen to this callback, while the other actions used here reach the
  // window.
  ActionsToListener actions(window, [&] { ++fullscreens; });
  for (SDL_Scancode key : {SDL_SCANCODE_A, SDL_SCANCODE_LCTRL}) {
    mapper.handle(keyEvent(key, true), actions);
    mapper.handle(keyEvent(key, false), actions);
  }
  // Left is an extended key: E0 4B pressed, E0 CB released. Space is 39 and B9. A release is the
  // press code with hex 80 added: 4B + 80 = CB.
  EXPECT_EQ(window.bytes, (std::vector<std::uint8_t>{0xE0, 0x4B, 0xE0, 0xCB, 0x39, 0xB9}));
  // Fullscreen and screenshot are heard from the press alone, while pause is passed on for both
  // press and release.
  mapper.handle(keyEvent(SDL_SCANCODE_F11, true), actions);
  mapper.handle(keyEvent(SDL_SCANCODE_F12, true), actions);
  mapper.handle(keyEvent(SDL_SCANCODE_P, true), actions);
  mapper.handle(keyEvent(SDL_SCANCODE_P, false), actions);
  EXPECT_EQ(fullscreens, 1);
  EXPECT_EQ(window.heard, (std::vector<std::string>{"screenshot", "pause down", "pause up"}));
  EXPECT_EQ(window.bytes.size(), 6u);  // the port's own keys send the game nothing
}

struct KeyCase {
  SDL_Scancode key;
  Uint16 modifiers;
  std::vector<std::string> reported;
};

class DefaultKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(DefaultKeys, PressAndReleaseTheirActions) {
  InputMapper mapper(defaultBindings());
  Recorder out;
  mapper.handle(keyEvent(GetParam().key, true, GetParam().modifiers), out);
  mapper.handle(keyEvent(GetParam().key, false, GetParam().modifiers), out);
  EXPECT_EQ(out.take(), GetParam().reported);
}

// Modifiers count only where a binding asks for them: left still acts with Ctrl held, but F8 does
// nothing without Ctrl, nor Return without Alt. One key may serve two actions, as the right arrow
// does for right and step, reported in the same order on press and release.
INSTANTIATE_TEST_SUITE_P(
    Table, DefaultKeys,
    ::testing::Values(KeyCase{SDL_SCANCODE_LEFT, KMOD_NONE, {"+left", "-left"}},
                      KeyCase{SDL_SCANCODE_KP_4, KMOD_NONE, {"+left", "-left"}},
                      KeyCase{SDL_SCANCODE_LEFT, KMOD_LCTRL, {"+left", "-left"}},
                      KeyCase{
                          SDL_SCANCODE_RIGHT, KMOD_NONE, {"+right", "+step", "-right", "-step"}},
                      KeyCase{SDL_SCANCODE_RETURN, KMOD_LALT, {"+fullscreen", "-fullscreen"}},
                      KeyCase{SDL_SCANCODE_RETURN, KMOD_NONE, {}},
                      KeyCase{SDL_SCANCODE_F8, KMOD_RCTRL, {"+mute", "-mute"}},
                      KeyCase{SDL_SCANCODE_F8, KMOD_NONE, {}},
                      KeyCase{SDL_SCANCODE_PAUSE, KMOD_NONE, {"+pause", "-pause"}},
                      KeyCase{SDL_SCANCODE_P, KMOD_NONE, {"+pause", "-pause"}},
                      KeyCase{SDL_SCANCODE_MINUS, KMOD_NONE, {"+volume-down", "-volume-down"}},
                      KeyCase{SDL_SCANCODE_KP_PLUS, KMOD_NONE, {"+volume-up", "-volume-up"}},
                      KeyCase{SDL_SCANCODE_TAB, KMOD_NONE, {"+fast-forward", "-fast-forward"}}));

// An action starts with its first held input and ends with its last. Releasing space while button
// a is down reports nothing; letting go of the button then ends the fire.
TEST(Bindings, TwoInputsForOneActionActAsOneHeldKey) {
  InputMapper mapper(defaultBindings());
  Recorder out;
  mapper.handle(keyEvent(SDL_SCANCODE_SPACE, true), out);
  mapper.handle(buttonEvent(SDL_CONTROLLER_BUTTON_A, true), out);
  mapper.handle(keyEvent(SDL_SCANCODE_SPACE, false), out);
  EXPECT_EQ(out.take(), (std::vector<std::string>{"+fire"}));
  mapper.handle(buttonEvent(SDL_CONTROLLER_BUTTON_A, false), out);
  EXPECT_EQ(out.take(), (std::vector<std::string>{"-fire"}));
}

// The repeated key-down adds no second press. releaseAll ends both held actions and forgets them,
// so the key-up that arrives later is not reported as a second release.
TEST(Bindings, KeyRepeatsAndLosingTheFocus) {
  InputMapper mapper(defaultBindings());
  Recorder out;
  mapper.handle(keyEvent(SDL_SCANCODE_UP, true), out);
  SDL_Event repeat = keyEvent(SDL_SCANCODE_UP, true);
  repeat.key.repeat = 1;
  mapper.handle(repeat, out);
  mapper.handle(keyEvent(SDL_SCANCODE_SPACE, true), out);
  mapper.releaseAll(out);
  mapper.handle(keyEvent(SDL_SCANCODE_UP, false), out);  // already released
  EXPECT_EQ(out.take(), (std::vector<std::string>{"+thrust", "+fire", "-thrust", "-fire"}));
}

// A quarter of 32767 is about 8192, so -8000 reports nothing. Going from -20000 to -30000 keeps
// the same direction and adds nothing, while the jump to 20000 releases left before it presses
// right. In the second part stick up and the right trigger overlap, and together they give one
// thrust press and one release.
TEST(Gamepad, StickDirectionsHoldBeyondTheDeadZone) {
  InputMapper mapper(defaultBindings());  // dead zone a quarter of the travel
  Recorder out;
  mapper.handle(axisEvent(SDL_CONTROLLER_AXIS_LEFTX, -8000), out);  // inside the dead zone
  EXPECT_TRUE(out.take().empty());
  mapper.handle(axisEvent(SDL_CONTROLLER_AXIS_LEFTX, -20000), out);
  mapper.handle(axisEvent(SDL_CONTROLLER_AXIS_LEFTX, -30000), out);
  mapper.handle(axisEvent(SDL_CONTROLLER_AXIS_LEFTX, 20000), out);
  mapper.handle(axisEvent(SDL_CONTROLLER_AXIS_LEFTX, 0), out);
  EXPECT_EQ(out.take(), (std::vector<std::string>{"+left", "-left", "+right", "-right"}));
  mapper.handle(axisEvent(SDL_CONTROLLER_AXIS_LEFTY, -30000), out);
  mapper.handle(axisEvent(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767), out);
  mapper.handle(axisEvent(SDL_CONTROLLER_AXIS_LEFTY, 0), out);
  mapper.handle(axisEvent(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0), out);
  EXPECT_EQ(out.take(), (std::vector<std::string>{"+thrust", "-thrust"}));
}

struct ButtonCase {
  SDL_GameControllerButton button;
  const char* action;
};

class DefaultButtons : public ::testing::TestWithParam<ButtonCase> {};

TEST_P(DefaultButtons, PressTheirActions) {
  InputMapper mapper(defaultBindings());
  Recorder out;
  mapper.handle(buttonEvent(GetParam().button, true), out);
  mapper.handle(buttonEvent(GetParam().button, false), out);
  EXPECT_EQ(out.take(), (std::vector<std::string>{std::string("+") + GetParam().action,
                                                  std::string("-") + GetParam().action}));
}

// The d-pad gives the same actions as the left stick, and start and back share one action.
INSTANTIATE_TEST_SUITE_P(Table, DefaultButtons,
                         ::testing::Values(ButtonCase{SDL_CONTROLLER_BUTTON_DPAD_LEFT, "left"},
                                           ButtonCase{SDL_CONTROLLER_BUTTON_DPAD_RIGHT, "right"},
                                           ButtonCase{SDL_CONTROLLER_BUTTON_DPAD_UP, "thrust"},
                                           ButtonCase{SDL_CONTROLLER_BUTTON_A, "fire"},
                                           ButtonCase{SDL_CONTROLLER_BUTTON_START, "end"},
                                           ButtonCase{SDL_CONTROLLER_BUTTON_BACK, "end"}));

// A virtual gamepad plugged in, pressed and pulled out, through SDL's own event queue.
class VirtualGamepad : public ::testing::Test {
 protected:
  void SetUp() override {
    // SDL picks its video driver when video starts, so the hint comes before SDL_Init; the dummy
    // driver needs no display.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    ASSERT_EQ(SDL_Init(SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS), 0) << SDL_GetError();
  }
  void TearDown() override { SDL_Quit(); }

  // Setting a virtual button or axis only stores its value; the update turns the change into
  // queued events. The loop then empties the queue, raw joystick events included, so nothing is
  // left over for the next pump.
  void pump(InputMapper& mapper, Recorder& out) {
    SDL_GameControllerUpdate();
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) mapper.handle(event, out);
  }
};

TEST_F(VirtualGamepad, HotPlugAndButtons) {
  auto mapper = std::make_unique<InputMapper>(defaultBindings());
  Recorder out;
  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  // Declaring the full set of controller axes and buttons makes the joystick indexes match the
  // controller enums, so SDL_CONTROLLER_BUTTON_A can be set directly as a joystick button.
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  desc.name = "Test Pad";
  const int device = SDL_JoystickAttachVirtualEx(&desc);
  ASSERT_GE(device, 0) << SDL_GetError();
  pump(*mapper, out);
  ASSERT_EQ(out.take(), (std::vector<std::string>{"pad+Test Pad"}));

  // This handle is needed to set the virtual inputs. SDL sends controller events only for a
  // controller that has been opened, and the test opens just the joystick, so the mapper has to
  // open the controller when the device arrives.
  SDL_Joystick* stick = SDL_JoystickOpen(device);
  ASSERT_NE(stick, nullptr);
  SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, SDL_PRESSED);
  pump(*mapper, out);
  EXPECT_EQ(out.take(), (std::vector<std::string>{"+fire"}));
  SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, SDL_RELEASED);
  pump(*mapper, out);
  SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, 30000);
  pump(*mapper, out);
  EXPECT_EQ(out.take(), (std::vector<std::string>{"-fire", "+right"}));

  // Pulled out while the stick is held: its action is released.
  SDL_JoystickClose(stick);
  SDL_JoystickDetachVirtual(device);
  pump(*mapper, out);
  // The held action is released before the pad is reported gone, so the listener is not left with
  // an action held by an absent pad.
  EXPECT_EQ(out.take(), (std::vector<std::string>{"-right", "pad-Test Pad"}));
  // The mapper goes while SDL is still running, as TearDown calls SDL_Quit after the test body.
  mapper.reset();
}

}  // namespace
}  // namespace vex
