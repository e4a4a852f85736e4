#include "app/Runner.h"

#include <chrono>
#include <cmath>
#include <deque>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <memory>
#include <sstream>

#include "app/Bot.h"
#include "app/Gestures.h"
#include "app/Operations.h"
#include "app/Options.h"
#include "app/Script.h"
#include "app/State.h"
#include "content/Content.h"
#include "device/VibrationUtils.h"
#include "foundation/StaticGameController.h"
#include "progress/GameData.h"
#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/LocalClock.h"
#include "platform/PlayerPrefs.h"
#include "platform/Random.h"
#include "platform/Screen.h"
#include "platform/audio/Audio.h"
#include "platform/desktop/DesktopBackend.h"
#include "platform/desktop/OpenAlOutput.h"
#include "platform/headless/HeadlessBackend.h"

namespace tf::app {

namespace {

// A script that cannot go on (exit status 3).
struct ScriptStop {
  std::string message;
};

class ScriptRunner {
 public:
  ScriptRunner(std::vector<Command> commands, double dt, std::ostream& out, bool autoplay, bool window)
      : commands_(std::move(commands)), dt_(dt), out_(out), autoplay_(autoplay), window_(window) {}

  bool HasScreenshotRequest() const { return !screenshot_.empty(); }
  // A screenshot the script asked for in this frame ("" for none).
  std::string TakeScreenshotRequest() {
    std::string path;
    path.swap(screenshot_);
    return path;
  }

  bool Finished() const { return pc_ >= commands_.size() && followUps_.empty(); }
  bool QuitRequested() const { return quit_; }

  // Runs the commands due before this frame (until a wait that is not over).
  void BeforeFrame() {
    RunCommands();
    if (autoplay_) bot_.BeforeFrame();
  }

 private:
  void RunCommands() {
    if (!followUps_.empty()) {
      followUps_.front()();
      followUps_.pop_front();
    }
    while (pc_ < commands_.size() && !quit_) {
      const Command& c = commands_[pc_];
      if (c.kind == CommandKind::Wait || c.kind == CommandKind::WaitUntil) {
        if (!Waiting(c)) return;
        ++pc_;
        continue;
      }
      Execute(c);
      ++pc_;
    }
  }

  long Frames(double seconds) const { return std::lround(seconds / dt_); }

  // True once the wait is over.
  bool Waiting(const Command& c) {
    if (!waitStarted_) {
      waitStarted_ = true;
      waitFrames_ = 0;
    }
    if (c.kind == CommandKind::Wait) {
      if (waitFrames_ < Frames(c.seconds)) {
        ++waitFrames_;
        return false;
      }
    } else {
      const std::string state = PlayerStateName();
      if (state != c.text) {
        if (waitFrames_ >= Frames(c.seconds)) {
          throw ScriptStop{"script:" + std::to_string(c.line) + ": wait-until " + c.text + " timed out after " +
                           Seconds(c.seconds) + " s (the player is " + (state.empty() ? "not in the game" : state) + ")"};
        }
        ++waitFrames_;
        return false;
      }
    }
    waitStarted_ = false;
    return true;
  }

  static std::string Seconds(double s) {
    std::ostringstream o;
    o << s;
    return o.str();
  }

  void Execute(const Command& c) {
    InputState& input = Engine::Current().Input();
    switch (c.kind) {
      case CommandKind::Tap:
        InjectTap(followUps_);
        break;
      case CommandKind::Jump:
        InjectSwipeUp(followUps_);
        break;
      case CommandKind::Touch:
        input.InjectTouch(0, c.phase, {c.x, c.y});
        break;
      case CommandKind::Mouse:
        input.InjectMouseDown(c.button, input.mousePosition());
        break;
      case CommandKind::Click:
        // Delivered through the interface's ray-caster at the frame's input step.
        input.InjectMouseDown(0, {c.x, c.y});
        break;
      case CommandKind::Call: {
        const Operation* op = Operations::Find(c.text);
        if (!op) throw ScriptStop{"script:" + std::to_string(c.line) + ": no operation " + c.text};
        Component* target = Operations::FirstActive(op->className);
        if (!target) throw ScriptStop{"script:" + std::to_string(c.line) + ": no active " + op->className + " for " + c.text};
        if (const std::string why = Operations::Refusal(*op, *target, c.argument); !why.empty()) {
          const std::string arg = c.argument.empty() ? "" : " " + Printable(c.argument);
          throw ScriptStop{"script:" + std::to_string(c.line) + ": call " + c.text + arg + ": " + why};
        }
        op->run(*target, c.argument);
        break;
      }
      case CommandKind::Pause:
        Application::NotifyPause(true);
        break;
      case CommandKind::Resume:
        Application::NotifyPause(false);
        break;
      case CommandKind::Quit:
        quit_ = true;
        break;
      case CommandKind::Date:
        LocalClock::Set(*LocalClock::Parse(c.text));
        break;
      case CommandKind::Platform:
        break;  // applied before the game starts
      case CommandKind::Autoplay:
        autoplay_ = c.on;
        break;
      case CommandKind::State:
        out_ << StateJson() << std::endl;
        break;
      case CommandKind::Screenshot:
        if (!window_) throw ScriptStop{"script:" + std::to_string(c.line) + ": screenshots need a window (not --headless)"};
        screenshot_ = c.text;
        break;
      case CommandKind::Wait:
      case CommandKind::WaitUntil:
        break;
    }
  }

  std::vector<Command> commands_;
  size_t pc_ = 0;
  double dt_;
  std::ostream& out_;
  bool waitStarted_ = false;
  long waitFrames_ = 0;
  bool quit_ = false;
  FrameQueue followUps_;  // input of later frames (a tap's end)
  bool autoplay_;
  bool window_;
  std::string screenshot_;
  Bot bot_;
};

std::string AssetsDir() {
  if (const char* dir = std::getenv("TILEFALL_ASSETS"); dir && *dir) return dir;
#ifdef TILEFALL_ASSETS_DIR
  return TILEFALL_ASSETS_DIR;
#else
  return "assets";
#endif
}

bool WritePng(const std::string& path, int w, int h, const std::vector<std::uint8_t>& rgba, std::ostream& err);

bool ReadAll(std::istream& in, std::string& text) {
  text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

bool WriteReport(const std::string& path, std::ostream& out, std::ostream& err) {
  const std::string json = StateJson();
  if (path == "-") {
    out << json << std::endl;
    return true;
  }
  std::ofstream f(path);
  f << json << "\n";
  f.close();
  if (!f) {
    err << "tilefall: cannot write the report to " << path << "\n";
    return false;
  }
  return true;
}

bool WritePng(const std::string& path, int w, int h, const std::vector<std::uint8_t>& rgba, std::ostream& err) {
  if (!DesktopBackend::WritePng(path, w, h, rgba)) {
    err << "tilefall: cannot write the screenshot " << path << "\n";
    return false;
  }
  return true;
}

}  // namespace

int RunTilefall(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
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
      ReadAll(std::cin, text);
    } else {
      std::ifstream f(*o.scriptPath);
      if (!f || !ReadAll(f, text)) {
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


  if (!commands.empty() && commands.front().kind == CommandKind::Platform) {
    Application::SetPlatform(commands.front().text == "Android" ? RuntimePlatform::Android
                                                                : RuntimePlatform::WebGLPlayer);
  }
  // A run starts as a fresh process does (this also lets tests run several
  // games in one process).
  StaticGameController::ResetForNewProcess();
  GameData::ResetForNewProcess();
  VibrationUtils::ResetForNewProcess();
  const double dt = o.dt.value_or(1.0 / 60.0);
  Random::InitState(o.seed.value_or(static_cast<std::uint64_t>(
      std::chrono::high_resolution_clock::now().time_since_epoch().count())));
  // The store of an earlier game of this process lets go of its file first.
  PlayerPrefs::UseStore(std::make_unique<MemoryPrefs>());
  auto prefs = std::make_unique<FilePrefs>(o.prefsPath.empty() ? DefaultPrefsPath() : o.prefsPath);
  if (prefs->refusal() != FilePrefs::Refusal::None) {
    err << "tilefall: " << prefs->refusalReason() << "\n";
    return prefs->refusal() == FilePrefs::Refusal::NotAFile ? 2 : 1;
  }
  PlayerPrefs::UseStore(std::move(prefs));
  Screen::SetSize(o.width, o.height);
  Application::UseUrlOpener(std::make_shared<RecordingUrlOpener>());

  HeadlessBackend headless(dt);
  std::unique_ptr<DesktopBackend> window;
  std::shared_ptr<AudioOutput> sound = std::make_shared<NullAudioOutput>();
  if (!o.headless) {
    std::string error;
    window = DesktopBackend::Open(o.width, o.height, o.dt, AssetsDir() + "/fonts/Roboto-Bold.ttf", error);
    if (!window) {
      err << "tilefall: " << error << "\n";
      return 1;
    }
    if (auto al = OpenAlOutput::Open()) sound = al;
  }
  AudioOutput::Use(sound);
  PlatformBackend* backend = window ? static_cast<PlatformBackend*>(window.get()) : &headless;
  Engine engine(backend, dt);
  if (o.date) {
    LocalClock::Set(*LocalClock::Parse(*o.date));
  } else {
    LocalClock::UseSystemTime();
  }
  InstallContent();
  RegisterGameOperations();
  SceneManager::LoadScene(0);

  long limit = -1;
  if (o.frames) limit = *o.frames;
  if (o.seconds) limit = std::max(1L, std::lround(*o.seconds / dt));
  ScriptRunner script(std::move(commands), dt, out, o.autoplay, window != nullptr);
  int status = 0;
  std::vector<std::uint8_t> lastFrame;
  int shotW = 0, shotH = 0;
  try {
    for (long frame = 0; limit < 0 || frame < limit; ++frame) {
      script.BeforeFrame();
      // A screenshot asked for just before "quit" is still taken.
      const bool quitting = script.QuitRequested();
      if (quitting && !script.HasScreenshotRequest()) break;
      // A headless run ends with its script, the bot playing or not; a window
      // stays until closed.
      if (!window && limit < 0 && script.Finished()) break;
      engine.RunFrame();
      if (window) {
        // Frames are read back before they are shown.
        const std::string shot = script.TakeScreenshotRequest();
        if (!shot.empty() || o.screenshotPath) {
          std::vector<std::uint8_t> rgba;
          window->ReadFrame(rgba, shotW, shotH);
          if (!shot.empty() && !WritePng(shot, shotW, shotH, rgba, err)) status = 1;
          if (o.screenshotPath) lastFrame.swap(rgba);
        }
        window->Present();
        if (const int change = window->TakePauseChange()) Application::NotifyPause(change > 0);
        if (window->ShouldClose()) break;
      }
      if (quitting || Application::quitRequested()) break;
    }
  } catch (const ScriptStop& stop) {
    err << stop.message << "\n";
    status = 3;
  }
  Application::NotifyQuit();
  if (o.screenshotPath && !lastFrame.empty() && !WritePng(*o.screenshotPath, shotW, shotH, lastFrame, err)) status = 1;
  if (o.reportPath && !WriteReport(*o.reportPath, out, err)) status = 1;
  // The game is over: its file is free for the next one.
  PlayerPrefs::UseStore(std::make_unique<MemoryPrefs>(PlayerPrefs::Store().Values()));
  return status;
}

}  // namespace tf::app
