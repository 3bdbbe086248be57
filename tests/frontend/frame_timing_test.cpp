/*
 * Checks the timing record from its smallest part upwards: microseconds turned into seconds text,
 * one frame's line of JSON, then a whole file of such lines. The line is compared both as exact
 * text and after a JSON parser has read it.
 */
#include "frontend/frame_timing.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

namespace vex {
namespace {

TEST(TimingSeconds, KeepEverySixDecimalsOfTheMicroseconds) {
  // The sign has to survive when the whole seconds are zero: -1 divided by 1'000'000 gives 0,
  // which alone would lose the minus of "-0.000001".
  const struct {
    std::int64_t micros;
    const char* text;
  } cases[] = {
      {0, "0.000000"},
      {1, "0.000001"},
      {999'999, "0.999999"},
      {1'000'000, "1.000000"},
      {1'798'848'000'000'250, "1798848000.000250"},
      {4'102'444'800'123'456, "4102444800.123456"},  // past where a double keeps microseconds
      {-1, "-0.000001"},
      {-2'500'000, "-2.500000"},
  };
  for (const auto& c : cases) EXPECT_EQ(secondsText(c.micros), c.text) << c.micros;
}

TEST(TimingLine, HoldsTheFrameItsCodeAndBothTimesInThatOrder) {
  const FrameTiming shown{7, 0xCB, 1'798'848'000'000'250, 1'798'848'000'012'000};
  EXPECT_EQ(timingLine(shown),
            R"({"frame":7,"scanCode":203,"read":1798848000.000250,"shown":1798848000.012000})");
  // A frame without a shown time keeps its key and holds null, so every line has the same four
  // keys.
  const FrameTiming unseen{8, 0, 5'000'000, std::nullopt};
  EXPECT_EQ(timingLine(unseen), R"({"frame":8,"scanCode":0,"read":5.000000,"shown":null})");
}

TEST(TimingLine, ReadsBackAsJsonWithTheSameNumbers) {
  const FrameTiming timing{123456, 0x39, 1'798'848'000'123'456, 1'798'848'000'130'001};
  const auto record = nlohmann::json::parse(timingLine(timing));
  EXPECT_EQ(record["frame"], 123456);
  EXPECT_EQ(record["scanCode"], 0x39);
  // The parser gives a double, whose steps near 1.8e9 are about 2.4e-7, so the times can only be
  // compared within a microsecond.
  EXPECT_NEAR(record["read"].get<double>(), 1798848000.123456, 1e-6);
  EXPECT_NEAR(record["shown"].get<double>(), 1798848000.130001, 1e-6);
}

TEST(TimingFile, HoldsOneLinePerRecordOnceInPlace) {
  const std::string path = testing::TempDir() + "timing_file.jsonl";
  std::remove(path.c_str());
  {
    // The file is committed and the writer gone before the path is read below.
    OutputFile out(path);
    writeTimingLine(out, {1, 0, 1'000'000, 1'002'000});
    writeTimingLine(out, {2, 0x4B, 1'016'000, std::nullopt});
    EXPECT_FALSE(std::ifstream(path).good());  // nothing half-written in its place
    out.commit();
  }
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(),
            "{\"frame\":1,\"scanCode\":0,\"read\":1.000000,\"shown\":1.002000}\n"
            "{\"frame\":2,\"scanCode\":75,\"read\":1.016000,\"shown\":null}\n");
  std::remove(path.c_str());
}

}  // namespace
}  // namespace vex
