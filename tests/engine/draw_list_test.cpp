// The frame as the renderer draws it, read headless from its draw list:
// what a run shows (the cube, the tiles, the score, the jewels' icons in
// their own colours, the cube's shadow), where the game area stands in
// windows of every shape (the same place the clicks are taken in), the
// gem's burst that sparkles and is gone after its lifetime, and the
// falling tile's trails that fade out behind it.
#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/Screen.h"
#include "engine/render/Coverage.h"
#include "engine/render/DrawList.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderers.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayout.h"
#include "foundation/BestRun.h"
#include "level/PickUps.h"
#include "support/GameTest.h"

namespace tf::test {
namespace {

using ::testing::Contains;

class DrawListTest : public GameTest {
 protected:
  const DrawList& Frame(int width = 540, int height = 960) {
    list.Build(Engine::Current(), width, height);
    return list;
  }
  // The front items made for the object named `name`.
  std::vector<const UiItem*> ItemsOf(const char* name) {
    std::vector<const UiItem*> items;
    for (const UiItem& item : list.front) {
      if (item.source && item.source->name == name) items.push_back(&item);
    }
    return items;
  }
  DrawList list;
};

TEST_F(DrawListTest, ARunsFrameHoldsTheCubeTheTilesTheScoreAndTheShadow) {
  for (int i = 0; i < 16; ++i) Random::QueueValues({0.5f, 0.9f, 0.9f});  // straight on: the run is still on at 2 s
  StartRun();
  Seconds(2);
  const DrawList& f = Frame();
  ASSERT_TRUE(f.hasCamera);
  // Every resting or moving path tile is one instance of the tile mesh, in
  // one opaque batch.
  const MeshBatch* tiles = f.Batch("tile", false);
  ASSERT_NE(tiles, nullptr);
  EXPECT_GE(static_cast<int>(tiles->instances.size()), 10);
  // The cube: the skin's mesh stands where the player is.
  const Vector3 cube = Player().transform().position();
  bool cubeDrawn = false;
  for (const MeshBatch& b : f.batches) {
    if (b.name.rfind("skin_", 0) != 0) continue;
    for (const MeshInstance& i : b.instances) cubeDrawn = cubeDrawn || glm::distance(Vector3(i.model[3]), cube) < 1.5f;
  }
  EXPECT_TRUE(cubeDrawn);
  // The shadow under it: see-through, in the look its sprite was given.
  const MeshBatch* shadow = f.Batch("shadow", true);
  ASSERT_NE(shadow, nullptr);
  EXPECT_GT(shadow->instances.front().tint.a, 0.1f);
  EXPECT_LT(shadow->instances.front().tint.a, 0.6f);
  // The score and the two jewel counters are text runs in front of the scene.
  EXPECT_THAT(f.FrontTexts(), Contains(std::to_string(FrontUIController::CurrentScore())));
  ASSERT_EQ(ItemsOf("Score").size(), 1u);
  EXPECT_EQ(ItemsOf("Score")[0]->kind, UiKind::Text);
  EXPECT_GT(ItemsOf("Score")[0]->outline.a, 0.5f);  // a dark rim, so that it reads over pale tiles
  EXPECT_GT(ItemsOf("Score")[0]->outlineWidth, 1.0f);
  EXPECT_EQ(ItemsOf("Diamonds").size(), 1u);
  // The jewels' icons are cut gems in their own colours (the image is white).
  const std::vector<const UiItem*> diamond = ItemsOf("DiamondIcon"), ruby = ItemsOf("RubyIcon");
  ASSERT_EQ(diamond.size(), 1u);
  ASSERT_EQ(ruby.size(), 1u);
  EXPECT_EQ(diamond[0]->kind, UiKind::Gem);
  EXPECT_EQ(ruby[0]->kind, UiKind::Gem);
  EXPECT_GT(diamond[0]->color.b, diamond[0]->color.r);
  EXPECT_GT(ruby[0]->color.r, ruby[0]->color.b);
}

// Screens of every shape: the scene and the background fill the whole
// screen, the interface stands in the safe area at the scale that keeps its
// 1080x1920 reference inside it, and the button drawn at a place takes a
// click there (WATCH among them, with a best run kept).
TEST_F(DrawListTest, TheGameFillsEveryScreenAndClicksAreTakenWhereDrawn) {
  BestRun::Kept(true);
  Seconds(3.2);  // the menu
  struct Case {
    int width, height;
    Rect safe;  // in Screen's pixels, y up
    Rect area;
    float scale;
  };
  const Case cases[] = {
      {540, 960, {0, 0, 540, 960}, {0, 0, 540, 960}, 0.5f},
      {1280, 720, {0, 0, 1280, 720}, {0, 0, 1280, 720}, 0.375f},
      {390, 844, {0, 34, 390, 763}, {0, 34, 390, 763}, 390 / 1080.0f},  // a notch above, a bar below
      {600, 1400, {0, 0, 600, 1400}, {0, 0, 600, 1400}, 600 / 1080.0f},
      {360, 800, {0, 0, 360, 800}, {0, 0, 360, 800}, 360 / 1080.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    Screen::SetSize(c.width, c.height);
    Screen::SetSafeArea(c.safe);
    const DrawList& f = Frame(c.width, c.height);
    EXPECT_EQ(f.viewport, (Rect{0, 0, static_cast<float>(c.width), static_cast<float>(c.height)}));
    EXPECT_EQ(f.area, c.area);
    EXPECT_FLOAT_EQ(f.scale, c.scale);
    // The background's gradient covers the screen whatever its shape, and
    // the plain gradient under it is left out (nothing of it would show).
    for (const UiItem& item : f.behind) EXPECT_TRUE(item.source && item.source->name == "Gradient");
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;  // what its strips span
    for (const UiItem& item : f.behind) {
      if (!item.source || item.source->name != "Gradient") continue;
      x0 = std::min(x0, item.centre.x - item.size.x / 2);
      x1 = std::max(x1, item.centre.x + item.size.x / 2);
      y0 = std::min(y0, item.centre.y - item.size.y / 2);
      y1 = std::max(y1, item.centre.y + item.size.y / 2);
    }
    EXPECT_LE(x0, 1.0f);
    EXPECT_LE(y0, 1.0f);
    EXPECT_GE(x1, static_cast<float>(c.width) - 1);
    EXPECT_GE(y1, static_cast<float>(c.height) - 1);
    // Every button and text of the menu inside the safe area.
    for (const UiItem& item : f.front) {
      if (!item.source || (!item.source->GetComponent<Button>() && item.kind != UiKind::Text)) continue;
      SCOPED_TRACE(item.source->name);
      // Readable on the smallest phone: no text under 12 pixels (CSS pixels on the page).
      if (item.kind == UiKind::Text) {
        EXPECT_GE(item.px, 12.0f);
      }
      EXPECT_GE(item.centre.x - item.size.x / 2, c.area.x - 1);
      EXPECT_LE(item.centre.x + item.size.x / 2, c.area.x + c.area.width + 1);
      EXPECT_GE(item.centre.y, c.area.y);
      EXPECT_LE(item.centre.y, c.area.y + c.area.height);
    }
    const std::vector<const UiItem*> watch = ItemsOf("WatchBest");
    ASSERT_EQ(watch.size(), 1u);
    EXPECT_GE(watch[0]->px, 12.0f);
    EXPECT_TRUE(DeliverClick(Engine::Current(), watch[0]->centre, c.width, c.height));
    EXPECT_TRUE(BestRun::WatchRequested());
    BestRun::ResetForNewProcess();
    BestRun::Kept(true);
  }
  Screen::UseWholeScreenAsSafeArea();
  Screen::SetSize(1280, 720);
  // The settings button, clicked where a wide window draws it, opens the settings.
  const DrawList& f = Frame(1280, 720);
  const UiItem* settings = nullptr;
  for (const UiItem& item : f.front) {
    if (item.source && item.source->name == "Settings" && item.source->GetComponent<Button>()) settings = &item;
  }
  ASSERT_NE(settings, nullptr);
  EXPECT_TRUE(DeliverClick(Engine::Current(), settings->centre, 1280, 720));
  Seconds(1);
  EXPECT_THAT(Panels(), Contains("Settings"));
}

// The store's picture is the skin's own mesh, drawn turned and lit.
TEST_F(DrawListTest, TheStoresPictureIsTheSkinsMesh) {
  Seconds(3.2);
  Menu().EnablePanel("Shop");
  Seconds(1);
  Frame();
  const std::vector<const UiItem*> picture = ItemsOf("Picture");
  ASSERT_EQ(picture.size(), 1u);
  EXPECT_EQ(picture[0]->kind, UiKind::Picture);
  ASSERT_NE(picture[0]->mesh, nullptr);
  // Fitted into the unit square: every vertex lands inside it.
  const MeshData& mesh = *picture[0]->mesh;
  for (size_t i = 0; i < mesh.vertices.size(); i += MeshData::FLOATS_PER_VERTEX) {
    const glm::vec4 p = picture[0]->model * glm::vec4(mesh.vertices[i], mesh.vertices[i + 1], mesh.vertices[i + 2], 1);
    EXPECT_LE(std::abs(p.x), 1.0f);
    EXPECT_LE(std::abs(p.y), 1.0f);
  }
}

// Where the fill goes in a run: the background covers the frame once, the
// path's faces turned away are culled (the tiles' batch says so, and a
// tile counted with culling covers about half what it covers without),
// and a see-through background brings back the gradient under it.
TEST_F(DrawListTest, ARunsFrameCoversItsPixelsAboutOnceOver) {
  for (int i = 0; i < 16; ++i) Random::QueueValues({0.5f, 0.9f, 0.9f});
  StartRun();
  Seconds(2);
  const DrawList& f = Frame();
  const float pixels = 540.0f * 960.0f;
  FillCount fill;
  CountSceneFill(f, fill);
  const MeshBatch* tiles = f.Batch("tile", false);
  ASSERT_NE(tiles, nullptr);
  EXPECT_TRUE(tiles->CullsBack());
  for (const MeshBatch& b : f.batches) {
    if (b.transparent) EXPECT_FALSE(b.CullsBack()) << b.name;
  }
  MeshBatch unculled = *tiles;
  unculled.cullBack = false;
  const double culled = BatchCoverage(*tiles, f.viewProj, f.viewport);
  const double all = BatchCoverage(unculled, f.viewProj, f.viewport);
  EXPECT_GT(culled, 0.3 * all);
  EXPECT_LT(culled, 0.7 * all);
  // The path and the cube cover a good part of the frame, once or a little more.
  EXPECT_GT(fill[FillPart::Opaque], 0.2 * pixels);
  EXPECT_LT(fill[FillPart::Opaque], 1.2 * pixels);

  GameObject* gradient = GameObject::Find("Gradient");
  ASSERT_NE(gradient, nullptr);
  ASSERT_FALSE(f.behind.empty());
  EXPECT_EQ(f.behind.front().source, gradient);
  gradient->SetActive(false);
  Frame();
  ASSERT_EQ(list.behind.size(), 1u);
  EXPECT_EQ(list.behind.front().source, nullptr);
  EXPECT_EQ(list.behind.front().size, Vector2(540, 960));
  gradient->SetActive(true);
}

TEST_F(DrawListTest, AGemsBurstSparklesAndIsGoneAfterItsLifetime) {
  StartRun();
  Seconds(1);
  EXPECT_EQ(Frame().Instances("sparkle"), 0);
  auto* gem = dynamic_cast<PickUpController*>(app::Operations::FirstActive("PickUpController"));
  ASSERT_NE(gem, nullptr);
  const Vector3 at = gem->transform().position();
  gem->OnTriggerEnter(*Player().GetComponent<Collider>());
  Seconds(0.1);
  const MeshBatch* burst = Frame().Batch("sparkle", true);
  ASSERT_NE(burst, nullptr);
  ASSERT_GE(burst->instances.size(), 12u);
  // Around the gem, bright and spreading.
  float farthest = 0;
  for (const MeshInstance& i : burst->instances) {
    farthest = std::max(farthest, glm::distance(Vector3(i.model[3]), at));
    EXPECT_GT(i.tint.a, 0.5f);
  }
  EXPECT_GT(farthest, 0.05f);
  EXPECT_LT(farthest, 4.0f);
  // Moved by the engine's frames: later, farther out and fainter.
  Seconds(0.3);
  const MeshBatch* later = Frame().Batch("sparkle", true);
  ASSERT_NE(later, nullptr);
  float fartherOut = 0, brightest = 0;
  for (const MeshInstance& i : later->instances) {
    fartherOut = std::max(fartherOut, glm::distance(Vector3(i.model[3]), at));
    brightest = std::max(brightest, i.tint.a);
  }
  EXPECT_GT(fartherOut, farthest);
  EXPECT_LT(brightest, 0.9f);
  // Gone after its lifetime, though its object stays out of the pool a while.
  Seconds(1);
  EXPECT_EQ(Frame().Instances("sparkle"), 0);
}

TEST_F(DrawListTest, AFallingTilesTrailsFadeBehindItAndAreGoneWithIt) {
  autoplay = true;
  StartRun();
  // The run goes on until a tile the cube left behind falls.
  int frames = 0;
  for (; frames < 900 && Frame().Instances("trail") < 4; ++frames) Frames(1);
  ASSERT_LT(frames, 900) << "no falling tile left a trail";
  // Half a second later its trails are as long as they grow.
  Seconds(0.5);
  const MeshBatch* trails = Frame().Batch("trail", true);
  ASSERT_NE(trails, nullptr);
  std::vector<float> alphas;
  for (const MeshInstance& m : trails->instances) alphas.push_back(m.tint.a);
  // A ribbon: each trail's pieces run from the tile, opaque, to its oldest
  // place, faint (the pieces of one trail come newest first).
  EXPECT_GT(*std::max_element(alphas.begin(), alphas.end()), 0.3f);
  EXPECT_LT(*std::min_element(alphas.begin(), alphas.end()), 0.15f);
  // Gone with the tile: a stopped run leaves none.
  autoplay = false;
  Seconds(8);
  EXPECT_EQ(Frame().Instances("trail"), 0);
}

}  // namespace
}  // namespace tf::test

namespace tf::test {
namespace {

// The page leaves a picture on the screen when the next frame shows the
// same: the loading screen's opaque cover hides the path's spinning gems,
// so two of its frames show the same; a change of its text, the menu (its
// gems spin in sight), a run and a resized canvas do not.
TEST_F(DrawListTest, OnlyAFrameUnderTheSameCoverShowsTheSame) {
  Frames(30);
  DrawList before;
  before.Build(Engine::Current(), 540, 960);
  Frames(1);
  EXPECT_TRUE(Frame().ShowsTheSameAs(before)) << "the loading screen";
  EXPECT_FALSE(Frame(540, 961).ShowsTheSameAs(before)) << "a resized canvas";
  EXPECT_FALSE(Frame(390, 844).ShowsTheSameAs(before)) << "another screen";
  Text* loading = nullptr;
  for (const UiItem& item : before.front) {
    if (item.kind == UiKind::Text && before.TextOf(item) == "LOADING") loading = item.source->GetComponent<Text>();
  }
  ASSERT_NE(loading, nullptr);
  loading->text = "LOADING.";
  EXPECT_FALSE(Frame().ShowsTheSameAs(before)) << "a new text";
  loading->text = "LOADING";

  Seconds(6);
  before.Build(Engine::Current(), 540, 960);
  Frames(1);
  EXPECT_FALSE(Frame().ShowsTheSameAs(before)) << "the menu";

  StartRun();
  before.Build(Engine::Current(), 540, 960);
  Frames(1);
  EXPECT_FALSE(Frame().ShowsTheSameAs(before)) << "a run";
}

}  // namespace
}  // namespace tf::test

namespace tf::test {
namespace {

// A shade or a backdrop reaches every edge of any screen, the safe area's
// insets included: the loading screen's cover, and the how-to-play panel's
// backdrop over the game, where the reference's 9:16 would stop short of
// the top and bottom of a tall phone and of the sides of a wide window.
TEST_F(DrawListTest, ShadesAndBackdropsReachEveryEdgeOfEveryScreen) {
  struct Case {
    int width, height;
    Rect safe;  // in Screen's pixels, y up
  };
  const Case cases[] = {
      {540, 960, {0, 0, 540, 960}},   {390, 844, {0, 34, 390, 763}},  {360, 800, {0, 0, 360, 800}},
      {820, 1180, {0, 0, 820, 1180}}, {1280, 720, {0, 0, 1280, 720}},
  };
  auto covers = [](const DrawList& f, const char* name) {
    for (const UiItem& item : f.front) {
      if (!item.source || item.source->name != name) continue;
      return item.centre.x - item.size.x / 2 <= 0 && item.centre.x + item.size.x / 2 >= static_cast<float>(f.width) &&
             item.centre.y - item.size.y / 2 <= 0 && item.centre.y + item.size.y / 2 >= static_cast<float>(f.height);
    }
    return false;
  };
  Seconds(1);  // the loading screen
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    Screen::SetSize(c.width, c.height);
    Screen::SetSafeArea(c.safe);
    EXPECT_TRUE(covers(Frame(c.width, c.height), "Cover")) << "the loading screen's cover";
  }
  Seconds(3);
  Menu().StartGameButton("Menu");
  Seconds(1);  // how to play, over the game
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    Screen::SetSize(c.width, c.height);
    Screen::SetSafeArea(c.safe);
    EXPECT_TRUE(covers(Frame(c.width, c.height), "Backdrop")) << "the how-to-play panel's backdrop";
  }
}

}  // namespace
}  // namespace tf::test
