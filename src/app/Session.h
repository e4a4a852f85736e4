// One game from its set-up to its end, run a frame at a time by its host:
// the headless loop, the desktop window's loop and the browser's animation
// frame all repeat Step() and end with Finish(), so a frame means the same
// thing everywhere (the script's commands, the engine's frame, screenshots,
// presenting, pause changes, quitting).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Options.h"
#include "app/Script.h"
#include "app/ScriptRunner.h"
#include "engine/Function.h"
#include "engine/TextOut.h"

namespace tf {
class AudioOutput;
class Engine;
class PlatformBackend;
class PrefsStore;
class UrlOpener;
}  // namespace tf

namespace tf::app {

struct Recording;
class ReplayBackend;
class SessionRecorder;

// The stand-ins of one kind of host, chosen together: the headless host has
// a fixed step, no sound and a recording URL opener; a window host has real ones.
struct HostServices {
  PlatformBackend* backend = nullptr;  // outlives the session
  std::shared_ptr<AudioOutput> sound;
  std::shared_ptr<UrlOpener> urlOpener;
  std::unique_ptr<PrefsStore> prefs;
  // What the host knows of the device, handed to the game after the
  // process state is reset: its languages (the browser's, "" for the
  // system's locale) and whether its main input is touch.
  std::string deviceLocale;
  std::optional<bool> touchScreen;
  // Writes a frame the backend read back (RGBA, top row first) as a PNG
  // file: given by the hosts whose backend can read frames, so that a host
  // that cannot (the page) carries no image encoder.
  bool (*writePng)(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba) = nullptr;
};

class Session {
 public:
  // With `replay` (which outlives the session) the session plays that
  // recording instead of its host's input, the script and the bot.
  Session(const Options& options, std::vector<Command> commands, HostServices host, TextOut& out, TextOut& err,
          const Recording* replay = nullptr);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Runs one frame; false once the run is over (its frame limit, a quit, the
  // end of a headless script, a closed window, a script that cannot go on).
  bool Step();
  // Steps until the run is over. When the game fails (an exception), the
  // recording so far is written beside the preference file first (a bug
  // report then carries a file that plays the session up to the fault).
  // `stopRequested`, when given, is asked before each frame (a stop signal).
  void RunToEnd(bool (*stopRequested)() = nullptr);
  // The quit notification, the last screenshot and the report; returns the exit status.
  int Finish();

  ScriptRunner& Script() { return script_; }
  double DeltaTime() const { return dt_; }
  // This session's recording so far (none while it plays one back).
  const SessionRecorder* Recorder() const { return recorder_.get(); }
  // Writes the recording so far beside the preference file after an error,
  // and says where on the error stream.
  void KeepRecordingAfterError();
  // From now on every run that beats the best score leaves the session's
  // recording up to its end in `path` (in place of the one before; none
  // past kMaxBestRunBytes).
  void KeepBestRunsAt(const std::string& path);
  // The same, handing the recording's bytes to `keep` (the page's storage),
  // which says whether it kept them.
  void KeepBestRunsWith(Function<bool(const std::string& bytes)> keep);
  // The session ended because the player asked to watch the best run.
  bool WatchRequested() const { return watchRequested_; }
  // A replay watched from the menu: it plays on for `frames` after the
  // recording's end, without input (the death and the panel after it), and
  // a press of the player on the host (a click, a tap, a key that taps) ends it.
  void WatchReplay(long frames);
  // The script's commands not yet run, for the game that comes next.
  std::vector<Command> TakeRemainingScript() { return script_.TakeRemaining(); }

 private:
  bool End();
  void TakeScreenshots();

  Options options_;
  HostServices host_;
  TextOut& out_;
  TextOut& err_;
  double dt_;
  std::unique_ptr<ReplayBackend> replay_;
  std::unique_ptr<SessionRecorder> recorder_;
  std::unique_ptr<Engine> engine_;
  ScriptRunner script_;
  long limit_ = -1;
  long frame_ = 0;
  bool over_ = false;
  bool finished_ = false;
  bool keptAfterError_ = false;
  bool watchRequested_ = false;
  bool watching_ = false;  // a press ends the replay
  int status_ = 0;
  std::vector<std::uint8_t> lastFrame_;
  int shotWidth_ = 0, shotHeight_ = 0;
};

// Writes a recording's bytes to a file (a line on `err` when it cannot).
bool WriteRecording(const std::string& path, const std::string& bytes, TextOut& err);
// A file of that name in the preference file's folder.
std::string RecordingBesidePrefs(const std::string& prefsPath, const std::string& name);

}  // namespace tf::app
