// The backend a new system's starts from: as it stands it plays the real
// game frame for frame as the headless backend does (the hooks it leaves
// empty are the ones a device fills in), and its measured time follows the
// pause rule from its first frame.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/Bot.h"
#include "app/Operations.h"
#include "app/ProcessState.h"
#include "app/State.h"
#include "backends/headless/HeadlessBackend.h"
#include "backends/template/TemplateBackend.h"
#include "content/Content.h"
#include "engine/Engine.h"
#include "engine/PlayerPrefs.h"
#include "engine/Random.h"
#include "engine/Scene.h"

namespace tf::test {
namespace {

// The state after a minute of the bot's play on `backend`.
std::string PlayAMinute(PlatformBackend& backend) {
  ProcessState::Reset();
  Random::InitState(5);
  std::string state;
  {
    Engine engine(&backend, 1.0 / 60.0);
    InstallContent();
    app::RegisterGameOperations();
    SceneManager::LoadScene(0);
    app::Bot bot;
    for (int i = 0; i < 3600; ++i) {
      bot.BeforeFrame();
      engine.RunFrame();
    }
    state = app::StateJson();
  }
  ProcessState::Reset();
  return state;
}

TEST(TemplateBackend, PlaysTheGameAsTheHeadlessBackendDoes) {
  HeadlessBackend headless(1.0 / 60.0);
  TemplateBackend copy(1.0 / 60.0);
  const std::string expected = PlayAMinute(headless);
  EXPECT_NE(expected.find("\"frame\":3600"), std::string::npos) << expected;
  EXPECT_EQ(PlayAMinute(copy), expected);
}

TEST(TemplateBackend, MeasuredTimeStartsAtNoneAndStandsStillWhilePaused) {
  TemplateBackend backend;
  EXPECT_EQ(backend.NextDeltaTime(), 0);  // no frame before the first to measure from
  backend.RequestPause();
  EXPECT_EQ(backend.TakePauseChange(), 1);
  EXPECT_EQ(backend.NextDeltaTime(), 0);
  backend.SetAway(true);
  EXPECT_EQ(backend.NextDeltaTime(), 0);
  EXPECT_EQ(backend.TakePauseChange(), 0);
}

}  // namespace
}  // namespace tf::test
