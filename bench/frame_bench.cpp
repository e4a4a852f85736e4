// The cost of one frame of the whole game during a run at top speed,
// headless and drawn in a 540x960 window (run it under Xvfb), the draw
// calls of a drawn frame, and the heap allocations per frame once the run
// is under way (counted by a replaced global operator new, in this program
// only).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

#include "app/Bot.h"
#include "app/Operations.h"
#include "content/Content.h"
#include "platform/Engine.h"
#include "platform/PlayerPrefs.h"
#include "platform/Random.h"
#include "platform/desktop/DesktopBackend.h"
#include "platform/headless/HeadlessBackend.h"
#include "player/PlayerMovement.h"

namespace {
std::atomic<long> allocations{0};
}  // namespace

void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

struct Game {
  explicit Game(tf::PlatformBackend* window = nullptr)
      : backend(1.0 / 60.0), engine(window ? window : &backend, 1.0 / 60.0) {
    tf::PlayerPrefs::UseStore(std::make_unique<tf::MemoryPrefs>());
    tf::Random::InitState(7);
    tf::InstallContent();
    tf::app::RegisterGameOperations();
    tf::SceneManager::LoadScene(0);
  }
  void Frame() {
    bot.BeforeFrame();
    engine.RunFrame();
  }
  float Speed() {
    auto* p = dynamic_cast<tf::PlayerMovement*>(tf::app::Operations::FirstActive("PlayerMovement"));
    return p ? p->currentSpeed() : 0;
  }
  tf::HeadlessBackend backend;
  tf::Engine engine;
  tf::app::Bot bot;
};

// Plays until the cube slides at its top speed.
void ReachTopSpeed(Game& g) {
  for (int i = 0; i < 60 * 400 && g.Speed() < 20; ++i) g.Frame();
  for (int i = 0; i < 600; ++i) g.Frame();
}

void BM_FrameAtTopSpeed(benchmark::State& state) {
  Game g;
  ReachTopSpeed(g);
  long frames = 0;
  const long before = allocations.load();
  for (auto _ : state) {
    g.Frame();
    ++frames;
  }
  state.counters["allocs_per_frame"] = static_cast<double>(allocations.load() - before) / static_cast<double>(frames);
  state.counters["speed"] = g.Speed();
}
// A fixed number of frames (50 s of play at top speed): the path grows as
// the run goes on, so longer measurements would see a longer path.
BENCHMARK(BM_FrameAtTopSpeed)->Unit(benchmark::kMicrosecond)->Iterations(3000);

void BM_DrawnFrameAtTopSpeed(benchmark::State& state) {
  std::string error;
  auto window = tf::DesktopBackend::Open(540, 960, 1.0 / 60.0, TILEFALL_ASSETS_DIR "/fonts/Roboto-Bold.ttf", error, false);
  if (!window) {
    state.SkipWithError(error.c_str());
    return;
  }
  Game g(window.get());
  ReachTopSpeed(g);
  long frames = 0;
  double drawCalls = 0;
  const long before = allocations.load();
  for (auto _ : state) {
    g.Frame();
    window->Present();
    drawCalls += window->stats().drawCalls;
    ++frames;
  }
  state.counters["allocs_per_frame"] = static_cast<double>(allocations.load() - before) / static_cast<double>(frames);
  state.counters["draw_calls"] = drawCalls / static_cast<double>(frames);
  state.counters["instances"] = window->stats().instances;
}
BENCHMARK(BM_DrawnFrameAtTopSpeed)->Unit(benchmark::kMicrosecond)->Iterations(3000);

}  // namespace

BENCHMARK_MAIN();
