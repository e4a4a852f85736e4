// A session's recording: what makes a session's course (its seed, clock,
// platform, language, screen and starting preferences; every frame's time
// step; every input at the frame that read it; the pause notifications and
// the menu operations) in a compact binary format of our own.
//
// Layout: "TFRP", the format's version, the game logic's version, the
// build's identity, the header's values, then a stream of one-byte tokens
// (most frames of a run are one byte or less: runs of frames at the same
// step, a measured step's difference from the base in one or two bytes),
// the events before the frame they belong to, an end token, the number of
// frames and a CRC-32 of all that comes before it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/PlayerPrefs.h"

namespace tf::app {

// The recording format this build reads and writes.
constexpr int kRecordingFormat = 3;
// Changes whenever a change of the game would change the course of a
// recorded session (the old recordings then no longer play).
constexpr int kGameLogicVersion = 4;
// Time steps are kept in 1/60000 s (1/60 s is 1000 of them, exactly the
// double 1/60), pointer places in 1/16 pixel.
constexpr int kStepsPerSecond = 60000;
constexpr int kPlaceSteps = 16;
constexpr int kMaxFingerId = 1 << 20;
// The largest step (one second), the most frames and the largest file a reader takes.
constexpr std::uint32_t kMaxStepUnits = 60000;
constexpr long kMaxRecordedFrames = 1000000000;
constexpr std::size_t kMaxRecordingBytes = 16u << 20;
// The best run kept beside the preferences is at most this (an hour of play at a measured step).
constexpr std::size_t kMaxBestRunBytes = 1u << 20;
// The highest number a session's first path takes.
constexpr long kMaxPathRun = 1000000000;

// The time step a frame uses for `seconds`: rounded to the format's resolution.
std::uint32_t StepUnits(double seconds);
inline double StepSeconds(std::uint32_t units) {
  return static_cast<double>(units) / kStepsPerSecond;
}
// A pointer coordinate in 1/16 pixel, kept within the format's range.
std::int32_t PlaceUnits(float pixels);
inline float PlacePixels(std::int32_t units) {
  return static_cast<float>(units) / kPlaceSteps;
}

enum class EventKind : std::uint8_t { Pause, Resume, Call, Date, ScreenSize, MousePlace, MouseDown, MouseUp, Touch };

struct RecordedEvent {
  long frame = 0;  // the frame it comes before; the frame count for what came after the last
  EventKind kind = EventKind::Pause;
  int a = 0;              // button, finger, screen width
  int b = 0;              // touch phase, screen height
  std::int32_t x = 0;     // place in 1/16 pixel
  std::int32_t y = 0;     //
  std::int64_t when = 0;  // a date: local seconds since 1970
  std::string name;       // a call: "Class.Operation"
  std::string argument;   // and its argument
  bool operator==(const RecordedEvent&) const = default;
};

struct RecordingHeader {
  int format = kRecordingFormat;
  int logic = kGameLogicVersion;
  std::string build;
  std::uint64_t seed = 0;
  long pathRun = 1;        // the number of the session's first path (see PathRandom)
  std::int64_t clock = 0;  // local seconds since 1970 at the start
  int platform = 0;        // RuntimePlatform
  int language = 0;        // SystemLanguage of the device
  int touchScreen = 0;     // 1: the device's pointer is a touch screen
  int width = 540, height = 960;
  PrefMap prefs;
  bool operator==(const RecordingHeader&) const = default;
};

struct StepChange {
  long frame;  // from this frame on
  std::uint32_t units;
  bool operator==(const StepChange&) const = default;
};

struct Recording {
  RecordingHeader header;
  long frames = 0;
  std::vector<StepChange> steps;  // the first at frame 0 when there are frames
  std::vector<RecordedEvent> events;
  bool operator==(const Recording&) const = default;
};

// Writes a recording as a session runs: the header at the start, then each
// event as it happens and each frame as it begins. Its buffer is reserved
// at the start (an hour of play fits), so a frame appends without allocating.
class RecordingWriter {
 public:
  void Begin(const RecordingHeader& header, std::size_t reserve = std::size_t{256} * 1024);
  void Pause(bool paused);
  void Call(const std::string& name, const std::string& argument);
  void Date(std::int64_t localSeconds);
  void ScreenSize(int width, int height);
  void MousePlace(std::int32_t x, std::int32_t y);
  void MouseDown(int button);
  void MouseUp(int button);
  void Touch(int finger, int phase, std::int32_t x, std::int32_t y);
  void Frame(std::uint32_t stepUnits);

  long frames() const { return frames_; }
  bool begun() const { return begun_; }
  // The whole recording so far (the writer goes on).
  std::string Bytes() const;
  std::size_t size() const { return bytes_.size() + 16; }

 private:
  void Token(std::uint8_t t);
  void Varint(std::uint64_t v);
  void Signed(std::int64_t v);
  void Text(const std::string& s);
  void FlushRun();

  std::vector<std::uint8_t> bytes_;
  bool begun_ = false;
  long frames_ = 0;
  long run_ = 0;               // frames at the current step not yet written
  std::uint32_t step_ = 1000;  // the base step, of runs
  std::uint32_t last_ = 1000;  // the last frame's step
  std::int64_t clock_ = 0;
  std::int32_t mouseX_ = 0, mouseY_ = 0, touchX_ = 0, touchY_ = 0;
};

// The recording's bytes, written again from what was read.
std::string EncodeRecording(const Recording& recording);

// Why a recording is refused, as a player is told it (the error says more).
enum class RecordingFault { None, NotOfThisGame, OfAnotherVersion, Damaged };

struct RecordingRead {
  std::optional<Recording> recording;
  std::string error;  // one line, when refused
  RecordingFault fault = RecordingFault::None;
};
// Reads a recording; anything damaged, truncated or of another format or
// game logic is refused with the reason.
RecordingRead ReadRecording(const std::string& bytes);

// The recording as text for an address (base64url, no padding) and back.
std::string ToLinkText(const std::string& bytes);
std::optional<std::string> FromLinkText(const std::string& text);

std::uint32_t Crc32(const std::uint8_t* data, std::size_t size);

}  // namespace tf::app
