// tilefall in a web page: the page's script passes the URL's parameters as
// the command line (?seed=N&dt=S&date=... give the fixed-step mode with a
// seed and a clock), and the browser's animation frame runs the same
// session step as the desktop and headless hosts. The page's automation
// (window.tilefall.command, .state and .advance) reaches the functions
// below, which the build exports. ?replay= or #replay= (a shared link, or a
// dropped file) plays a recording, carried as link text, instead of a game;
// tilefall_recording hands the page the session's recording to share. The
// best run is kept in the page's storage; WATCH in the menu plays it in the
// page, and the menu comes again at its end.
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Options.h"
#include "app/Recorder.h"
#include "app/Recording.h"
#include "app/Runner.h"
#include "app/Script.h"
#include "app/Session.h"
#include "app/State.h"
#include "backends/openal/OpenAlOutput.h"
#include "backends/web/WebBackend.h"
#include "backends/web/WebPage.h"
#include "backends/web/WebPrefs.h"
#include "backends/web/WebVibrator.h"
#include "content/Tuning.h"
#include "engine/Application.h"
#include "engine/Random.h"
#include "engine/TextOut.h"
#include "foundation/BestRun.h"
#include "foundation/GameData.h"
#include "foundation/InterfaceEvents.h"
#include "foundation/SoundsAssets.h"
#include "foundation/Texts.h"

namespace {

using tf::app::Session;

std::unique_ptr<tf::WebBackend> page;
std::unique_ptr<Session> session;
std::optional<tf::app::Recording> replay;   // the recording the page plays, if any
std::optional<tf::app::Recording> watched;  // the best run, watched from the menu
bool over = false;                          // the session has ended
tf::StringOut printed;                      // what the automation's commands print
std::string reply;                          // the last text handed to the page
bool held = false;                          // frames run only when the page's automation asks
tf::app::Options startOptions;
std::shared_ptr<tf::OpenAlOutput> sound;  // its device opened at the page's first gesture

// What the player is told of a replay the page cannot play.
tf::TextId ReplayRefusal(tf::app::RecordingFault fault) {
  switch (fault) {
    case tf::app::RecordingFault::NotOfThisGame: return tf::TextId::ReplayNotOfThisGame;
    case tf::app::RecordingFault::OfAnotherVersion: return tf::TextId::ReplayOfAnotherVersion;
    case tf::app::RecordingFault::None:
    case tf::app::RecordingFault::Damaged: break;
  }
  return tf::TextId::ReplayDamaged;
}

// The page shows its texts in the language the player reads in the game:
// the one chosen at the start and every one chosen after.
void TellPageTheLanguage() {
  tf::InterfaceEvents::LanguageChangeEvent.AddListener(
      [](tf::Language l) { tf::web::SetPageLanguage(l == tf::Language::PT ? "pt" : "en"); });
}

// The game stops before or after its first picture: the page's loading
// screen goes, and its notice line says why.
void StopWithNotice(tf::TextId notice) {
  tf::web::EndPageLoading();
  tf::web::ShowNotice(tf::TextKey(notice));
}

// What went wrong goes to the console, for whoever looks into it; the
// player reads what to do about it.
void Fail(const std::exception& e) {
  tf::ErrorOut() << "tilefall: error: " << e.what() << "\n";
  StopWithNotice(tf::TextId::GameStopped);
}

void NewSession(bool watch);

bool StepOnce() {
  if (!session) return false;
  try {
    if (session->Step()) return true;
    session->Finish();
    // WATCH in the menu: the best run in place of the game; at its end, the game again.
    if (!replay && (session->WatchRequested() || watched)) {
      NewSession(session->WatchRequested());
      return session != nullptr;
    }
    over = true;
  } catch (const std::exception& e) {
    Fail(e);
  }
  tf::web::CancelMainLoop();
  return false;
}

// The music's loops are made a piece at a time at the animation frames, the
// game's first: it plays from the loading screen's first frames, so the
// game waits for it under the page's own loading bar (the time waited does
// not count for the game). The hardcore loop is made in what the game's
// step leaves of a small share of later frames (nothing in the first ones,
// which build the scenes), long before a run can reach hardcore mode (and
// at once if a device asked for it sooner).
constexpr double kGameLoopMsAFrame = 8;
constexpr double kHardcoreLoopMsAFrame = 4;
bool musicFailed = false;  // a loop could not be made: the game plays on without music

// Makes pieces of the game's loop, then of the hardcore one when `hardcoreToo`,
// for at most `ms`; true once the game's loop is made.
bool MakeMusic(double ms, bool hardcoreToo) {
  if (musicFailed) return true;
  const double until = tf::web::NowMs() + ms;
  try {
    for (const tf::Music music : {tf::Music::Game, tf::Music::Hardcore}) {
      if (music == tf::Music::Hardcore && !hardcoreToo) break;
      for (const auto& entry : tf::SoundsAssets::I().musicAudioClips) {
        if (entry->music != music || !entry->audioClip) continue;
        while (!entry->audioClip->MakePiece()) {
          if (tf::web::NowMs() >= until) return music != tf::Music::Game;
        }
      }
    }
  } catch (const std::exception& e) {
    musicFailed = true;
    Fail(e);
  }
  return true;
}

void Frame() {
  if (!session) return;
  if (!MakeMusic(kGameLoopMsAFrame, false) && !held) {
    page->ForgetTime();
    return;
  }
  const double start = tf::web::NowMs();
  if (!held) StepOnce();
  const double left = kHardcoreLoopMsAFrame - (tf::web::NowMs() - start);
  if (session && left > 0) MakeMusic(left, true);
}

void StartSession();

void StartRendererStep() {
  switch (page->StartRenderer()) {
    case tf::GlRenderer::StartStep::Going: tf::web::RunLater(StartRendererStep); return;
    case tf::GlRenderer::StartStep::Failed:
      tf::ErrorOut() << "tilefall: the renderer could not start\n";
      StopWithNotice(tf::TextId::RendererFailed);
      return;
    case tf::GlRenderer::StartStep::Done:
      // The sound's device waits for the page's first gesture: the browser
      // would not let it start before, and making it is a long task.
      sound = tf::OpenAlOutput::Unopened();
      tf::web::OnFirstGesture([] { sound->OpenDevice(); });
      tf::web::RunLater(StartSession);
      return;
  }
}

}  // namespace

extern "C" {

// Runs one command of the automation language; returns what it printed, or
// its error ("script:1: ...").
const char* tilefall_command(const char* line) {
  reply.clear();
  if (!session) return reply.c_str();
  tf::app::ScriptParse parsed = tf::app::ParseScript(line);
  if (parsed.error) {
    reply = *parsed.error;
    return reply.c_str();
  }
  try {
    session->Script().Append(std::move(parsed.commands));
    session->Script().RunDueCommands();
  } catch (const tf::app::ScriptStop& stop) {
    reply = stop.message;
    return reply.c_str();
  }
  reply = printed.Take();
  return reply.c_str();
}

const char* tilefall_state() {
  reply = session ? tf::app::StateJson() : "";
  return reply.c_str();
}

// The session's recording so far as link text (the best run while it is
// watched, "" while another replay plays).
const char* tilefall_recording() {
  if (watched) {
    reply = tf::StoredBestRun();  // the best run being watched
  } else {
    reply = session && session->Recorder() ? tf::app::ToLinkText(session->Recorder()->writer().Bytes()) : "";
  }
  return reply.c_str();
}

// What the page offers around a replay: {"replay":false} for a game, else
// the recording's seed and the number of its last run's path (the path it
// ends on), whether it is over, and the score it ended with (the score to beat).
const char* tilefall_replay() {
  if (!replay || !session || watched) {
    reply = "{\"replay\":false}";
    return reply.c_str();
  }
  const std::string state = tf::app::StateJson();
  const auto at = state.find("\"score\":");
  const std::string score = at == std::string::npos ? "0" : state.substr(at + 8, state.find(',', at) - at - 8);
  reply = "{\"replay\":true,\"over\":" + std::string(over ? "true" : "false") + ",\"seed\":\"" +
          std::to_string(replay->header.seed) + "\",\"pathRun\":" + std::to_string(tf::PathRandom::run()) +
          ",\"score\":" + score + "}";
  return reply.c_str();
}

// Runs n frames at once (the page's automation, with ?hold=1); returns how many ran.
int tilefall_advance(int frames) {
  int ran = 0;
  page->SetDrawing(false);  // only the last frame is drawn
  while (ran < frames - 1 && StepOnce()) ++ran;
  page->SetDrawing(true);
  if (ran < frames && StepOnce()) ++ran;
  return ran;
}

}  // extern "C"

int main(int argc, char** argv) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) == "--hold") {
      held = true;
      continue;
    }
    args.emplace_back(argv[i]);
  }
  tf::app::ParseResult parsed = tf::app::ParseOptions(args);
  if (!parsed.options) {
    tf::ErrorOut() << "tilefall: " << parsed.error << "\n";
    return 2;
  }
  tf::app::Options options = *parsed.options;
  std::string error;
  if (options.replayPath) {
    // In the page the recording comes as link text, not as a file.
    const std::optional<std::string> bytes = tf::app::FromLinkText(*options.replayPath);
    tf::app::RecordingRead read;
    if (!bytes) read = {std::nullopt, "the link does not carry a recording", tf::app::RecordingFault::NotOfThisGame};
    if (bytes) read = tf::app::ReadRecording(*bytes);
    if (!read.recording) {
      tf::ErrorOut() << "tilefall: cannot play the replay: " << read.error << "\n";
      StopWithNotice(ReplayRefusal(read.fault));
      return 2;
    }
    replay = std::move(read.recording);
  }
  page = tf::WebBackend::Open(options.dt, tf::web::PageFont(), tf::tuning::DISTANCE_TO_SWIPE, error);
  if (!page) {
    tf::ErrorOut() << "tilefall: " << error << "\n";
    StopWithNotice(tf::TextId::NoWebGl);
    return 1;
  }
  startOptions = options;
  tf::PageVibrator::Use(std::make_shared<tf::WebVibrator>());
  // The start in short tasks (the page, the renderer's steps, the game),
  // none of which holds the phone for long: the loading bar shows between them.
  tf::web::RunLater(StartRendererStep);
  return 0;
}

namespace {
// A game (or the page's replay), or with `watch` the stored best run.
void NewSession(bool watch) {
  session.reset();
  watched.reset();
  if (watch) {
    const std::optional<std::string> bytes = tf::app::FromLinkText(tf::StoredBestRun());
    tf::app::RecordingRead read;
    if (bytes) read = tf::app::ReadRecording(*bytes);
    if (read.recording) {
      watched = std::move(read.recording);
    } else {
      tf::ErrorOut() << "tilefall: cannot play the stored best run: " << read.error << "\n";
    }
  }
  const tf::app::Recording* playing = watched ? &*watched : replay ? &*replay : nullptr;
  tf::app::HostServices host;
  host.deviceLocale = tf::web::DeviceLocale();
  host.touchScreen = tf::web::CoarsePointer();
  host.backend = page.get();
  host.sound = sound;
  host.urlOpener = std::make_shared<tf::web::WebUrlOpener>();
  // A replay plays on the recorded preferences and keeps nothing.
  if (playing) {
    host.prefs = std::make_unique<tf::MemoryPrefs>(playing->header.prefs);
  } else {
    host.prefs = std::make_unique<tf::WebPrefs>();
  }
  tf::app::Options options = startOptions;
  if (watched) {
    options = {};
    options.dt = startOptions.dt;
  }
  try {
    session = std::make_unique<Session>(options, std::vector<tf::app::Command>{}, std::move(host), printed,
                                        tf::ErrorOut(), playing);
  } catch (const std::exception& e) {
    session.reset();
    Fail(e);
    return;
  }
  TellPageTheLanguage();
  if (watched) session->WatchReplay(tf::app::kFramesAfterWatchedRun);
  if (!playing) {
    // The best run in the page's storage, bounded as the file is; a full
    // storage keeps nothing and the game goes on.
    tf::BestRun::Kept(!tf::StoredBestRun().empty());
    session->KeepBestRunsWith([](const std::string& bytes) { return tf::StoreBestRun(tf::app::ToLinkText(bytes)); });
  }
}

void StartSession() {
  NewSession(false);
  if (!session) return;
  // A page hidden, left or frozen may be closed without running again: the
  // record is stored at once (every other change already is).
  tf::web::OnPageAway([] {
    if (session && !replay) tf::GameData::SaveValues();
  });
  // Leaving the page is the application's quit: the progress is saved. The
  // game itself stays as it was, for a page the browser brings back.
  tf::web::OnPageHide([] {
    if (session) tf::Application::NotifyQuit();
  });
  // The browser's animation frame paces the game and the making of the
  // music (Frame); nothing blocks in the page.
  tf::web::RunMainLoop(Frame);
}
}  // namespace
