#include "app/Runner.h"

#include <cstdio>
#include <memory>
#include <optional>

#include "app/Options.h"
#include "app/Recording.h"
#include "app/Script.h"
#include "app/Session.h"
#include "app/State.h"
#include "app/StopSignals.h"
#include "app/WindowHost.h"
#include "backends/headless/HeadlessBackend.h"
#include "engine/Application.h"
#include "engine/PlayerPrefs.h"

namespace tf::app {

namespace {

// The rest of a stream's bytes; false when reading fails.
bool ReadAll(std::FILE* in, std::string& text) {
  char chunk[4096];
  for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, in)) > 0;) text.append(chunk, n);
  return std::ferror(in) == 0;
}

// Reads a recording file, at most a byte more than a recording can be.
bool ReadRecordingFile(const std::string& path, std::string& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  bytes.resize(kMaxRecordingBytes + 1);
  bytes.resize(std::fread(bytes.data(), 1, bytes.size(), f));
  const bool read = std::ferror(f) == 0;
  std::fclose(f);
  return read;
}

}  // namespace

std::string WatchBestRun(const Options& options, const std::string& path, HostServices host, TextOut& out, TextOut& err,
                         bool (*stopRequested)()) {
  std::string bytes;
  if (!ReadRecordingFile(path, bytes)) {
    err << "tilefall: cannot read the best run " << path << "\n";
    return "";
  }
  RecordingRead read = ReadRecording(bytes);
  if (!read.recording) {
    err << "tilefall: cannot play the best run " << path << ": " << read.error << "\n";
    return "";
  }
  // The replay alone: no report, recording, screenshot or frame limit of the game's own.
  Options watch;
  watch.headless = options.headless;
  host.prefs = std::make_unique<MemoryPrefs>(read.recording->header.prefs);
  Session replay(watch, {}, std::move(host), out, err, &*read.recording);
  replay.WatchReplay(kFramesAfterWatchedRun);
  replay.RunToEnd(stopRequested);
  std::string state = StateJson();
  replay.Finish();
  return state;
}

int RunTilefall(const std::vector<std::string>& args, TextOut& out, TextOut& err) {
  ParseResult parsed = ParseOptions(args);
  if (!parsed.options) {
    err << "tilefall: " << parsed.error << "\n" << Usage();
    return 2;
  }
  const Options& o = *parsed.options;
  if (o.help) {
    out << Usage();
    return 0;
  }
  if (o.headless && o.screenshotPath) {
    err << "tilefall: option --screenshot needs a window; it cannot be used with --headless\n" << Usage();
    return 2;
  }

  std::vector<Command> commands;
  if (o.scriptPath) {
    std::string text;
    if (*o.scriptPath == "-") {
      ReadAll(stdin, text);
    } else {
      std::FILE* f = std::fopen(o.scriptPath->c_str(), "rb");
      const bool read = f && ReadAll(f, text);
      if (f) std::fclose(f);
      if (!read) {
        err << "tilefall: cannot read the script " << *o.scriptPath << "\n";
        return 2;
      }
    }
    ScriptParse script = ParseScript(text);
    if (script.error) {
      err << *script.error << "\n";
      return 2;
    }
    commands = std::move(script.commands);
  }

  std::optional<Recording> replay;
  if (o.replayPath) {
    std::string bytes;
    if (!ReadRecordingFile(*o.replayPath, bytes)) {
      err << "tilefall: cannot read the recording " << *o.replayPath << "\n";
      return 2;
    }
    RecordingRead read = ReadRecording(bytes);
    if (!read.recording) {
      err << "tilefall: cannot play " << *o.replayPath << ": " << read.error << "\n";
      return 2;
    }
    replay = std::move(read.recording);
  }

  // From here on a stop signal is a quit: the game ends between two frames.
  const StopSignals stops;
  // The headless host's stand-ins go together: a fixed step, no sound, URLs recorded.
  HeadlessBackend headless(o.dt.value_or(1.0 / 60.0));
  std::unique_ptr<PlatformBackend> window;
  HostServices host;
  host.backend = &headless;
  host.urlOpener = std::make_shared<RecordingUrlOpener>();
  // The store of an earlier game of this process lets go of its file first.
  PlayerPrefs::UseStore(std::make_unique<MemoryPrefs>());
  if (replay) {
    // A replay plays on the recorded preferences and keeps nothing.
    host.prefs = std::make_unique<MemoryPrefs>(replay->header.prefs);
  } else {
    auto prefs = std::make_unique<FilePrefs>(o.prefsPath.empty() ? DefaultPrefsPath() : o.prefsPath);
    if (prefs->refusal() != FilePrefs::Refusal::None) {
      err << "tilefall: " << prefs->refusalReason() << "\n";
      return prefs->refusal() == FilePrefs::Refusal::NotAFile ? 2 : 1;
    }
    host.prefs = std::move(prefs);
  }
  if (!o.headless) {
    // A scripted window run keeps the fixed step too (unless --dt says
    // otherwise), so that its waits mean game time whatever the machine's load.
    // A recording, too, is mixed in steps of game time.
    Options windowed = o;
    if ((o.scriptPath || o.recordSoundPath) && !o.dt && !o.measuredStep) windowed.dt = 1.0 / 60.0;
    std::string error;
    if (!OpenWindowHost(windowed, window, host, error)) {
      err << "tilefall: " << error << "\n";
      return 1;
    }
  }
  if (o.recordSoundPath) {
    std::string error;
    if (!OpenSoundRecorder(o, o.dt.value_or(1.0 / 60.0), host, error)) {
      err << "tilefall: " << error << "\n";
      return 1;
    }
  }
  const std::string bestRun = RecordingBesidePrefs(o.prefsPath, "best-run.tfreplay");
  const auto stopped = [] { return StopSignals::Caught() != 0; };
  int status = 0;
  for (bool first = true;; first = false) {
    if (!first) {
      // The menu again after a watched best run: the same host, the preference file again.
      host.prefs = std::make_unique<FilePrefs>(o.prefsPath.empty() ? DefaultPrefsPath() : o.prefsPath);
    }
    PlatformBackend* backend = host.backend;
    const std::shared_ptr<AudioOutput> sound = host.sound;
    const std::shared_ptr<UrlOpener> opener = host.urlOpener;
    const std::string locale = host.deviceLocale;
    const std::optional<bool> touch = host.touchScreen;
    const auto writePng = host.writePng;
    bool watch = false;
    {
      Session session(o, std::move(commands), std::move(host), out, err, replay ? &*replay : nullptr);
      if (!replay) session.KeepBestRunsAt(bestRun);
      session.RunToEnd(stopped);
      status = session.Finish();
      watch = session.WatchRequested();
      commands = session.TakeRemainingScript();
    }
    if (!watch || stopped()) break;
    host = HostServices{backend, sound, opener, nullptr, locale, touch, writePng};
    WatchBestRun(o, bestRun, std::move(host), out, err, stopped);
    host = HostServices{backend, sound, opener, nullptr, locale, touch, writePng};
  }
  // Stopped by a signal: the status a shell gives a process it ended.
  if (const int stop = StopSignals::Caught()) return 128 + stop;
  return status;
}

}  // namespace tf::app
