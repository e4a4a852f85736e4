// The recording format: what is written is read back as it was, the time
// step and places are kept exactly at the format's resolution, and anything
// damaged, cut short, of another format or of another game logic is refused
// with its reason.
#include "app/Recording.h"

#include <gmock/gmock.h>

#include <random>

namespace tf::test {
namespace {

using app::EventKind;
using ::testing::HasSubstr;

// Checks the recording format by writing sessions with RecordingWriter and reading them back with
// ReadRecording, mostly over one shared sample. Header gives fixed header fields and Sample writes
// a session under them, so the tests know which frames, steps and events to expect and have known
// bytes to damage. The writer is driven in order: Begin, then events placed between Frame calls,
// then Bytes. An event takes the number of frames written before it, so moving a call in Sample
// shifts the numbers that the round-trip test lists. Other tests cover unit rounding, size,
// refusals and the link text form.
app::RecordingHeader Header() {
  app::RecordingHeader h;
  h.build = "test build";
  h.seed = 0x0123456789ABCDEFull;
  h.pathRun = 7;
  h.clock = 1767225600;  // 2026-01-01T00:00:00
  h.platform = 2;
  h.language = 1;
  h.touchScreen = 1;
  h.width = 540;
  h.height = 960;
  h.prefs = {{"maxScore", 41}, {"negative", -7}, {"GameData", std::string("{\"gems\":[3,4]}")}};
  return h;
}

// A session of every kind of event, steps fixed and measured, long runs.
std::string Sample() {
  app::RecordingWriter w;
  w.Begin(Header());
  // Writes frames 0 to 149, so the Call after the loop is expected at frame 150.
  for (int i = 0; i < 150; ++i) w.Frame(1000);  // runs longer than one token holds
  w.Call("MenuController.StartGameButton", "Menu");
  w.Frame(1000);
  // Both coordinates convert to place units without loss, which lets the round-trip test compare
  // them as exact floats.
  w.MousePlace(app::PlaceUnits(270.5f), app::PlaceUnits(480.25f));
  w.MouseDown(0);
  w.Frame(1012);  // a small change of the step
  w.MouseUp(0);
  w.Frame(998);
  w.Frame(6000);  // a large one (a stall)
  w.Pause(true);
  w.Frame(0);  // no time passes while away
  w.Pause(false);
  w.Date(1767312000);
  w.ScreenSize(720, 1280);
  // Both places lie off the 720x1280 screen set just before, at x -10 and y 5000; they must come
  // back as written, not clamped to the screen.
  w.Touch(3, 0, app::PlaceUnits(-10.f), app::PlaceUnits(5000.f));
  w.Touch(3, 3, app::PlaceUnits(12.f), app::PlaceUnits(5100.f));
  w.Frame(1000);
  w.MouseDown(1);
  w.Frame(1000);
  w.Call("RestartController.RestartGame", "");  // after the last frame
  return w.Bytes();
}

// Compares the parsed recording with the calls made in Sample: first the header and frame count,
// then the step changes, then the events. Encoding the result again must give identical bytes, so
// reading loses nothing the format holds.
TEST(RecordingFormat, WhatIsWrittenIsReadBackAsItWas) {
  const std::string bytes = Sample();
  const app::RecordingRead read = app::ReadRecording(bytes);
  ASSERT_TRUE(read.recording) << read.error;
  const app::Recording& r = *read.recording;
  EXPECT_EQ(r.header, Header());
  EXPECT_EQ(r.frames, 157);
  // Only changes of step are listed, each with the first frame that uses it. Frame 150 still runs
  // at 1000 and adds no entry, while frame 151 brings 1012. The 0 at frame 154 is the frame
  // written between Pause(true) and Pause(false).
  const std::vector<app::StepChange> steps = {{0, 1000}, {151, 1012}, {152, 998}, {153, 6000}, {154, 0}, {155, 1000}};
  EXPECT_EQ(r.steps, steps);
  std::vector<std::pair<long, EventKind>> kinds;
  for (const auto& e : r.events) kinds.emplace_back(e.frame, e.kind);
  // Events keep their writing order within a frame: the six between the zero step and the next
  // Frame call all carry 155. The last Call carries 157, equal to the frame count, so a reader
  // must not drop events that follow the final frame.
  const std::vector<std::pair<long, EventKind>> expected = {
      {150, EventKind::Call},  {151, EventKind::MousePlace}, {151, EventKind::MouseDown}, {152, EventKind::MouseUp},
      {154, EventKind::Pause}, {155, EventKind::Resume},     {155, EventKind::Date},      {155, EventKind::ScreenSize},
      {155, EventKind::Touch}, {155, EventKind::Touch},      {156, EventKind::MouseDown}, {157, EventKind::Call}};
  EXPECT_EQ(kinds, expected);
  // The indexes follow the expected list above, and what a field holds depends on the event's
  // kind: a is the new width for ScreenSize but the first argument of Touch. Adding an event to
  // Sample means renumbering these lines.
  EXPECT_EQ(r.events[0].name, "MenuController.StartGameButton");
  EXPECT_EQ(r.events[0].argument, "Menu");
  EXPECT_EQ(app::PlacePixels(r.events[1].x), 270.5f);
  EXPECT_EQ(app::PlacePixels(r.events[1].y), 480.25f);
  EXPECT_EQ(r.events[6].when, 1767312000);
  EXPECT_EQ(r.events[7].a, 720);
  EXPECT_EQ(r.events[8].a, 3);
  EXPECT_EQ(app::PlacePixels(r.events[8].x), -10.f);
  EXPECT_EQ(r.events[9].b, 3);
  EXPECT_EQ(app::PlacePixels(r.events[9].y), 5100.f);
  // Written again from what was read: the same bytes.
  EXPECT_EQ(app::EncodeRecording(r), bytes);
}

// One unit is 1/60000 of a second, since 1/60 s is 1000 units. So 0.01 s is 600 units and 0.0167 s
// is 1002, while 0.0166712 s comes to 1000.27 and rounds to 1000. The comparisons are exact on
// purpose: a step that came back even slightly different could make a replay drift from its
// session.
TEST(RecordingFormat, TheDefaultStepIsExactAndOthersAreRoundedToTheResolution) {
  EXPECT_EQ(app::StepUnits(1.0 / 60.0), 1000u);
  EXPECT_EQ(app::StepSeconds(1000), 1.0 / 60.0);  // the very double the fixed step always was
  EXPECT_EQ(app::StepSeconds(app::StepUnits(0.01)), 0.01);
  EXPECT_EQ(app::StepSeconds(app::StepUnits(0.0001)), 0.0001);
  EXPECT_EQ(app::StepUnits(0.0166712), 1000u);  // a measured step
  EXPECT_EQ(app::StepUnits(0.0167), 1002u);
  EXPECT_EQ(app::StepUnits(0), 0u);
  // Five seconds would be 300000 units; the conversion stops at the maximum instead.
  EXPECT_EQ(app::StepUnits(5.0), app::kMaxStepUnits);
  EXPECT_EQ(app::PlacePixels(app::PlaceUnits(100.03f)), 100.0f);
  // A place far outside the range is held at 65536 pixels rather than overflowing.
  EXPECT_EQ(app::PlacePixels(app::PlaceUnits(1e9f)), 65536.f);
}

// Guards the compactness of the format over 3600 frames. Equal steps must collapse into runs, and
// small changes of step must stay cheap.
TEST(RecordingFormat, AMinuteAtTheFixedStepTakesAFewBytesAndAMeasuredOneAFewKilobytes) {
  app::RecordingWriter fixed, measured;
  fixed.Begin(Header());
  measured.Begin(Header());
  std::mt19937 jitter(5);
  std::uniform_int_distribution<int> around(980, 1020);  // 16.3 to 17 ms
  for (int f = 0; f < 3600; ++f) {
    fixed.Frame(1000);
    measured.Frame(static_cast<std::uint32_t>(around(jitter)));
  }
  // The limit includes the header with its preferences, so the 3600 equal frames have to fit in
  // what is left of 200 bytes.
  EXPECT_LT(fixed.Bytes().size(), 200u);
  // With 3600 frames at one byte each, about 400 bytes remain for the header and any framing; a
  // second byte per frame would break the limit at once.
  EXPECT_LT(measured.Bytes().size(), 4000u);  // one byte a frame
}

struct Refusal {
  const char* name;
  std::string bytes;
  const char* reason;
  app::RecordingFault fault;  // what the player is told
};

// Overwrites the format number at byte 4 and the game logic number at byte 5, leaving the rest of
// the sample as it was. The version cases below therefore need both numbers checked before the
// content is verified, or they would be reported as damaged.
std::string Reversioned(int format, int logic) {
  std::string b = Sample();
  b[4] = static_cast<char>(format);
  b[5] = static_cast<char>(logic);
  return b;
}

// The version cases change one number at a time from the current pair, format 3 and logic 4, so
// each message can only come from the number that differs. These values and texts must be updated
// together with either version.
TEST(RecordingFormat, OtherFilesFormatsAndGameLogicAreRefusedWithTheirReason) {
  const std::string sample = Sample();
  const std::vector<Refusal> cases = {
      {"empty", "", "not a recording of this game", app::RecordingFault::NotOfThisGame},
      {"preference file", "{\"maxScore\":3}", "not a recording of this game", app::RecordingFault::NotOfThisGame},
      {"an older format", Reversioned(2, 4), "a recording of format 2; this build plays format 3",
       app::RecordingFault::OfAnotherVersion},
      {"a newer format", Reversioned(4, 4), "a recording of format 4; this build plays format 3",
       app::RecordingFault::OfAnotherVersion},
      {"the game logic before each run's own path", Reversioned(3, 3),
       "a recording of game logic version 3; this build plays version 4 (the game has changed since it was "
       "recorded)",
       app::RecordingFault::OfAnotherVersion},
      {"cut short", sample.substr(0, sample.size() - 1), "damaged", app::RecordingFault::Damaged},
      {"one byte more", sample + "x", "damaged", app::RecordingFault::Damaged},
      {"megabytes", std::string(app::kMaxRecordingBytes + 1, 'T'), "larger than 16 MB", app::RecordingFault::Damaged},
  };
  // Each refusal must give no recording, the expected reason and fault, and a message without a
  // line break, because callers print it as one line.
  for (const Refusal& c : cases) {
    const app::RecordingRead read = app::ReadRecording(c.bytes);
    EXPECT_FALSE(read.recording) << c.name;
    EXPECT_THAT(read.error, HasSubstr(c.reason)) << c.name;
    EXPECT_EQ(read.fault, c.fault) << c.name;
    EXPECT_EQ(read.error.find('\n'), std::string::npos) << c.name;
  }
}

// Goes through every proper prefix, from empty to one byte short, and then every single-bit change
// of the sample. A flip in the version bytes is refused too, so the second loop checks only that
// no recording comes back, not which fault is given.
TEST(RecordingFormat, EveryCutAndEveryFlippedBitIsRefused) {
  const std::string sample = Sample();
  for (size_t n = 0; n < sample.size(); ++n) {
    const app::RecordingRead read = app::ReadRecording(sample.substr(0, n));
    EXPECT_FALSE(read.recording) << "cut at " << n;
    EXPECT_NE(read.fault, app::RecordingFault::None) << "cut at " << n;
  }
  for (size_t i = 0; i < sample.size(); ++i) {
    for (int bit = 0; bit < 8; ++bit) {
      std::string damaged = sample;
      damaged[i] = static_cast<char>(damaged[i] ^ (1 << bit));
      EXPECT_FALSE(app::ReadRecording(damaged).recording) << "bit " << bit << " of byte " << i;
    }
  }
}

TEST(RecordingFormat, LinkTextCarriesAnyBytesAndRefusesWhatIsNotIt) {
  const std::string sample = Sample();
  // Lengths 0 to 3 cover the ways a group of three bytes can be filled: one byte becomes two
  // characters, two become three, and three become four. The full sample adds a long text.
  for (size_t n : {size_t{0}, size_t{1}, size_t{2}, size_t{3}, sample.size()}) {
    const std::string bytes = sample.substr(0, n);
    const std::string text = app::ToLinkText(bytes);
    EXPECT_EQ(text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"),
              std::string::npos);
    EXPECT_EQ(app::FromLinkText(text), bytes) << n;
  }
  // The text form has no padding and no white space, so an equals sign or a blank makes the whole
  // text invalid.
  EXPECT_FALSE(app::FromLinkText("abc="));
  EXPECT_FALSE(app::FromLinkText("ab c"));
  EXPECT_FALSE(app::FromLinkText("B"));   // six bits are not a byte
  EXPECT_FALSE(app::FromLinkText("AB"));  // left-over bits that are not zeros
  // The text is made only of valid zero-valued characters and its length is a multiple of four, so
  // size is the only ground for refusal. It would decode to at least four bytes more than the
  // largest recording.
  EXPECT_FALSE(app::FromLinkText(std::string(app::kMaxRecordingBytes / 3 * 4 + 8, 'A')));
}

}  // namespace
}  // namespace tf::test
