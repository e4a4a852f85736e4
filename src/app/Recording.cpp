/*
 * Keeps a session as bytes: a magic, the header, a stream of tokens for frames and events, an end
 * token, the frame count and a CRC-32. RecordingWriter appends to the stream as the game runs,
 * EncodeRecording drives the same writer from a Recording, and ReadRecording checks the bytes and
 * parses them back. Steps, places and dates are stored as differences, so writer and reader hold
 * the same running state and must change it at the same tokens. Events stand before the frame they
 * belong to. ToLinkText and FromLinkText carry the bytes as URL-safe text.
 */
#include "app/Recording.h"

#include <array>
#include <cmath>
#include <cstring>

namespace tf::app {

namespace {

constexpr char kMagic[4] = {'T', 'F', 'R', 'P'};
// Tokens of the frame stream.
constexpr std::uint8_t kRun = 0x00;        // 0x00-0x3F: 1-64 frames at the current step
constexpr std::uint8_t kSmallStep = 0x40;  // 0x40-0x7F: one frame, the step changed by a zigzag 0-63
constexpr std::uint8_t kPause = 0x80;
constexpr std::uint8_t kResume = 0x81;
constexpr std::uint8_t kCall = 0x82;
constexpr std::uint8_t kDate = 0x83;
constexpr std::uint8_t kScreen = 0x84;
constexpr std::uint8_t kMousePlace = 0x85;
constexpr std::uint8_t kMouseDown = 0x86;  // 0x86-0x88: buttons 0-2
constexpr std::uint8_t kMouseUp = 0x89;    // 0x89-0x8B
constexpr std::uint8_t kTouch = 0x8C;
constexpr std::uint8_t kBigStep = 0xC0;     // a new base step by a zigzag varint, and one frame at it
constexpr std::uint8_t kMediumStep = 0xD0;  // 0xD0-0xDF and a byte: one frame at the base and a zigzag 64-4095
constexpr std::uint8_t kEnd = 0xFF;
constexpr int kButtons = 3;
constexpr std::size_t kMaxText = std::size_t{64} * 1024;
constexpr std::size_t kMaxCallText = 64;
constexpr std::uint64_t kMaxPrefs = 10000;
constexpr std::int32_t kMaxPlace = 1 << 20;  // 65536 pixels either way
constexpr int kMaxFinger = kMaxFingerId;
constexpr std::int64_t kLastSecond = 253402300799;  // 9999-12-31T23:59:59

// Folds the sign into the lowest bit, so that small moves either way stay small numbers and thus
// short varints: 0, -1, 1, -2 become 0, 1, 2, 3. The shift by 63 gives all ones for a negative
// value, which flips the doubled bits: -3 becomes 5.
std::uint64_t ZigZag(std::int64_t v) {
  return (static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63);
}
std::int64_t UnZigZag(std::uint64_t v) {
  return static_cast<std::int64_t>(v >> 1) ^ -static_cast<std::int64_t>(v & 1);
}

// 150 frames become 0x3F, 0x3F and 0x15: 64, 64 and 22, each stored less one. A run of 0 writes
// nothing.
void AppendRun(std::vector<std::uint8_t>& out, long run) {
  while (run > 0) {
    const long n = run < 64 ? run : 64;
    out.push_back(static_cast<std::uint8_t>(kRun | (n - 1)));
    run -= n;
  }
}

// Seven bits to a byte, the lowest first, with the top bit set while more follow. 300 becomes 0xAC
// 0x02; the cast drops the bits above the low byte.
void AppendVarint(std::vector<std::uint8_t>& out, std::uint64_t v) {
  while (v >= 0x80) {
    out.push_back(static_cast<std::uint8_t>(v | 0x80));
    v >>= 7;
  }
  out.push_back(static_cast<std::uint8_t>(v));
}

bool CallText(const std::string& s) {
  if (s.size() > kMaxCallText) return false;
  for (const char c : s) {
    if (c < 0x20 || c > 0x7E) return false;
  }
  return true;
}

// A cursor over the bytes that refuses to read past them.
class Reader {
 public:
  // The reader borrows the bytes, which must outlive it. Its reading methods return false on a
  // fault and the first reason is kept, so callers can chain them with || and report error() at
  // the end. After a fault nothing is rewound.
  Reader(const std::uint8_t* data, std::size_t size) : p_(data), end_(data + size) {}
  bool AtEnd() const { return p_ == end_; }
  bool Byte(std::uint8_t& out) {
    if (p_ == end_) return Short();
    out = *p_++;
    return true;
  }
  bool Varint(std::uint64_t& out) {
    out = 0;
    for (int shift = 0; shift < 64; shift += 7) {
      std::uint8_t b = 0;
      if (!Byte(b)) return false;
      // Nine bytes have filled bits 0 to 62, so the tenth can hold only bit 63: more than 1 would
      // not fit in 64 bits.
      if (shift == 63 && b > 1) return Bad("a number out of range");
      out |= static_cast<std::uint64_t>(b & 0x7F) << shift;
      if (!(b & 0x80)) {
        // The shortest form only: a number has one spelling.
        if (shift > 0 && b == 0) return Bad("a number written long");
        return true;
      }
    }
    return Bad("a number out of range");
  }
  bool Signed(std::int64_t& out) {
    std::uint64_t v = 0;
    if (!Varint(v)) return false;
    out = UnZigZag(v);
    return true;
  }
  bool Bounded(std::uint64_t low, std::uint64_t high, int& out) {
    std::uint64_t v = 0;
    if (!Varint(v)) return false;
    if (v < low || v > high) return Bad("a value out of range");
    out = static_cast<int>(v);
    return true;
  }
  bool Text(std::string& out, std::size_t most) {
    std::uint64_t n = 0;
    if (!Varint(n)) return false;
    if (n > most) return Bad("a text too long");
    if (n > static_cast<std::uint64_t>(end_ - p_)) return Short();
    out.assign(reinterpret_cast<const char*>(p_), static_cast<std::size_t>(n));
    p_ += n;
    return true;
  }
  bool Fixed64(std::uint64_t& out) {
    if (end_ - p_ < 8) return Short();
    out = 0;
    for (int i = 0; i < 8; ++i) out |= static_cast<std::uint64_t>(p_[i]) << (8 * i);
    p_ += 8;
    return true;
  }
  bool Bad(const char* why) {
    if (error_.empty()) error_ = std::string("the recording is damaged (") + why + ")";
    return false;
  }
  bool Short() {
    if (error_.empty()) error_ = "the recording is cut short";
    return false;
  }
  const std::string& error() const { return error_; }

 private:
  const std::uint8_t* p_;
  const std::uint8_t* end_;
  std::string error_;
};

// x and y come in as the last place and go out as the new one; on a fault they keep their old
// values. kMaxMove is the full width of the range, from one edge to the other.
bool ReadPlace(Reader& r, std::int32_t& x, std::int32_t& y) {
  std::int64_t dx = 0, dy = 0;
  if (!r.Signed(dx) || !r.Signed(dy)) return false;
  // The move's range first: a damaged one could overflow the sum.
  constexpr std::int64_t kMaxMove = std::int64_t{2} * kMaxPlace;
  if (dx < -kMaxMove || dx > kMaxMove || dy < -kMaxMove || dy > kMaxMove) return r.Bad("a place out of range");
  const std::int64_t nx = x + dx, ny = y + dy;
  if (nx < -kMaxPlace || nx > kMaxPlace || ny < -kMaxPlace || ny > kMaxPlace) return r.Bad("a place out of range");
  x = static_cast<std::int32_t>(nx);
  y = static_cast<std::int32_t>(ny);
  return true;
}

// Reads the fields in the order RecordingWriter::Begin writes them, after the format and logic
// numbers, which the caller has already taken. The two must change together.
bool ReadHeader(Reader& r, RecordingHeader& h) {
  std::uint64_t v = 0;
  if (!r.Text(h.build, 256)) return false;
  if (!r.Fixed64(h.seed)) return false;
  int pathRun = 0;
  if (!r.Bounded(1, kMaxPathRun, pathRun)) return false;
  h.pathRun = pathRun;
  if (!r.Signed(h.clock)) return false;
  if (h.clock < 0 || h.clock > kLastSecond) return r.Bad("a date out of range");
  if (!r.Bounded(0, 2, h.platform) || !r.Bounded(0, 2, h.language) || !r.Bounded(0, 1, h.touchScreen)) return false;
  if (!r.Bounded(0, 16384, h.width) || !r.Bounded(0, 16384, h.height)) return false;
  if (!r.Varint(v)) return false;
  if (v > kMaxPrefs) return r.Bad("too many preferences");
  for (std::uint64_t i = 0; i < v; ++i) {
    std::string key;
    std::uint8_t type = 0;
    if (!r.Text(key, kMaxText) || !r.Byte(type)) return false;
    if (type == 0) {
      std::int64_t n = 0;
      if (!r.Signed(n)) return false;
      if (n < INT32_MIN || n > INT32_MAX) return r.Bad("a preference out of range");
      if (!h.prefs.emplace(key, static_cast<int>(n)).second) return r.Bad("a preference twice");
    } else if (type == 1) {
      std::string s;
      if (!r.Text(s, kMaxText)) return false;
      if (!h.prefs.emplace(key, s).second) return r.Bad("a preference twice");
    } else {
      return r.Bad("a preference of no known kind");
    }
  }
  return true;
}

// The frame stream up to its end token.
bool ReadFrames(Reader& r, Recording& rec) {
  // RecordingWriter::Begin and EncodeRecording start from the same 1000; a different start would
  // shift the steps read before the first rebase.
  std::uint32_t step = 1000;  // the base step
  long frames = 0;
  std::int32_t mouseX = 0, mouseY = 0, touchX = 0, touchY = 0;
  // Counts n frames at one step and notes a step only where it changes, so rec.steps holds the
  // first frame of each stretch. Three frames at 1000 and one at 1002 give {0, 1000} and {3,
  // 1002}.
  auto frame = [&](long n, std::uint32_t units) {
    if (frames + n > kMaxRecordedFrames) return r.Bad("too many frames");
    if (rec.steps.empty() || rec.steps.back().units != units) rec.steps.push_back({frames, units});
    frames += n;
    return true;
  };
  // The difference is taken from the base step, not from the step of the frame before. With a base
  // of 1000, token 0x44 holds zigzag 4, so the frame lasts 1002 units, and the base stays 1000
  // unless `rebase` is set.
  auto off = [&](std::uint64_t zz, bool rebase) {
    const std::int64_t delta = UnZigZag(zz);
    const std::int64_t next = static_cast<std::int64_t>(step) + delta;
    if (delta == 0 || next < 0 || next > kMaxStepUnits) return r.Bad("a time step out of range");
    if (rebase) step = static_cast<std::uint32_t>(next);
    return frame(1, static_cast<std::uint32_t>(next));
  };
  for (;;) {
    std::uint8_t t = 0;
    if (!r.Byte(t)) return false;
    RecordedEvent e;
    // The number of frames read so far: the event belongs to the frame that comes next, or to the
    // end of the recording when none does.
    e.frame = frames;
    if (t < kSmallStep) {
      if (!frame(t + 1, step)) return false;
      continue;
    }
    if (t < kPause) {
      if (!off(t - kSmallStep, false)) return false;
      continue;
    }
    if (t >= kMediumStep && t < kMediumStep + 16) {
      std::uint8_t low = 0;
      if (!r.Byte(low)) return false;
      const std::uint64_t zz = (static_cast<std::uint64_t>(t - kMediumStep) << 8) | low;
      if (zz < 64) return r.Bad("a small step change written long");
      if (!off(zz, false)) return false;
      continue;
    }
    if (t == kBigStep) {
      std::uint64_t zz = 0;
      if (!r.Varint(zz)) return false;
      // Twice the largest step is the zigzag of the widest possible change. No shortest-form test
      // follows, since a repeated step is written this way however small its change.
      if (zz > std::uint64_t{2} * kMaxStepUnits) return r.Bad("a time step out of range");
      if (!off(zz, true)) return false;
      continue;
    }
    if (t == kEnd) break;
    if (t == kPause || t == kResume) {
      e.kind = t == kPause ? EventKind::Pause : EventKind::Resume;
    } else if (t == kCall) {
      e.kind = EventKind::Call;
      if (!r.Text(e.name, kMaxCallText) || !r.Text(e.argument, kMaxCallText)) return false;
      if (!CallText(e.name) || !CallText(e.argument)) return r.Bad("a call that is not text");
    } else if (t == kDate) {
      e.kind = EventKind::Date;
      std::int64_t d = 0;
      if (!r.Signed(d)) return false;
      if (d < -kLastSecond || d > kLastSecond || rec.header.clock + d < 0 || rec.header.clock + d > kLastSecond) {
        return r.Bad("a date out of range");
      }
      e.when = rec.header.clock + d;
    } else if (t == kScreen) {
      e.kind = EventKind::ScreenSize;
      if (!r.Bounded(0, 16384, e.a) || !r.Bounded(0, 16384, e.b)) return false;
    } else if (t == kMousePlace) {
      e.kind = EventKind::MousePlace;
      if (!ReadPlace(r, mouseX, mouseY)) return false;
      e.x = mouseX;
      e.y = mouseY;
    } else if (t >= kMouseDown && t < kMouseDown + kButtons) {
      e.kind = EventKind::MouseDown;
      e.a = t - kMouseDown;
    } else if (t >= kMouseUp && t < kMouseUp + kButtons) {
      e.kind = EventKind::MouseUp;
      e.a = t - kMouseUp;
    } else if (t == kTouch) {
      e.kind = EventKind::Touch;
      // Fingers share one last place: a touch is stored as its move from the touch before it,
      // whichever finger that was.
      if (!r.Bounded(0, kMaxFinger, e.a) || !r.Bounded(0, 4, e.b) || !ReadPlace(r, touchX, touchY)) return false;
      e.x = touchX;
      e.y = touchY;
    } else {
      return r.Bad("a token of no known kind");
    }
    rec.events.push_back(std::move(e));
  }
  rec.frames = frames;
  return true;
}

}  // namespace

// The common CRC-32 that PNG and zlib use: "123456789" gives 0xCBF43926. The table is built at the
// first call.
std::uint32_t Crc32(const std::uint8_t* data, std::size_t size) {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  std::uint32_t c = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < size; ++i) c = table[(c ^ data[i]) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

std::uint32_t StepUnits(double seconds) {
  // Written as a negation so that NaN is caught along with zero and negative steps.
  if (!(seconds > 0)) return 0;
  const double units = std::round(seconds * kStepsPerSecond);
  return units >= kMaxStepUnits ? kMaxStepUnits : static_cast<std::uint32_t>(units);
}

std::int32_t PlaceUnits(float pixels) {
  const double units = std::round(static_cast<double>(pixels) * kPlaceSteps);
  if (!(units > -kMaxPlace)) return -kMaxPlace;  // also what is not a number
  if (units > kMaxPlace) return kMaxPlace;
  return static_cast<std::int32_t>(units);
}

// Has to come before the other calls: it drops earlier bytes, resets the running state and writes
// the header. `reserve` only sets memory aside. The build name is cut to the 256 bytes that
// ReadHeader accepts.
void RecordingWriter::Begin(const RecordingHeader& h, std::size_t reserve) {
  bytes_.clear();
  bytes_.reserve(reserve);
  begun_ = true;
  frames_ = 0;
  run_ = 0;
  step_ = last_ = 1000;
  clock_ = h.clock;
  mouseX_ = mouseY_ = touchX_ = touchY_ = 0;
  bytes_.insert(bytes_.end(), kMagic, kMagic + 4);
  Varint(static_cast<std::uint64_t>(h.format));
  Varint(static_cast<std::uint64_t>(h.logic));
  Text(h.build.substr(0, 256));
  for (int i = 0; i < 8; ++i) bytes_.push_back(static_cast<std::uint8_t>(h.seed >> (8 * i)));
  Varint(static_cast<std::uint64_t>(h.pathRun));
  Signed(h.clock);
  Varint(static_cast<std::uint64_t>(h.platform));
  Varint(static_cast<std::uint64_t>(h.language));
  Varint(static_cast<std::uint64_t>(h.touchScreen));
  Varint(static_cast<std::uint64_t>(h.width));
  Varint(static_cast<std::uint64_t>(h.height));
  Varint(h.prefs.size());
  for (const auto& [key, value] : h.prefs) {
    Text(key);
    if (const int* n = std::get_if<int>(&value)) {
      bytes_.push_back(0);
      Signed(*n);
    } else {
      bytes_.push_back(1);
      Text(std::get<std::string>(value));
    }
  }
}

void RecordingWriter::Varint(std::uint64_t v) {
  AppendVarint(bytes_, v);
}
void RecordingWriter::Signed(std::int64_t v) {
  AppendVarint(bytes_, ZigZag(v));
}
void RecordingWriter::Text(const std::string& s) {
  Varint(s.size());
  bytes_.insert(bytes_.end(), s.begin(), s.end());
}
// run_ counts frames that are not in bytes_ yet. They must be written before anything else is
// appended, or later tokens would stand before them.
void RecordingWriter::FlushRun() {
  AppendRun(bytes_, run_);
  run_ = 0;
}
void RecordingWriter::Token(std::uint8_t t) {
  FlushRun();
  bytes_.push_back(t);
}

void RecordingWriter::Pause(bool paused) {
  Token(paused ? kPause : kResume);
}

void RecordingWriter::Call(const std::string& name, const std::string& argument) {
  Token(kCall);
  Text(name.substr(0, kMaxCallText));
  Text(argument.substr(0, kMaxCallText));
}

// Measured from the header's clock, not from the date before, so clock_ stays as Begin set it.
void RecordingWriter::Date(std::int64_t localSeconds) {
  Token(kDate);
  Signed(localSeconds - clock_);
}

void RecordingWriter::ScreenSize(int width, int height) {
  Token(kScreen);
  Varint(static_cast<std::uint64_t>(width < 0 ? 0 : width > 16384 ? 16384 : width));
  Varint(static_cast<std::uint64_t>(height < 0 ? 0 : height > 16384 ? 16384 : height));
}

// From (160, 80) to (163, 78) the moves are 3 and -2, zigzag 6 and 3, one byte each. The
// subtraction is done in 64 bits so that it cannot overflow.
void RecordingWriter::MousePlace(std::int32_t x, std::int32_t y) {
  Token(kMousePlace);
  Signed(static_cast<std::int64_t>(x) - mouseX_);
  Signed(static_cast<std::int64_t>(y) - mouseY_);
  mouseX_ = x;
  mouseY_ = y;
}

void RecordingWriter::MouseDown(int button) {
  // Other buttons are dropped: kMouseDown + 3 is already kMouseUp.
  if (button >= 0 && button < kButtons) Token(static_cast<std::uint8_t>(kMouseDown + button));
}

void RecordingWriter::MouseUp(int button) {
  if (button >= 0 && button < kButtons) Token(static_cast<std::uint8_t>(kMouseUp + button));
}

// The finger is clamped but the phase is written as given, so callers must pass 0 to 4, the range
// ReadFrames accepts.
void RecordingWriter::Touch(int finger, int phase, std::int32_t x, std::int32_t y) {
  Token(kTouch);
  Varint(static_cast<std::uint64_t>(finger < 0 ? 0 : finger > kMaxFinger ? kMaxFinger : finger));
  Varint(static_cast<std::uint64_t>(phase));
  Signed(static_cast<std::int64_t>(x) - touchX_);
  Signed(static_cast<std::int64_t>(y) - touchY_);
  touchX_ = x;
  touchY_ = y;
}

// With a base of 1000, the steps 1000, 1002, 1002, 1002 go out like this: the first joins the run,
// the second is one small token, the third repeats the second and so becomes the base by kBigStep
// and varint 4, and the fourth starts a run again.
void RecordingWriter::Frame(std::uint32_t units) {
  ++frames_;
  if (units == step_) {
    ++run_;
    last_ = units;
    return;
  }
  FlushRun();
  const std::int64_t delta = static_cast<std::int64_t>(units) - static_cast<std::int64_t>(step_);
  const std::uint64_t zz = ZigZag(delta);
  // A window's measured steps scatter around its rate: each is written
  // against the base step in one or two bytes. A step that repeats becomes
  // the base, and the frames after it at that step are runs again.
  if (units != last_ && zz < 64) {
    bytes_.push_back(static_cast<std::uint8_t>(kSmallStep | zz));
  } else if (units != last_ && zz < 4096) {
    bytes_.push_back(static_cast<std::uint8_t>(kMediumStep | (zz >> 8)));
    bytes_.push_back(static_cast<std::uint8_t>(zz & 0xFF));
  } else {
    bytes_.push_back(kBigStep);
    Varint(zz);
    step_ = units;
  }
  last_ = units;
}

// Works on a copy, with the waiting run and the ending added there, so the writer is unchanged and
// can go on recording after the call.
std::string RecordingWriter::Bytes() const {
  std::vector<std::uint8_t> out(bytes_);
  AppendRun(out, run_);
  out.push_back(kEnd);
  AppendVarint(out, static_cast<std::uint64_t>(frames_));
  const std::uint32_t crc = Crc32(out.data(), out.size());
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(crc >> (8 * i)));
  return std::string(out.begin(), out.end());
}

// Steps and events must be sorted by frame: an index moves on only when its entry's frame is
// reached, so an entry that comes too late in the list would hold up those behind it. Events at
// rec.frames follow the last frame.
std::string EncodeRecording(const Recording& rec) {
  RecordingWriter w;
  w.Begin(rec.header, 1024);
  size_t e = 0, s = 0;
  std::uint32_t step = 1000;
  auto events = [&](long frame) {
    for (; e < rec.events.size() && rec.events[e].frame == frame; ++e) {
      const RecordedEvent& ev = rec.events[e];
      switch (ev.kind) {
        case EventKind::Pause: w.Pause(true); break;
        case EventKind::Resume: w.Pause(false); break;
        case EventKind::Call: w.Call(ev.name, ev.argument); break;
        case EventKind::Date: w.Date(ev.when); break;
        case EventKind::ScreenSize: w.ScreenSize(ev.a, ev.b); break;
        case EventKind::MousePlace: w.MousePlace(ev.x, ev.y); break;
        case EventKind::MouseDown: w.MouseDown(ev.a); break;
        case EventKind::MouseUp: w.MouseUp(ev.a); break;
        case EventKind::Touch: w.Touch(ev.a, ev.b, ev.x, ev.y); break;
      }
    }
  };
  for (long f = 0; f < rec.frames;) {
    events(f);
    if (s < rec.steps.size() && rec.steps[s].frame == f) step = rec.steps[s++].units;
    // Frames without events or step changes go at once.
    long until = rec.frames;
    if (s < rec.steps.size()) until = std::min(until, rec.steps[s].frame);
    if (e < rec.events.size()) until = std::min(until, rec.events[e].frame);
    if (until <= f) until = f + 1;
    for (; f < until; ++f) w.Frame(step);
  }
  events(rec.frames);
  return w.Bytes();
}

// The order of the checks decides what is reported. Format and logic version come before the
// checksum, so a recording of another version is named as such even if its layout differs. The
// checksum comes before the header and frames are parsed.
RecordingRead ReadRecording(const std::string& text) {
  if (text.size() > kMaxRecordingBytes)
    return {std::nullopt, "the recording is larger than 16 MB", RecordingFault::Damaged};
  const auto* data = reinterpret_cast<const std::uint8_t*>(text.data());
  if (text.size() < 4 || std::memcmp(data, kMagic, 4) != 0)
    return {std::nullopt, "not a recording of this game", RecordingFault::NotOfThisGame};
  Reader r(data + 4, text.size() - 4);
  RecordingRead out;
  Recording rec;
  std::uint64_t format = 0, logic = 0;
  if (!r.Varint(format)) return {std::nullopt, r.error(), RecordingFault::Damaged};
  if (format != kRecordingFormat) {
    return {std::nullopt,
            "a recording of format " + std::to_string(format) + "; this build plays format " +
                std::to_string(kRecordingFormat),
            RecordingFault::OfAnotherVersion};
  }
  if (!r.Varint(logic)) return {std::nullopt, r.error(), RecordingFault::Damaged};
  if (logic != kGameLogicVersion) {
    return {std::nullopt,
            "a recording of game logic version " + std::to_string(logic) + "; this build plays version " +
                std::to_string(kGameLogicVersion) + " (the game has changed since it was recorded)",
            RecordingFault::OfAnotherVersion};
  }
  // Magic and checksum take 8 bytes; without this test the size - 8 below could wrap around.
  if (text.size() < 9) return {std::nullopt, "the recording is cut short", RecordingFault::Damaged};
  std::uint32_t crc = 0;
  for (int i = 0; i < 4; ++i) crc |= static_cast<std::uint32_t>(data[text.size() - 4 + i]) << (8 * i);
  if (Crc32(data, text.size() - 4) != crc)
    return {std::nullopt, "the recording is damaged (its checksum is wrong)", RecordingFault::Damaged};
  Reader body(data + 4, text.size() - 8);
  // These only step over the two numbers. Should one run short, body is at its end and keeps the
  // error, so ReadHeader fails and the error is reported.
  body.Varint(format);
  body.Varint(logic);
  rec.header.format = static_cast<int>(format);
  rec.header.logic = static_cast<int>(logic);
  std::uint64_t frames = 0;
  if (!ReadHeader(body, rec.header) || !ReadFrames(body, rec) || !body.Varint(frames)) {
    return {std::nullopt, body.error(), RecordingFault::Damaged};
  }
  if (frames != static_cast<std::uint64_t>(rec.frames))
    return {std::nullopt, "the recording is damaged (its frames)", RecordingFault::Damaged};
  if (!body.AtEnd()) return {std::nullopt, "the recording is damaged (bytes after its end)", RecordingFault::Damaged};
  return {std::move(rec), "", RecordingFault::None};
}

// Base64 in its URL-safe alphabet, without padding. The byte 0xFF gives 63 and, with its last two
// bits moved up by four, 48: "_w".
std::string ToLinkText(const std::string& bytes) {
  static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
  std::string out;
  out.reserve((bytes.size() * 4 + 2) / 3);
  std::uint32_t acc = 0;
  int bits = 0;
  for (const char c : bytes) {
    acc = (acc << 8) | static_cast<std::uint8_t>(c);
    bits += 8;
    while (bits >= 6) {
      bits -= 6;
      out.push_back(alphabet[(acc >> bits) & 63]);
    }
  }
  if (bits > 0) out.push_back(alphabet[(acc << (6 - bits)) & 63]);
  return out;
}

// Undoes ToLinkText; a character outside its alphabet, '=' included, gives nullopt, and empty text
// an empty string. "_w" is 63 and 48, 12 bits: the upper eight are 0xFF and the four left over are
// zero. "_x" would give the same byte but leaves 0001, so it is refused: a byte string has one
// spelling. Six bits left at the end mean a last character that completes no byte.
std::optional<std::string> FromLinkText(const std::string& text) {
  if (text.size() > kMaxRecordingBytes / 3 * 4 + 4) return std::nullopt;
  std::string out;
  out.reserve(text.size() * 3 / 4);
  std::uint32_t acc = 0;
  int bits = 0;
  for (const char c : text) {
    int v = -1;
    if (c >= 'A' && c <= 'Z') v = c - 'A';
    if (c >= 'a' && c <= 'z') v = c - 'a' + 26;
    if (c >= '0' && c <= '9') v = c - '0' + 52;
    if (c == '-') v = 62;
    if (c == '_') v = 63;
    if (v < 0) return std::nullopt;
    acc = (acc << 6) | static_cast<std::uint32_t>(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out.push_back(static_cast<char>((acc >> bits) & 0xFF));
    }
  }
  // Left-over bits are zeros of the last character only.
  if (bits >= 6 || (acc & ((1u << bits) - 1)) != 0) return std::nullopt;
  return out;
}

}  // namespace tf::app
