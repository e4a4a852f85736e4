// The cost of one frame of the whole game, headless, during a run at top
// speed, and the heap allocations per frame once the run is under way
// (counted by a replaced global operator new, in this program only).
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
  Game() : backend(1.0 / 60.0), engine(&backend, 1.0 / 60.0) {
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
BENCHMARK(BM_FrameAtTopSpeed)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
