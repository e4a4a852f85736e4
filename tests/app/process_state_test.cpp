// What one game leaves in the process, and the one reset that every game
// in a process (the runner, the test fixtures) starts from.
#include <gmock/gmock.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/ProcessState.h"
#include "app/Runner.h"
#include "device/VibrationUtils.h"
#include "engine/Application.h"
#include "engine/JavaBridge.h"
#include "engine/LocalClock.h"
#include "engine/PlayerPrefs.h"
#include "engine/Screen.h"
#include "foundation/Channels.h"
#include "foundation/GameData.h"
#include "foundation/StaticGameController.h"
#include "interface/FrontUIController.h"
#include "interface/Settings.h"
#include "interface/SoundSettingsPanel.h"
#include "progress/GemsController.h"

namespace tf::test {
namespace {

namespace fs = std::filesystem;

class ProcessStateAfterAGame : public ::testing::Test {
 protected:
  ProcessStateAfterAGame() : dir(fs::temp_directory_path() / ("tilefall-process-" + std::to_string(::getpid()))) {
    fs::create_directories(dir);
  }
  ~ProcessStateAfterAGame() override {
    ProcessState::Reset();
    fs::remove_all(dir);
  }
  fs::path dir;
};

TEST_F(ProcessStateAfterAGame, ResetLeavesNothingOfTheGameBehind) {
  // A game on the touch build, at a set date, played by the bot for a while.
  const fs::path script = dir / "script.txt";
  std::ofstream(script) << "platform Android\n";
  tf::StringOut out, err;
  ASSERT_EQ(
      app::RunTilefall({"--headless", "--seed", "3", "--autoplay", "--seconds", "40", "--size", "1080x1920", "--date",
                        "2001-01-01T12:00:00", "--prefs", (dir / "prefs.json").string(), "--script", script.string()},
                       out, err),
      0)
      << err.str();
  ASSERT_GT(FrontUIController::CurrentScore(), 0);
  ASSERT_FALSE(StaticGameController::FirstCycle());
  ASSERT_EQ(GemsController::CurrentGemsList().size(), 2u);
  ASSERT_TRUE(SoundSettingsPanel::GetMusicAudioMixer());
  ASSERT_TRUE(PlayerPrefs::HasKey("GameData"));
  ASSERT_EQ(Application::platform(), RuntimePlatform::Android);
  ASSERT_EQ(Screen::width(), 1080);
  // What a device's backend and the Android side set.
  Screen::SetSafeArea({0, 0, 1080, 1800});
  Screen::SetDpi(420);
  Application::Quit();

  ProcessState::Reset();
  EXPECT_EQ(FrontUIController::CurrentScore(), 0);
  EXPECT_TRUE(StaticGameController::FirstCycle());
  EXPECT_TRUE(StaticGameController::CanContinue());
  EXPECT_FALSE(StaticGameController::RestartContinue());
  EXPECT_TRUE(GemsController::CurrentGemsList().empty());
  EXPECT_FALSE(SoundSettingsPanel::GetMusicAudioMixer());
  EXPECT_FALSE(SoundSettingsPanel::GetSfxAudioMixer());
  EXPECT_TRUE(CanvasHelper::Helpers().empty());
  EXPECT_FALSE(PlayerPrefs::HasKey("GameData"));             // preferences in memory, empty
  EXPECT_EQ(GameData::GetSerializedInstance().maxScore, 0);  // the record is read again, from there
  EXPECT_EQ(VibrationUtils::GetApiLevel(), 1);
  EXPECT_EQ(Application::platform(), Application::BuildPlatform());
  EXPECT_FALSE(Application::quitRequested());
  EXPECT_EQ(JavaBridge::Current(), nullptr);
  EXPECT_EQ(Screen::width(), 540);
  EXPECT_EQ(Screen::height(), 960);
  EXPECT_EQ(Screen::safeArea().height, 960);
  EXPECT_EQ(Screen::dpi(), 96);
  EXPECT_GT(LocalClock::Now(), *LocalClock::Parse("2002-01-01T00:00:00"));  // the system's clock, not 2001's
  for (const auto& [channel, listeners] : ChannelListenerCounts()) EXPECT_EQ(listeners, 0u) << channel;
}

TEST(ProcessState, IsResetBetweenGamesOnly) {
  Engine running;
  EXPECT_THROW(ProcessState::Reset(), std::logic_error);
}

}  // namespace
}  // namespace tf::test
