/*
 * Drives PlayControl through a ScriptedHost, which logs what it is told to do and can press keys
 * at chosen moments. betweenFrames is the centre: it presents the frame, paces it and pumps
 * events, and while paused it goes on pumping and presenting without returning, so no further
 * frame can run. The actions scripted for a pump are what change the state and let it return. The
 * tests then compare the host's log, its reports and its pump count with the expected order.
 */
#include "frontend/play/play_control.h"

#include <gtest/gtest.h>

#include "support/scripted_play_host.h"

#include <algorithm>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace vex {
namespace {

using testing::replaySetup;
using testing::ScriptedHost;

TEST(PlayControl, AFrameIsPresentedPacedThenEventsArePumped) {
  ScriptedHost host;
  PlayControl control({}, host);
  // The constructor already sets the volume and opens the sound. take empties the log, so later
  // checks see new entries only.
  EXPECT_EQ(host.take(), (std::vector<std::string>{"volume 100", "audible"}));
  control.betweenFrames(1, false);
  EXPECT_EQ(host.take(), (std::vector<std::string>{"present", "pace"}));
  EXPECT_EQ(host.pumps, 1);
}

TEST(PlayControl, PauseHoldsTheProgramAndTheSpeakerUntilPressedAgain) {
  ScriptedHost host;
  PlayControl control({}, host);
  host.take();
  // The number is the count of pumps since the host was made, across calls of betweenFrames, not a
  // frame number. Something must end the pause in a later pump, or betweenFrames would never
  // return.
  host.script[1] = [&] { control.togglePause(); };
  host.script[4] = [&] { control.togglePause(); };
  control.betweenFrames(5, false);
  // Pump 1 pauses, pumps 2 and 3 are each followed by a present with the notice, and pump 4
  // resumes. The last present takes the notice off the screen.
  EXPECT_EQ(host.take(), (std::vector<std::string>{"present", "pace", "held", "present:PAUSED",
                                                   "present:PAUSED", "playing", "present"}));
  EXPECT_EQ(host.reports, (std::vector<std::string>{"paused", "resumed"}));
}

TEST(PlayControl, StepRunsOneFrameAndStaysPausedOnlyInAReplay) {
  ScriptedHost host;
  PlayControl control(replaySetup(), host);
  control.togglePause();
  host.script[2] = [&] { control.step(); };
  control.betweenFrames(7, false);  // a step lets frame 8 run
  // The step let betweenFrames return but did not lift the pause, so the next call would hold
  // again.
  EXPECT_TRUE(control.paused());
  EXPECT_EQ(host.pumps, 2);
  EXPECT_EQ(control.noticeText(), "PAUSED  frame 7");

  ScriptedHost playHost;
  PlayControl play({}, playHost);
  play.togglePause();
  // Without a replay the step is ignored, so a third pump with a real resume is needed for the
  // call to return.
  playHost.script[2] = [&] { play.step(); };
  playHost.script[3] = [&] { play.togglePause(); };
  play.betweenFrames(7, false);
  EXPECT_EQ(playHost.pumps, 3);  // the step did nothing; only the second pause let go
}

// The notice is handed over by reference to the control's own text: each present must still see
// the notice of its moment, not one left from before.
TEST(PlayControl, EachPresentSeesTheNoticeOfItsMoment) {
  ScriptedHost host;
  PlayControl control(replaySetup(), host);
  control.togglePause();
  host.script[2] = [&] { control.togglePause(); };
  // Drops the entries of the constructor and of the pause, which came before the first frame.
  host.take();
  control.betweenFrames(7, false);  // held until the second pump lets go
  control.betweenFrames(8, false);
  EXPECT_EQ(host.take(), (std::vector<std::string>{"present:PAUSED  frame 7", "playing",
                                                   "present", "present", "pace"}));
}

TEST(PlayControl, FastForwardSkipsPacingAndSilencesWhileHeld) {
  ScriptedHost host;
  PlayControl control(replaySetup(), host);
  host.take();
  control.setFastForward(true);
  EXPECT_TRUE(host.rushed);
  control.betweenFrames(3, false);
  EXPECT_EQ(control.noticeText(), ">> frame 3");
  control.setFastForward(false);
  control.betweenFrames(4, false);
  // Frame 3 has no "pace" after it, which is what makes it fast; frame 4, after the release, has
  // one again.
  EXPECT_EQ(host.take(), (std::vector<std::string>{"muted", "present:>> frame 3", "audible",
                                                   "present", "pace"}));
  EXPECT_FALSE(host.rushed);
  EXPECT_EQ(host.reports, (std::vector<std::string>{"fast-forwarded to frame 3"}));

  // No release arrives here. The end of play must itself stop the rush and write the report.
  ScriptedHost endHost;  // the replay ends while the key is held
  PlayControl ending(replaySetup(), endHost);
  ending.setFastForward(true);
  ending.betweenFrames(9, true);
  EXPECT_EQ(endHost.reports, (std::vector<std::string>{"fast-forwarded to frame 9"}));
  EXPECT_FALSE(endHost.rushed);

  ScriptedHost playHost;
  PlayControl play({}, playHost);
  play.setFastForward(true);  // not in play: the game's own pace stands
  play.betweenFrames(1, false);
  EXPECT_EQ(playHost.take().back(), "pace");
}

TEST(PlayControl, FramesBeforeTheStartFrameRunUnseenAndSilent) {
  ScriptedHost host;
  PlayControl::Setup setup = replaySetup();
  setup.startFrame = 3;
  setup.startPaused = true;
  PlayControl control(setup, host);
  EXPECT_FALSE(control.showing());
  EXPECT_TRUE(host.rushed);
  // Unseen frames still pump events: frames 1 and 2 use pumps 1 and 2, so this runs at frame 3 and
  // ends the pause that startPaused begins there.
  host.script[3] = [&] { control.togglePause(); };
  control.betweenFrames(1, false);
  control.betweenFrames(2, false);
  // Nothing was presented or paced for frames 1 and 2; both entries come from the constructor.
  EXPECT_EQ(host.take(), (std::vector<std::string>{"volume 100", "muted"}));
  control.betweenFrames(3, false);
  EXPECT_TRUE(control.showing());
  EXPECT_FALSE(host.rushed);
  EXPECT_EQ(host.take(),
            (std::vector<std::string>{"audible", "held", "present:PAUSED  frame 3", "playing"}));
}

TEST(PlayControl, TheStartFrameGivesWayWhenPlayEndsBeforeIt) {
  ScriptedHost host;
  PlayControl::Setup setup = replaySetup();
  setup.startFrame = 100;
  PlayControl control(setup, host);
  // Play is over at frame 40, so frame 100 will never come; without this rule the rest of the run
  // would stay hidden.
  control.betweenFrames(40, true);
  EXPECT_TRUE(control.showing());
}

TEST(PlayControl, VolumeStepsStayWithinRangeAndNoticesFade) {
  ScriptedHost host;
  PlayControl::Setup setup;
  setup.volume = 95;
  PlayControl control(setup, host);
  host.take();
  control.changeVolume(PlayControl::volumeStep);
  // A step is 10: from 95 the first goes to 100 instead of 105, and this one stays there.
  control.changeVolume(PlayControl::volumeStep);
  EXPECT_EQ(control.noticeText(), "volume 100");
  // Twelve steps down from 100 would reach -20, so the volume has to stop at 0.
  for (int i = 0; i < 12; ++i) control.changeVolume(-PlayControl::volumeStep);
  EXPECT_EQ(host.take().back(), "volume 0");
  host.now = PlayControl::noticeSeconds + 0.1;
  EXPECT_EQ(control.noticeText(), "");
  control.toggleMute();
  EXPECT_EQ(control.noticeText(), "sound muted");
  EXPECT_EQ(host.take(), (std::vector<std::string>{"muted"}));
}

TEST(PlayControl, ANewNoticeReplacesTheOneShowingAtOnce) {
  struct Case {
    const char* what;
    std::function<void(PlayControl&)> act;
    const char* shown;
  };
  const Case cases[] = {
      {"pause", [](PlayControl& c) { c.togglePause(); }, "PAUSED  frame 5"},
      {"fast-forward", [](PlayControl& c) { c.setFastForward(true); }, ">> frame 5"},
      {"step",
       [](PlayControl& c) {
         // Pausing first makes the step valid, and the volume notice covers the pause's own. The
         // step must bring back the pause notice, still with frame 5 because frame 6 has not run.
         c.togglePause();
         c.notify("volume 40");
         c.step();
       },
       "PAUSED  frame 5"},
      {"volume", [](PlayControl& c) { c.changeVolume(-PlayControl::volumeStep); }, "volume 90"},
  };
  for (const Case& c : cases) {
    ScriptedHost host;
    PlayControl control(replaySetup(), host);
    control.betweenFrames(5, false);
    // The first text is shown on screen, the second goes to the reports.
    control.notify("screenshot saved in ~/Pictures/vexshard", "screenshot saved as a and b");
    c.act(control);
    EXPECT_EQ(control.noticeText(), c.shown) << c.what;
    EXPECT_EQ(host.reports.front(), "screenshot saved as a and b") << c.what;
  }
}

TEST(PlayControl, StepsGoNoFurtherThanTheReplaysLastFrame) {
  ScriptedHost host;
  PlayControl::Setup setup = replaySetup();
  setup.lastFrame = 8;
  PlayControl control(setup, host);
  control.betweenFrames(7, false);
  control.togglePause();
  // Runs in the second call for frame 7, as the first call used pump 1. Both steps come in one
  // pump, so the second must count frame 8 as already granted.
  host.script[3] = [&] {
    control.step();  // frame 8 runs
    control.step();  // none after it
  };
  control.betweenFrames(7, false);
  host.script[5] = [&] { control.step(); };
  host.script[6] = [&] { control.togglePause(); };
  control.betweenFrames(8, false);
  // Pumps 4, 5 and 6 belong to frame 8: the step in pump 5 is refused, and only the resume in pump
  // 6 lets go.
  EXPECT_EQ(host.pumps, 6);  // the step at the last frame let nothing run
  EXPECT_EQ(host.reports, (std::vector<std::string>{
                              "paused at frame 7", "frame 8", "frame 8 is the replay's last frame",
                              "frame 8 is the replay's last frame", "resumed"}));

  ScriptedHost overHost;  // the game itself ended at frame 9
  PlayControl over(replaySetup(), overHost);
  over.togglePause();
  overHost.script[2] = [&] { over.step(); };
  overHost.script[3] = [&] { over.togglePause(); };
  over.betweenFrames(9, true);
  // Entry 0 is the report of the pause. No lastFrame is set here, so the refusal follows from play
  // being over.
  EXPECT_EQ(overHost.reports[1], "frame 9 is the replay's last frame");
}

TEST(PlayControl, EndingPlayLetsGoOfPauseFastForwardAndTheUnseenFrames) {
  ScriptedHost host;
  PlayControl control(replaySetup(), host);
  control.togglePause();
  host.script[3] = [&] { control.endPlay(); };
  control.betweenFrames(4, false);
  EXPECT_EQ(host.pumps, 3);
  EXPECT_FALSE(control.paused());
  // Counted over the whole log, so letting go of the speaker twice would fail as well.
  EXPECT_EQ(std::ranges::count(host.log, "playing"), 1);  // the speaker no longer held
  EXPECT_EQ(host.reports, std::vector<std::string>{"paused at frame 0"});  // no "resumed"

  ScriptedHost unseenHost;
  PlayControl::Setup setup = replaySetup();
  setup.startFrame = 50;
  PlayControl unseen(setup, unseenHost);
  unseen.setFastForward(true);
  // Two reasons for silence hold at once, the start frame ahead and the fast-forward; endPlay has
  // to clear both before the sound returns.
  unseen.endPlay();  // the farewell that follows is shown, at its own pace
  EXPECT_TRUE(unseen.showing());
  EXPECT_FALSE(unseenHost.rushed);
  EXPECT_EQ(unseenHost.log.back(), "audible");
}

TEST(PlayControl, PausesOnFocusLossOnlyWhenAsked) {
  ScriptedHost host;
  PlayControl control({}, host);
  control.focusLost();
  EXPECT_FALSE(control.paused());
  // Without this setting a loss of focus changes nothing, as the control above shows.
  PlayControl::Setup setup;
  setup.pauseOnFocusLoss = true;
  PlayControl asked(setup, host);
  asked.focusLost();
  EXPECT_TRUE(asked.paused());
}

}  // namespace
}  // namespace vex
