// The cost of one frame of the whole game during a run, headless at 60 s
// and at 3600 s of play side by side (the second also tells how fast the
// whole hour ran against real time), and drawn in a 540x960 window at top
// speed (run it under Xvfb) with its draw calls; the start of a process,
// with the window's libraries and without; and the heap allocations
// per frame once the run is under way (counted by a replaced global
// operator new, in this program only). Every repetition plays the same
// game: each starts as a fresh process does.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "app/Bot.h"
#include "app/Operations.h"
#include "app/Recorder.h"
#include "backends/glfw/DesktopBackend.h"
#include "backends/headless/HeadlessBackend.h"
#include "content/Content.h"
#include "device/VibrationUtils.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/PlayerPrefs.h"
#include "engine/Random.h"
#include "engine/audio/Audio.h"
#include "foundation/GameData.h"
#include "foundation/StaticGameController.h"
#include "level/GameController.h"
#include "level/TileControllers.h"
#include "player/PlayerMovement.h"

namespace {
// Counted only inside the game's frames, not in the benchmark library's own work.
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};
}  // namespace

void* operator new(std::size_t size) {
  if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}

namespace {

constexpr double FRAME_TIME = 1.0 / 60.0;
// Frames timed per repetition: 50 s of play.
constexpr int MEASURED_FRAMES = 3000;

double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The game with the bot playing, as `tilefall --headless --autoplay` runs it.
struct Game {
  explicit Game(tf::PlatformBackend* window = nullptr) {
    tf::StaticGameController::ResetForNewProcess();
    tf::GameData::ResetForNewProcess();
    tf::VibrationUtils::ResetForNewProcess();
    tf::Random::ClearQueuedValues();
    tf::Random::InitState(7);
    tf::PlayerPrefs::UseStore(std::make_unique<tf::MemoryPrefs>());
    tf::AudioOutput::Use(std::make_shared<tf::NullAudioOutput>());
    engine = std::make_unique<tf::Engine>(window ? window : &backend, FRAME_TIME);
    tf::InstallContent();
    tf::app::RegisterGameOperations();
    tf::SceneManager::LoadScene(0);
  }
  void Frame() {
    counting = true;
    bot.BeforeFrame();
    engine->RunFrame();
    counting = false;
  }
  // Plays on until `seconds` of game time have passed since the start.
  void PlayTo(double seconds) {
    while (engine->Time().time < seconds - FRAME_TIME / 2) Frame();
  }
  float Speed() {
    auto* p = dynamic_cast<tf::PlayerMovement*>(tf::app::Operations::FirstActive("PlayerMovement"));
    return p ? p->currentSpeed() : 0;
  }
  double Deaths() {
    auto* g = dynamic_cast<tf::GameController*>(tf::app::Operations::FirstActive("GameController"));
    return g ? g->deaths() : -1;
  }
  double TilesInUse() {
    int n = 0;
    engine->ForEachActiveBehaviour(
        [&n](tf::Behaviour& b) { n += dynamic_cast<tf::DefaultTileController*>(&b) ? 1 : 0; });
    return n;
  }

  tf::HeadlessBackend backend{FRAME_TIME};
  std::unique_ptr<tf::Engine> engine;
  tf::app::Bot bot;
};

// Frames at a point of the run: `state.range(0)` seconds of play first (the
// bot turns and jumps; the speed reaches its top after about 100 s), with
// the session's recording (`state.range(1)` 1, as every session has) or
// without, side by side.
void BM_FrameAt(benchmark::State& state) {
  const double at = static_cast<double>(state.range(0));
  Game g;
  std::unique_ptr<tf::app::SessionRecorder> recorder;
  if (state.range(1)) {
    recorder = std::make_unique<tf::app::SessionRecorder>(tf::app::RecordingHeader{});
    g.engine->SetTap(recorder.get());
  }
  const double before = CpuSeconds();
  g.PlayTo(at);
  const double spent = CpuSeconds() - before;
  const long allocationsBefore = allocations.load();
  for (auto _ : state) g.Frame();
  state.counters["allocs_per_frame"] =
      static_cast<double>(allocations.load() - allocationsBefore) / static_cast<double>(state.iterations());
  // How many times faster than real time the run went up to this point.
  state.counters["x_real_time"] = at / spent;
  state.counters["speed"] = g.Speed();
  state.counters["tiles_in_use"] = g.TilesInUse();
  state.counters["deaths"] = g.Deaths();
  if (recorder) {
    state.counters["recording_bytes_per_minute"] =
        static_cast<double>(recorder->writer().Bytes().size()) / (g.engine->Time().time / 60.0);
  }
}
BENCHMARK(BM_FrameAt)
    ->ArgNames({"s", "recorded"})
    ->Args({60, 0})
    ->Args({60, 1})
    ->Args({3600, 0})
    ->Args({3600, 1})
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(MEASURED_FRAMES);

// The recording's own work in a frame, alone: the step rounded and written,
// the input looked at (a press every 30 frames, the pointer moving).
void BM_RecordedFrame(benchmark::State& state) {
  tf::app::SessionRecorder recorder(tf::app::RecordingHeader{});
  tf::InputState input;
  long frame = 0;
  const long allocationsBefore = allocations.load();
  for (auto _ : state) {
    if (++frame % 30 == 0) input.InjectMouseDown(0, {270, 480});
    input.InjectMousePosition({static_cast<float>(frame % 540), 480});
    benchmark::DoNotOptimize(recorder.FrameTime(0.0166 + static_cast<double>(frame % 7) * 1e-4));
    recorder.FrameInput(input);
    input.BeginFrame();
  }
  state.counters["allocs_per_frame"] =
      static_cast<double>(allocations.load() - allocationsBefore) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RecordedFrame)->Unit(benchmark::kNanosecond)->Iterations(100000);

// One window for the whole program: Xvfb resets itself when its last client
// leaves, and a window opened again while it does finds no display, which
// skipped a repetition (and the statistics of repetitions then abort).
tf::DesktopBackend* Window(std::string& error) {
  static std::unique_ptr<tf::DesktopBackend> window;
  static std::string openError;
  if (!window && openError.empty()) {
    window =
        tf::DesktopBackend::Open(540, 960, FRAME_TIME, TILEFALL_ASSETS_DIR "/fonts/Roboto-Bold.ttf", openError, false);
  }
  error = openError;
  return window.get();
}

// The frame at top speed in the window: the game's thread (the benchmark's
// CPU time), every thread of the process with llvmpipe's rasterisers
// (process_cpu_us), and then, over a second not timed, the pixels each
// pass covers (px_*, a frame's mean) and how many times over the frame's
// pixels are covered in all (overdraw).
void BM_DrawnFrameAtTopSpeed(benchmark::State& state) {
  std::string error;
  tf::DesktopBackend* window = Window(error);
  if (!window) {
    state.SkipWithError(error.c_str());
    return;
  }
  Game g(window);
  g.PlayTo(200);  // top speed
  double drawCalls = 0;
  const long allocationsBefore = allocations.load();
  const double processBefore = CpuSeconds();
  for (auto _ : state) {
    g.Frame();
    counting = true;
    window->Present();
    counting = false;
    drawCalls += window->stats().drawCalls;
  }
  const auto frames = static_cast<double>(state.iterations());
  state.counters["process_cpu_us"] = (CpuSeconds() - processBefore) * 1e6 / frames;
  state.counters["allocs_per_frame"] = static_cast<double>(allocations.load() - allocationsBefore) / frames;
  constexpr int kCounted = 60;
  tf::FillCount fill;
  window->CountFill(true);
  for (int i = 0; i < kCounted; ++i) {
    g.Frame();
    window->Present();
    for (size_t p = 0; p < tf::kFillParts; ++p) fill.pixels[p] += window->stats().fill.pixels[p] / kCounted;
  }
  window->CountFill(false);
  for (size_t p = 0; p < tf::kFillParts; ++p) {
    state.counters[std::string("px_") + tf::FillPartName(static_cast<tf::FillPart>(p))] = fill.pixels[p];
  }
  state.counters["overdraw"] = fill.Total() / (540.0 * 960.0);
  state.counters["draw_calls"] = drawCalls / frames;
  state.counters["instances"] = window->stats().instances;
  state.counters["speed"] = g.Speed();
}
BENCHMARK(BM_DrawnFrameAtTopSpeed)->Unit(benchmark::kMicrosecond)->Iterations(MEASURED_FRAMES);

// A start as a user's: the process `--headless --frames 1` on a fresh
// preference file, from its spawn to its exit (the aim: under 5 ms), for
// the windowed build (`headless:0`, which loads GL, GLFW and OpenAL) and
// the headless-only one (`headless:1`) side by side.
void BM_StartUp(benchmark::State& state) {
  const char* bin = state.range(0) ? TILEFALL_HEADLESS_BIN : TILEFALL_BIN;
  char dir[] = "/tmp/tilefall-start-XXXXXX";
  if (!mkdtemp(dir)) {
    state.SkipWithError("no scratch folder");
    return;
  }
  const std::string prefs = std::string(dir) + "/prefs.json";
  const std::string lock = prefs + ".lock";
  std::vector<std::string> args{bin, "--headless", "--frames", "1", "--prefs", prefs};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
  for (auto _ : state) {
    std::remove(prefs.c_str());
    std::remove(lock.c_str());
    const auto begin = std::chrono::steady_clock::now();
    pid_t pid = 0;
    int status = 0;
    if (posix_spawn(&pid, bin, &quiet, nullptr, argv.data(), environ) != 0 || waitpid(pid, &status, 0) != pid ||
        !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("the game did not start and end cleanly");
      break;
    }
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count());
  }
  posix_spawn_file_actions_destroy(&quiet);
  std::remove(prefs.c_str());
  std::remove(lock.c_str());
  rmdir(dir);
}
BENCHMARK(BM_StartUp)
    ->ArgName("headless")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(40);

}  // namespace

BENCHMARK_MAIN();
