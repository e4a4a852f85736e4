// A run allocates nothing: from the run's first frame (the cube leaves its
// waiting state) to its death, no frame calls operator new. The bot plays
// the run for the given seconds of game time (the speed tops out after about
// 100 s), then lets go and the cube falls off the path; the profile holds a
// saved record, as after a first game. The count is of this
// program's replaced operator new, so it is the same on every machine.
//   tilefall_run_allocations [SECONDS] [SEED]
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>

#include "app/Bot.h"
#include "app/Operations.h"
#include "backends/headless/HeadlessBackend.h"
#include "content/Content.h"
#include "device/VibrationUtils.h"
#include "engine/Engine.h"
#include "engine/PlayerPrefs.h"
#include "engine/Random.h"
#include "engine/audio/Audio.h"
#include "foundation/GameData.h"
#include "foundation/StaticGameController.h"
#include "player/PlayerMovement.h"

namespace {
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};

void* Allocate(std::size_t size) {
  if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) {
  return Allocate(size);
}
void* operator new[](std::size_t size) {
  return Allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return Allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return Allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : 60;
  const int seed = argc > 2 ? std::atoi(argv[2]) : 7;
  constexpr double FRAME = 1.0 / 60.0;
  tf::StaticGameController::ResetForNewProcess();
  tf::GameData::ResetForNewProcess();
  tf::VibrationUtils::ResetForNewProcess();
  tf::Random::ClearQueuedValues();
  tf::Random::InitState(seed);
  // A player who has played before: the progress record is stored already
  // (a profile's very first save makes its key, once in its life).
  tf::PlayerPrefs::UseStore(std::make_unique<tf::MemoryPrefs>(tf::PrefMap{
      {tf::GameData::KEY, std::string(R"({"skinIndex":0,"maxScore":0,"lifeAmount":0,"jewelsAmount":[0,0]})")},
      {tf::GameData::INITIALIZED_KEY, 1}}));
  tf::AudioOutput::Use(std::make_shared<tf::NullAudioOutput>());
  tf::HeadlessBackend backend(FRAME);
  tf::Engine engine(&backend, FRAME);
  tf::InstallContent();
  tf::app::RegisterGameOperations();
  tf::SceneManager::LoadScene(0);
  tf::app::Bot bot;

  auto state = [] {
    auto* p = dynamic_cast<tf::PlayerMovement*>(tf::app::Operations::FirstActive("PlayerMovement"));
    return p ? p->playerState() : tf::PlayerState::Waiting;
  };
  // Up to the run's first frame: the loading screen, the menu, the bot's tap.
  long frames = 0;
  while (state() == tf::PlayerState::Waiting && frames < 60 * 60) {
    bot.BeforeFrame();
    engine.RunFrame();
    ++frames;
  }
  if (state() == tf::PlayerState::Waiting) {
    std::fprintf(stderr, "the run never began\n");
    return 2;
  }
  const double start = engine.Time().time;
  long runFrames = 0, framesWithNew = 0, worstFrame = 0, worstCount = 0;
  auto frame = [&](bool playing) {
    const long before = allocations.load();
    counting = true;
    if (playing) bot.BeforeFrame();
    engine.RunFrame();
    counting = false;
    const long n = allocations.load() - before;
    ++runFrames;
    if (n > 0) {
      ++framesWithNew;
      if (n > worstCount) {
        worstCount = n;
        worstFrame = runFrames;
      }
    }
  };
  while (engine.Time().time - start < seconds && state() != tf::PlayerState::Dead) frame(true);
  const bool diedWhilePlayed = state() == tf::PlayerState::Dead;
  // Let go: the cube runs off the path within a few seconds.
  for (int i = 0; i < 60 * 30 && state() != tf::PlayerState::Dead; ++i) frame(false);
  if (state() != tf::PlayerState::Dead) {
    std::fprintf(stderr, "the cube did not die within 30 s of the bot letting go\n");
    return 2;
  }
  std::printf("%ld frames from the run's first to its death (%.0f s played%s): %ld allocations in %ld frames",
              runFrames, seconds, diedWhilePlayed ? ", the bot died" : "", allocations.load(), framesWithNew);
  if (framesWithNew > 0) std::printf("; the most (%ld) in the run's frame %ld", worstCount, worstFrame);
  std::printf("\n");
  return allocations.load() == 0 ? 0 : 1;
}
