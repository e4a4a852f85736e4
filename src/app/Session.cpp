#include "app/Session.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>

#include "app/Operations.h"
#include "app/ProcessState.h"
#include "app/Recorder.h"
#include "app/Recording.h"
#include "app/Replay.h"
#include "app/State.h"
#include "content/Content.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/LocalClock.h"
#include "engine/PlatformBackend.h"
#include "engine/PlayerPrefs.h"
#include "engine/Random.h"
#include "engine/Screen.h"
#include "engine/TextOut.h"
#include "engine/Time.h"
#include "engine/audio/Audio.h"
#include "foundation/BestRun.h"
#include "foundation/InterfaceEvents.h"

namespace tf::app {

namespace {

// Writes a whole file in place (created, or emptied first); false when any step fails.
bool WriteFile(const std::string& path, std::string_view bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && written;
}

bool WriteReport(const std::string& path, TextOut& out, TextOut& err) {
  const std::string json = StateJson() + "\n";
  if (path == "-") {
    out << json;
    out.Flush();
    return true;
  }
  if (!WriteFile(path, json)) {
    err << "tilefall: cannot write the report to " << path << "\n";
    return false;
  }
  return true;
}

bool WriteScreenshot(const HostServices& host, const std::string& path, int w, int h,
                     const std::vector<std::uint8_t>& rgba, TextOut& err) {
  if (!host.writePng || !host.writePng(path, w, h, rgba)) {
    err << "tilefall: cannot write the screenshot " << path << "\n";
    return false;
  }
  return true;
}

}  // namespace

bool WriteRecording(const std::string& path, const std::string& bytes, TextOut& err) {
  if (!WriteFile(path, bytes)) {
    err << "tilefall: cannot write the recording " << path << "\n";
    return false;
  }
  return true;
}

std::string RecordingBesidePrefs(const std::string& prefsPath, const std::string& name) {
  const std::filesystem::path prefs(prefsPath.empty() ? DefaultPrefsPath() : prefsPath);
  return (prefs.parent_path() / name).string();
}

void Session::KeepRecordingAfterError() {
  if (!recorder_ || keptAfterError_) return;
  keptAfterError_ = true;
  const std::string path = RecordingBesidePrefs(options_.prefsPath, "last-error.tfreplay");
  if (WriteRecording(path, recorder_->writer().Bytes(), err_)) {
    err_ << "tilefall: the recording of this session is " << path << " (--replay plays it)\n";
  }
}

Session::Session(const Options& options, std::vector<Command> commands, HostServices host, TextOut& out, TextOut& err,
                 const Recording* replay)
    : options_(options),
      host_(std::move(host)),
      out_(out),
      err_(err),
      // The step is the one a recording keeps (1/60 s exactly so).
      dt_(StepSeconds(StepUnits(options.dt.value_or(1.0 / 60.0)))),
      script_({}, dt_, out, options.autoplay && !replay, host_.backend->HasWindow()) {
  // A game starts as a fresh process does (this also lets tests run several
  // games in one process).
  ProcessState::Reset();
  Application::SetDeviceLocale(host_.deviceLocale);
  Application::SetTouchScreen(host_.touchScreen);
  if (replay) {
    // The recorded device: its platform, language, screen, seed and clock.
    const RecordingHeader& h = replay->header;
    Application::SetPlatform(static_cast<RuntimePlatform>(h.platform));
    Application::SetTouchScreen(h.touchScreen != 0);
    const auto language = static_cast<SystemLanguage>(h.language);
    Application::SetDeviceLocale(language == SystemLanguage::Portuguese ? "pt"
                                 : language == SystemLanguage::English  ? "en"
                                                                        : "xx");
    options_.seed = h.seed;
    options_.pathRun = h.pathRun;
    options_.width = h.width;
    options_.height = h.height;
    options_.date = LocalClock::Format(LocalTime{std::chrono::seconds{h.clock}});
    replay_ = std::make_unique<ReplayBackend>(*replay, *host_.backend);
    host_.backend = replay_.get();
    commands.clear();
  }
  if (!commands.empty() && commands.front().kind == CommandKind::Platform) {
    Application::SetPlatform(commands.front().text == "Android" ? RuntimePlatform::Android
                                                                : RuntimePlatform::WebGLPlayer);
  }
  script_.Append(std::move(commands));
  const std::uint64_t seed = options_.seed.value_or(Time::monotonicNanoseconds());
  Random::InitState(seed);
  PathRandom::StartAt(options_.pathRun.value_or(1));
  PlayerPrefs::UseStore(std::move(host_.prefs));
  if (!host_.backend->HasWindow() || replay) Screen::SetSize(options_.width, options_.height);
  Application::UseUrlOpener(host_.urlOpener);
  AudioOutput::Use(host_.sound ? host_.sound : std::make_shared<NullAudioOutput>());
  engine_ = std::make_unique<Engine>(host_.backend, dt_);
  // A window's calendar is the device's, read afresh every time: it stays
  // right while game time stands still in the background. A headless run is
  // a device of its own whose time is game time, from now on.
  if (options_.date) {
    LocalClock::Set(*LocalClock::Parse(*options_.date));
  } else if (host_.backend->HasWindow()) {
    LocalClock::UseSystemTime();
  } else {
    LocalClock::Set(LocalClock::DeviceNow());
  }
  if (!replay) {
    RecordingHeader h;
    h.build = BuildIdentity();
    h.seed = seed;
    h.pathRun = options_.pathRun.value_or(1);
    h.clock = LocalClock::Now().time_since_epoch().count();
    h.platform = static_cast<int>(Application::platform());
    h.language = static_cast<int>(Application::systemLanguage());
    h.touchScreen = Application::touchScreen() ? 1 : 0;
    h.width = Screen::width();
    h.height = Screen::height();
    h.prefs = PlayerPrefs::Store().Values();
    recorder_ = std::make_unique<SessionRecorder>(h);
    engine_->SetTap(recorder_.get());
  }
  InstallContent();
  RegisterGameOperations();
  SceneManager::LoadScene(0);
  if (options.frames) limit_ = *options.frames;
  if (options.seconds) limit_ = std::max(1L, std::lround(*options.seconds / dt_));
  if (replay_) limit_ = replay_->frames();
}

Session::~Session() {
  // The engine goes before the host it was given.
  engine_.reset();
}

bool Session::End() {
  over_ = true;
  return false;
}

bool Session::Step() {
  if (over_) return false;
  PlatformBackend& host = *host_.backend;
  try {
    if (replay_) {
      // What the recording did before this frame (after its last one: what
      // came after it, before the end).
      if (const std::string why = replay_->BeforeFrame(frame_); !why.empty()) {
        err_ << "tilefall: the recording does not play on this game: " << why << "\n";
        status_ = 2;
        return End();
      }
    }
    if (limit_ >= 0 && frame_ >= limit_) return End();
    script_.BeforeFrame();
    // A screenshot asked for just before "quit" is still taken.
    const bool quitting = script_.QuitRequested();
    if (quitting && !script_.HasScreenshotRequest()) return End();
    // A headless run ends with its script, the bot playing or not; a window
    // stays until closed.
    if (!host.HasWindow() && limit_ < 0 && script_.Finished()) return End();
    engine_->RunFrame();
    AudioOutput::Current().Update();
    ++frame_;
    if (host.HasWindow()) {
      TakeScreenshots();  // frames are read back before they are shown
      host.Present();
      if (const int change = host.TakePauseChange()) Application::NotifyPause(change > 0);
      if (host.ShouldClose()) return End();
    }
    // The player asked to watch the best run: this game ends with its frame.
    watchRequested_ = BestRun::WatchRequested() && !replay_;
    if (quitting || Application::quitRequested() || watchRequested_) return End();
    if (watching_ && replay_->HostPressed()) return End();
  } catch (const ScriptStop& stop) {
    err_ << stop.message << "\n";
    status_ = 3;
    return End();
  }
  return true;
}

void Session::KeepBestRunsAt(const std::string& path) {
  std::error_code ec;
  BestRun::Kept(std::filesystem::is_regular_file(path, ec));
  KeepBestRunsWith([this, path](const std::string& bytes) {
    // Written beside and renamed, so a best run is whole or the one before.
    const std::string next = path + ".new";
    if (!WriteRecording(next, bytes, err_)) return false;
    std::error_code renamed;
    std::filesystem::rename(next, path, renamed);
    if (renamed) err_ << "tilefall: cannot keep the best run in " << path << "\n";
    return !renamed;
  });
}

void Session::KeepBestRunsWith(Function<bool(const std::string& bytes)> keep) {
  if (!recorder_) return;
  InterfaceEvents::NewMaxScoreEvent.AddListener([this, keep = std::move(keep)] {
    const std::string bytes = recorder_->writer().Bytes();
    if (bytes.size() > kMaxBestRunBytes) return;
    if (keep(bytes)) BestRun::Kept(true);
  });
}

void Session::WatchReplay(long frames) {
  if (!replay_) return;
  limit_ = replay_->frames() + frames;
  watching_ = true;
}

void Session::RunToEnd(bool (*stopRequested)()) {
  try {
    while ((stopRequested == nullptr || !stopRequested()) && Step()) {
    }
  } catch (const std::exception&) {
    KeepRecordingAfterError();
    throw;
  }
}

void Session::TakeScreenshots() {
  const std::vector<std::string> shots = script_.TakeScreenshotRequests();
  if (shots.empty() && !options_.screenshotPath) return;
  std::vector<std::uint8_t> rgba;
  if (!host_.backend->ReadFrame(rgba, shotWidth_, shotHeight_)) return;
  for (const std::string& shot : shots) {
    if (!WriteScreenshot(host_, shot, shotWidth_, shotHeight_, rgba, err_)) status_ = 1;
  }
  if (options_.screenshotPath) lastFrame_.swap(rgba);
}

int Session::Finish() {
  if (finished_) return status_;
  finished_ = true;
  over_ = true;
  Application::NotifyQuit();
  if (options_.screenshotPath && !lastFrame_.empty() &&
      !WriteScreenshot(host_, *options_.screenshotPath, shotWidth_, shotHeight_, lastFrame_, err_)) {
    status_ = 1;
  }
  if (options_.reportPath && !WriteReport(*options_.reportPath, out_, err_)) status_ = 1;
  // A replay played to its end offers its last run's path to play.
  if (replay_ && !watching_ && status_ == 0 && frame_ >= replay_->frames()) {
    err_ << "tilefall: play this path with --seed " << *options_.seed << " --path-run " << PathRandom::run() << "\n";
  }
  if (options_.recordPath && recorder_ && !WriteRecording(*options_.recordPath, recorder_->writer().Bytes(), err_)) {
    status_ = 1;
  }
  // The game is over: its file is free for the next one.
  PlayerPrefs::UseStore(std::make_unique<MemoryPrefs>(PlayerPrefs::Store().Values()));
  return status_;
}

}  // namespace tf::app
