// The build list: scene 0 starts the game, scenes 1 to 3 hold it (the run,
// the interface, the store).
#include "content/Content.h"
#include "content/Looks.h"
#include "content/Meshes.h"
#include "content/Palette.h"
#include "content/Panels.h"
#include "content/Templates.h"
#include "content/Tuning.h"
#include "content/Widgets.h"
#include "device/InGameSoundManager.h"
#include "engine/Application.h"
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Physics.h"
#include "engine/Resources.h"
#include "engine/audio/Audio.h"
#include "engine/render/Renderers.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GradientEffect.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/PanelAnimation.h"
#include "engine/ui/RectTransform.h"
#include "foundation/BehaviourExtensions.h"
#include "foundation/BestRun.h"
#include "foundation/CameraShake.h"
#include "foundation/GameData.h"
#include "foundation/GameEvents.h"
#include "foundation/MainAssets.h"
#include "foundation/ParticlesAssets.h"
#include "foundation/PlayerEvents.h"
#include "foundation/SoundsAssets.h"
#include "interface/BackgroundController.h"
#include "interface/FrontUIController.h"
#include "interface/MenuController.h"
#include "interface/MenuStats.h"
#include "interface/ParticlesHandler.h"
#include "interface/PauseVeil.h"
#include "interface/PlusScoreManager.h"
#include "interface/Settings.h"
#include "level/GameController.h"
#include "level/SceneLoader.h"
#include "level/TileManager.h"
#include "player/CameraController.h"
#include "player/PlayerController.h"
#include "player/PlayerMovement.h"
#include "player/SkinControllers.h"
#include "progress/ButtonLook.h"
#include "progress/GemsController.h"
#include "progress/GiftController.h"
#include "progress/RestartController.h"
#include "progress/StoreController.h"

namespace tf {

namespace {

using namespace content;

// The run's score, and the best score on the menu (canvas units).
constexpr Vector2 kScoreAt{-350, 790};

// The diamond and ruby counts in the top right corner, one row each; `made`
// gets each count's label, diamonds first.
template <class F>
void AddGemCounts(GameObject& panel, F made) {
  AddShape(panel, "DiamondIcon", "diamond", {64, 80}, {250, 860}, {1, 1, 1, 1});
  AddShape(panel, "RubyIcon", "ruby", {64, 80}, {250, 760}, {1, 1, 1, 1});
  made(AddLabel(panel, "Diamonds", "0", 64, {380, 860}));
  made(AddLabel(panel, "Rubies", "0", 64, {380, 760}));
}

// The start-up scene: the loader and its cover, which fades in over the
// game's own loading panel before the menu shows.
void BuildStartUpScene(Scene& scene) {
  GameObject& root = MakeCanvas(scene, "StartUp", 10);
  GameObject& cover = root.AddChild("Cover");
  Animator& fade = AddPanel(cover, false);
  AddBackdrop(cover, "Fill", {0.1f, 0.08f, 0.2f, 1});
  AddLabel(cover, "Title", "TILEFALL", 150, {0, 0});
  root.AddComponent<SceneLoader>().blockPanelAnimator = &fade;
}

AnimationCurve JumpCurve() {
  const float h = tuning::JUMP_HEIGHT;
  // A parabola: rises to h at half way and lands at 0.
  return AnimationCurve({{0, 0, 4 * h, 4 * h}, {0.5f, h, 0, 0}, {1, 0, -4 * h, -4 * h}});
}

void BuildGameScene(Scene& scene) {
  auto tileMaterial = std::make_shared<Material>("Tile");
  tileMaterial->SetColor(TileManager::BASE_COLOR, content::TilePalette().front());
  const content::RunTemplates templates = content::MakeRunTemplates(tileMaterial);

  GameObject& sun = scene.CreateObject("Sun");
  sun.transform().eulerAngles({50, -30, 0});
  sun.AddComponent<Light>();

  GameObject& start = scene.CreateObject("StartTile");
  content::DressTile(start, tileMaterial);
  auto& first = start.AddComponent<FirstTileController>();
  first.fallSpeed = tuning::TILE_FALL_SPEED;
  first.fallTime = tuning::TILE_FALL_TIME;
  first.fallDelay = tuning::TILE_FALL_DELAY;

  GameObject& path = scene.CreateObject("TileManager");
  auto& tiles = path.AddComponent<TileManager>();
  tiles.material = tileMaterial;
  tiles.initialTile = &start;
  tiles.settings = std::make_shared<TileManagerSettings>();
  tiles.settings->startTileAmount = tuning::START_TILE_AMOUNT;
  tiles.settings->changeColorSpeed = tuning::CHANGE_COLOR_SPEED;
  tiles.settings->emptyTileProbability = tuning::EMPTY_TILE_PROBABILITY;
  tiles.settings->pickUpProbability = tuning::PICK_UP_PROBABILITY;
  tiles.settings->rubyJewellProbability = tuning::RUBY_JEWELL_PROBABILITY;
  tiles.colors = content::TilePalette();
  tiles.tileTemplates = {
      {templates.tile, TileType::Filled}, {templates.gap, TileType::Empty}, {templates.spikeTile, TileType::Spike}};

  GameObject& player = scene.CreateObject("Player");
  player.tag = "Player";
  player.transform().position({0, PlayerMovement::RESTING_HEIGHT, 0});
  auto& body = player.AddComponent<BoxCollider>();
  body.size = {tuning::CUBE_SIZE, tuning::CUBE_SIZE, tuning::CUBE_SIZE};
  player.AddComponent<Rigidbody>();
  GameObject& cube = player.AddChild("Cube");  // the first child: the only part that rotates
  auto& pc = player.AddComponent<PlayerController>();
  pc.restartPos = {-tuning::TILE_SIZE, PlayerMovement::RESTING_HEIGHT, 0};
  BuildSkins(cube, pc, templates.landingPuff);
  auto& move = player.AddComponent<PlayerMovement>();
  move.speed = tuning::PLAYER_SPEED;
  move.maxSpeed = tuning::PLAYER_MAX_SPEED;
  move.fallAmount = tuning::FALL_AMOUNT;
  move.jumpDistance = tuning::JUMP_DISTANCE;
  move.changeDirTime = tuning::CHANGE_DIR_TIME;
  move.distanceToSwipe = tuning::DISTANCE_TO_SWIPE;
  move.horizontalLimitDistance = tuning::HORIZONTAL_LIMIT_DISTANCE;
  move.jumpScreenShakeTime = tuning::LANDING_SHAKE_TIME;
  move.jumpScreenShakeMagnitude = tuning::LANDING_SHAKE_MAGNITUDE;
  move.skinSoundChance = tuning::SKIN_SOUND_CHANCE;
  move.checkGroundInterval = tuning::CHECK_GROUND_INTERVAL;
  move.phoneVibrationTime = tuning::LANDING_VIBRATION_MS;
  move.cubeReference = &cube;
  move.gameSettings = MainAssets::I().gameSettings;
  move.jumpCurve = JumpCurve();
  GameObject& shadow = player.AddChild("Shadow");
  shadow.transform().localPosition({0, -1.7f, 0});
  shadow.AddComponent<SpriteRenderer>().sprite = std::make_shared<Sprite>(Sprite{"shadow", {128, 128}});
  shadow.AddComponent<ShadowController>().fadeTime = tuning::SHADOW_FADE_TIME;

  GameObject& rig = scene.CreateObject("CameraRig");
  rig.transform().position({15, 24, -15});
  rig.AddComponent<CameraController>().objectToFollow = &player;
  GameObject& camera = rig.AddChild("Main Camera");
  camera.tag = "MainCamera";
  camera.AddComponent<Camera>().fieldOfView = 50;
  camera.AddComponent<CameraShake>();
  camera.AddComponent<AudioListener>();

  GameObject& game = scene.CreateObject("GameController");
  auto& gc = game.AddComponent<GameController>();
  gc.serviceFactories = {[] { GemsController::Create(); }, [] { ParticlesHandler::Create(); }};
  gc.timerToScore = tuning::TIMER_TO_SCORE;
  gc.timerToChangeBg = tuning::TIMER_TO_CHANGE_BG;
  gc.speedToAdd = tuning::SPEED_TO_ADD;
  // Hardcore mode's embers spring up along the bottom of the view, below
  // the cube: the path ahead always runs up the screen from it, so they
  // never hide the cube or the tiles it is about to reach.
  GameObject& sparks = camera.AddChild("HardcoreParticles");
  for (const Vector3 at :
       {Vector3{-1.7f, -2.7f, 8}, Vector3{-0.6f, -3.1f, 8}, Vector3{0.6f, -3.1f, 8}, Vector3{1.7f, -2.7f, 8}}) {
    GameObject& emitter = sparks.AddChild("Embers");
    emitter.transform().localPosition(at);
    auto& embers = emitter.AddComponent<ParticleSystem>();
    embers.loop = true;
    embers.burstCount = 12;
    embers.duration = 0.9f;
    embers.startSpeed = 3;
    embers.startSize = 0.28f;
    embers.startColor = {1, 0.35f, 0.2f, 0.85f};
    embers.mesh = content::PARTICLE_MESH;
  }
  sparks.SetActive(false);
  gc.cameraParticles = &sparks;

  // The pools a run draws from already hold what an hour at top speed
  // uses (with room to spare), made now and asleep: a run makes no copies.
  templates.tile->WarmPool(tuning::WARM_TILES);
  templates.gap->WarmPool(2);
  templates.spikeTile->WarmPool(tuning::WARM_SPIKE_TILES);
  templates.gemExplosion->WarmPool(tuning::WARM_GEM_BURSTS);
  templates.landingPuff->WarmPool(4);
  SoundsAssets::I().soundObject->WarmPool(tuning::WARM_SOUND_OBJECTS);
  // The stars that ring a new best score, at the run's death.
  ParticlesAssets::I().GetInterfaceParticle(InterfaceParticleType::Stars)->WarmPool(2);
}

// The background: a gradient behind the 3D scene, which the themes change.
void BuildBackground(Scene& scene) {
  GameObject& background = MakeCanvas(scene, "Background", -1, RenderMode::ScreenSpaceCamera);
  Image& sky = AddShape(background, "Gradient", "backdrop", {1080, 1920}, {0, 0}, {1, 1, 1, 1});
  auto& effect = sky.gameObject().AddComponent<GradientEffect>();
  const std::vector<Gradient> themes = content::BackgroundThemes();
  effect.gradient = themes.front();
  auto& themesController = background.AddComponent<BackgroundController>();
  themesController.gradientEffect = &effect;
  themesController.gradients = themes;
}

// The HUD of a run: its score and gem counts.
Animator& BuildHud(GameObject& ui) {
  GameObject& inGame = ui.AddChild("InGame");
  Animator& inGameAnim = AddPanel(inGame, false);
  auto& hud = inGame.AddComponent<FrontUIController>();
  // The score stands in the top left corner and the gem counts in the top
  // right one, clear of the column up the middle where the "+1" pop-ups
  // rise (a few pixels either side of the middle, at every screen size).
  // They wear a dark rim, so that they read over the palest tile and the
  // brightest sky.
  const Color rim{0.1f, 0.07f, 0.2f, 0.92f};
  hud.scoreText = &AddLabel(inGame, "Score", "0", 140, kScoreAt);
  hud.scoreText->outlineColor = rim;
  hud.scoreText->outlineWidth = 12;
  AddGemCounts(inGame, [&hud, rim](Text& counter) {
    counter.outlineColor = rim;
    counter.outlineWidth = 9;
    auto& a = counter.gameObject().AddComponent<Animator>();
    a.AddState("Idle", 1, true).AddState("FloatNoLoop", 0.4f, false, "Idle");
    counter.gameObject().AddComponent<PanelAnimation>();
    hud.gemsTextList.emplace_back(&counter);
    hud.gemsTextAnimator.emplace_back(&a);
  });
  return inGameAnim;
}

// The menu: the logo, the prompt to play, the best score and gem counts,
// and the play area behind them.
struct MenuParts {
  GameObject& menu;
  Animator& animator;
  MenuController& controller;
  MenuStats& stats;
};
MenuParts BuildMenu(GameObject& ui) {
  GameObject& menu = ui.AddChild("Menu");
  Animator& menuAnim = AddPanel(menu, false);
  auto& mc = menu.AddComponent<MenuController>();
  GameObject& logo = menu.AddChild("Logo");
  logo.AddComponent<RectTransform>().anchoredPosition = {0, 560};
  AddShape(logo, "Band", "band", {1080, 300}, {0, 0}, {0.1f, 0.08f, 0.22f, 0.35f});
  AddLabel(logo, "Title", "TILEFALL", 190, {0, 20});
  Text& tagline = Translated(AddLabel(logo, "Tagline", "", 52, {0, -110}), "turn  -  jump  -  don't fall",
                             "vire  -  pule  -  não caia");
  tagline.color = {1, 0.92f, 0.7f, 1};
  mc.gameLogo = &logo;
  mc.tapToPlayText = &AddLabel(menu, "TapToPlay", MenuController::TAP_TO_PLAY, 72, {0, -520});
  // The best score where the run's score will stand, and the gem counts
  // where the run shows them.
  auto& stats = menu.AddComponent<MenuStats>();
  Translated(AddLabel(menu, "BestTitle", "", 40, {kScoreAt.x, 890}), "BEST", "RECORDE").color = {1, 0.9f, 0.6f, 1};
  stats.bestScore = &AddLabel(menu, "Best", "0", 96, {kScoreAt.x, 810});
  AddGemCounts(menu, [&stats](Text& counter) { stats.gemsText.emplace_back(&counter); });
  MenuController* menuController = &mc;
  MakeButton(menu.AddChild("PlayArea"), {1080, 1920}, [menuController] { menuController->StartGameButton("Menu"); });
  // Under the best score, above the play area, while a best run is kept: watch it again.
  Text& watch = Translated(AddLabel(menu, "WatchBest", "", 44, {kScoreAt.x, 728}), "WATCH", "ASSISTIR");
  watch.color = {1, 0.85f, 0.3f, 1};
  MakeButton(watch.gameObject(), {320, 96}, [] { BestRun::RequestWatch(); });
  stats.watchBest = &watch.gameObject();
  return {menu, menuAnim, mc, stats};
}

Animator& BuildHowToPlay(GameObject& ui, MenuController* menuController) {
  GameObject& howTo = ui.AddChild("HowToPlay");
  Animator& howToAnim = AddPanel(howTo, false);
  AddBackdrop(howTo, "Backdrop", {0.08f, 0.07f, 0.18f, 0.78f});
  Translated(AddLabel(howTo, "Title", "", 100, {0, 640}), "HOW TO PLAY", "COMO JOGAR");
  auto& variants = howTo.AddComponent<HowToPlay>();
  for (bool desk : {false, true}) {
    GameObject& v = howTo.AddChild(desk ? "Desktop" : "Mobile");
    Translated(AddLabel(v, "Turn", "", 64, {0, 300}), desk ? "LEFT CLICK" : "TAP", desk ? "CLIQUE ESQUERDO" : "TOQUE");
    Translated(AddLabel(v, "TurnWhat", "", 52, {0, 220}), "turn the cube", "vira o cubo").color = {1, 0.9f, 0.6f, 1};
    Translated(AddLabel(v, "Jump", "", 64, {0, 20}), desk ? "RIGHT CLICK" : "SWIPE UP",
               desk ? "CLIQUE DIREITO" : "DESLIZE PARA CIMA");
    Translated(AddLabel(v, "JumpWhat", "", 52, {0, -60}), "jump gaps and spikes", "pula buracos e espinhos").color = {
        1, 0.9f, 0.6f, 1};
    if (desk) {
      // Where there is a mouse there is a keyboard.
      Translated(AddLabel(v, "TurnKeys", "", 44, {0, 150}), "or SPACE / ENTER", "ou ESPAÇO / ENTER");
      Translated(AddLabel(v, "JumpKeys", "", 44, {0, -130}), "or UP ARROW / W", "ou SETA PARA CIMA / W");
      Translated(AddLabel(v, "PauseKey", "", 44, {0, -440}), "ESC pauses", "ESC pausa");
    }
    Translated(AddLabel(v, "Start", "", 72, {0, -620}), desk ? "CLICK TO START" : "TAP TO START",
               desk ? "CLIQUE PARA COMEÇAR" : "TOQUE PARA COMEÇAR");
    (desk ? variants.desktopPanel : variants.mobilePanel) = &v;
  }
  Translated(AddLabel(howTo, "Gems", "", 52, {0, -300}), "collect gems for skins and lives",
             "junte gemas para skins e vidas");
  MakeButton(howTo.AddChild("StartArea"), {1080, 1920},
             [menuController] { menuController->StartGameButton("HowToPlay"); });
  return howToAnim;
}

// After a death: the score, the best, the offer to continue and the prompt to restart.
Animator& BuildRestart(GameObject& ui) {
  GameObject& restart = ui.AddChild("Restart");
  Animator& restartAnim = AddPanel(restart, false);
  auto& rc = restart.AddComponent<RestartController>();
  AddBackdrop(restart, "Backdrop", {0.08f, 0.06f, 0.16f, 0.62f});
  AddShape(restart, "Card", "card", {860, 760}, {0, 330}, {1, 1, 1, 0.14f});
  Translated(AddLabel(restart, "ScoreTitle", "", 60, {0, 620}), "SCORE", "PONTOS").color = {1, 0.9f, 0.6f, 1};
  rc.currentScore = &AddLabel(restart, "CurrentScore", "0", 170, {0, 470});
  Translated(AddLabel(restart, "BestTitle", "", 56, {0, 300}), "BEST", "RECORDE").color = {1, 0.9f, 0.6f, 1};
  rc.maxScore = &AddLabel(restart, "MaxScore", "0", 90, {0, 200});
  GameObject& newBest = restart.AddChild("NewMaxScore");
  newBest.SetActive(false);
  Translated(AddLabel(newBest, "Label", "", 76, {0, 790}), "NEW BEST!", "NOVO RECORDE!").color = {1, 0.85f, 0.3f, 1};
  rc.newMaxScoreText = &newBest;
  GameObject& cont = restart.AddChild("ContinuePanel");
  RestartController* restartPanel = &rc;
  MakeButton(AddShape(cont, "Button", "button", {620, 170}, {0, -150}, {0.98f, 0.45f, 0.4f, 0.95f}).gameObject(),
             {620, 170}, [restartPanel] { restartPanel->ContinueQuestion(); });
  Translated(AddLabel(cont, "Continue", "", 70, {-70, -150}), "CONTINUE", "CONTINUAR");
  rc.lifeAmount = &AddLabel(cont, "Lives", "x0", 64, {200, -150});
  // Dimmed without a life; a press then shakes it.
  cont.AddComponent<Animator>()
      .AddState("Idle", 1, true)
      .AddState("Shake", 0.4f, false, "Idle")
      .AddTransition("Shake", "", "Shake");
  cont.AddComponent<PanelAnimation>();
  cont.AddComponent<ButtonLook>().TakeColours();
  rc.continuePanel = &cont;
  GameObject& tap = restart.AddChild("TapToPlay");
  const std::vector<std::string> restartWords = MenuController::TapWords(true, Application::touchScreen());
  MakeButton(Translated(AddLabel(tap, "Label", "", 72, {0, -520}), restartWords[0].c_str(), restartWords[1].c_str())
                 .gameObject(),
             {760, 170}, [restartPanel] { restartPanel->RestartGame(); });
  rc.tapToPlayBtn = &tap;
  const Question ask = MakeQuestion(
      restart, "ContinueQuestion", 56, [restartPanel] { restartPanel->Spend(); },
      [restartPanel] { restartPanel->Cancel(); });
  rc.modalContinueAnimator = ask.animator;
  rc.modalWindow = ask.window;
  return restartAnim;
}

// The cover while the game loads.
Animator& BuildBlock(GameObject& ui) {
  GameObject& block = ui.AddChild("Block");
  Animator& blockAnim = AddPanel(block, true);
  AddBackdrop(block, "Cover", {0.1f, 0.08f, 0.2f, 1});
  Translated(AddLabel(block, "Loading", "", 80, {0, 0}), "LOADING", "CARREGANDO");
  return blockAnim;
}

// The side panels (the store, the credits, the settings, the daily gift),
// each added to the menu's panels; the gift calendar and the store panel,
// which the menu's buttons open.
struct SidePanels {
  GiftController* gifts = nullptr;
  GameObject* shop = nullptr;
};
SidePanels BuildSidePanels(GameObject& ui, MenuController& mc) {
  MenuController* menuController = &mc;
  SidePanels made;
  for (MenuController::MenuPlace side : {MenuController::MenuPlace::Shop, MenuController::MenuPlace::Credits,
                                         MenuController::MenuPlace::Settings, MenuController::MenuPlace::Gift}) {
    GameObject& panel = ui.AddChild(MenuController::PlaceName(side));
    mc.panels.push_back({&AddPanel(panel, false), side});
    AddBackdrop(panel, "Backdrop", {0.08f, 0.07f, 0.18f, 0.86f});
    if (side == MenuController::MenuPlace::Gift) {
      BuildGiftPanel(panel, mc);
      made.gifts = panel.GetComponent<GiftController>();
      continue;
    }
    const std::string place = MenuController::PlaceName(side);
    GameObject* panelObject = &panel;
    MakeButton(Translated(AddLabel(panel, "Close", "", 64, {0, -760}), "CLOSE", "FECHAR").gameObject(), {500, 150},
               [menuController, place, panelObject] {
                 menuController->DisablePanel(place);
                 if (auto* counts = panelObject->GetComponent<StoreAnimationListener>()) counts->PlayAnimation(1);
               });
    if (side == MenuController::MenuPlace::Shop) {
      made.shop = &panel;
      BuildShop(panel);
    } else if (side == MenuController::MenuPlace::Settings) {
      BuildSettings(panel);
    } else {
      BuildCredits(panel);
    }
  }
  return made;
}

void BuildMenuLinks(GameObject& menu, MenuController* menuController, GameObject* shop) {
  // The menu's way to the side panels, above its play area.
  for (int k = 0; k < 3; ++k) {
    const char* place = k == 0 ? "Settings" : k == 1 ? "Credits" : "Shop";
    const float x = k == 0 ? -320.0f : k == 1 ? 320.0f : 0.0f;
    Text& label = Translated(AddLabel(menu, place, "", 52, {x, -800}),
                             k == 0   ? "SETTINGS"
                             : k == 1 ? "CREDITS"
                                      : "STORE",
                             k == 0   ? "AJUSTES"
                             : k == 1 ? "CRÉDITOS"
                                      : "LOJA");
    const std::string name = place;
    GameObject* panelObject = k == 2 ? shop : nullptr;
    MakeButton(label.gameObject(), {400, 130}, [menuController, name, panelObject] {
      menuController->EnablePanel(name);
      if (auto* counts = panelObject ? panelObject->GetComponent<StoreAnimationListener>() : nullptr)
        counts->PlayAnimation(0);
    });
  }
}

void BuildGiftButton(GameObject& menu, MenuStats& stats, MenuController* menuController, GiftController* gifts) {
  // The daily gift, above the row of side panels.
  GameObject& giftButton = menu.AddChild("GiftButton");
  giftButton.AddComponent<RectTransform>().anchoredPosition = {0, -680};
  AddShape(giftButton, "Box", "gift_skin", {70, 70}, {-250, 0}, {1, 0.55f, 0.08f, 1});
  Translated(AddLabel(giftButton, "Label", "", 56, {30, 0}), "DAILY GIFT", "PRESENTE DIÁRIO").color = {1, 0.85f, 0.3f,
                                                                                                       1};
  // A badge while today's gift waits.
  GameObject& badge = giftButton.AddChild("Badge");
  badge.AddComponent<RectTransform>().anchoredPosition = {290, 24};
  AddShape(badge, "Dot", "badge", {56, 56}, {0, 0}, {0.95f, 0.2f, 0.25f, 1});
  AddLabel(badge, "Mark", "!", 48, {0, 0});
  badge.SetActive(false);
  stats.giftBadge = &badge;
  stats.giftWaiting = [gifts] { return gifts->IsTodaysGiftWaiting(); };
  stats.currentGems = []() -> const std::vector<int>& { return GemsController::CurrentGemsList(); };
  MakeButton(giftButton, {600, 130}, [menuController, gifts] {
    menuController->EnablePanel(MenuController::PlaceName(MenuController::MenuPlace::Gift));
    gifts->EnableDailyGifts();
  });
}

// The "+n" of a gem, rising from the middle of the screen.
void BuildScorePopups(GameObject& root) {
  GameObject& popupsHost = root.AddChild("PlusScore");
  auto& plus = popupsHost.AddComponent<PlusScoreManager>();
  plus.xRandomFactor = 12;
  plus.scoreTemplate = content::MakePlusScoreTemplate();
  plus.scoreTemplate->WarmPool(tuning::WARM_SCORE_POPUPS);
}

void BuildPauseVeil(Scene& scene) {
  // Above everything, while the game is paused; it takes no clicks.
  GameObject& paused = MakeCanvas(scene, "PauseCanvas", 20);
  auto& veil = paused.AddComponent<PauseVeil>();
  GameObject& cover = paused.AddChild("Veil");
  cover.AddComponent<RectTransform>();
  AddBackdrop(cover, "Shade", {0.03f, 0.03f, 0.09f, 0.68f});
  Translated(AddLabel(cover, "Title", "", 130, {0, 90}), "PAUSED", "PAUSADO");
  for (bool touch : {false, true}) {
    Text& note =
        Translated(AddLabel(cover, touch ? "TouchNote" : "MouseNote", "", 64, {0, -60}),
                   touch ? "tap to go on" : "click to go on", touch ? "toque para continuar" : "clique para continuar");
    note.color = {1, 0.9f, 0.6f, 1};
    (touch ? veil.touchNote : veil.mouseNote) = &note.gameObject();
  }
  cover.SetActive(false);
  veil.veil = &cover;
}

void BuildInterfaceScene(Scene& scene) {
  BuildBackground(scene);
  GameObject& root = MakeCanvas(scene, "Canvas", 1);
  root.AddComponent<GraphicRaycaster>();
  // Every panel sits in the content panel, which the canvas helper fits
  // into the device's safe area on phones.
  GameObject& ui = root.AddChild(CanvasHelper::PANEL_DATA);
  auto& fitted = ui.AddComponent<RectTransform>();
  fitted.anchorMin = {0, 0};
  fitted.anchorMax = {1, 1};
  fitted.sizeDelta = {0, 0};
  // The HUD first: its death listener must run before the restart panel's.
  Animator& inGameAnim = BuildHud(ui);
  const MenuParts menu = BuildMenu(ui);
  MenuController& mc = menu.controller;
  MenuController* menuController = &mc;
  Animator& howToAnim = BuildHowToPlay(ui, menuController);
  Animator& restartAnim = BuildRestart(ui);
  Animator& blockAnim = BuildBlock(ui);
  mc.panels = {{&menu.animator, MenuController::MenuPlace::Menu},
               {&howToAnim, MenuController::MenuPlace::HowToPlay},
               {&inGameAnim, MenuController::MenuPlace::InGame},
               {&restartAnim, MenuController::MenuPlace::Restart},
               {&blockAnim, MenuController::MenuPlace::Block}};
  const SidePanels side = BuildSidePanels(ui, mc);
  BuildMenuLinks(menu.menu, menuController, side.shop);
  BuildGiftButton(menu.menu, menu.stats, menuController, side.gifts);
  root.AddComponent<CanvasHelper>();
  BuildScorePopups(root);
  BuildPauseVeil(scene);
}

void BuildStoreScene(Scene& scene) {
  scene.CreateObject("Store");
}

}  // namespace

std::vector<SceneDef> BuildList() {
  return {{"StartUp", BuildStartUpScene},
          {"Game", BuildGameScene},
          {"Interface", BuildInterfaceScene},
          {"Store", BuildStoreScene}};
}

void InstallContent() {
  RegisterResources();
  content::RegisterMeshes();
  content::RegisterLooks();
  SceneManager::SetBuildList(BuildList());
}

}  // namespace tf
