// The side panels opened from the menu: the store, settings, credits and
// the daily gift calendar.
#include "content/Panels.h"

#include <memory>
#include <string>
#include <vector>

#include "content/Gifts.h"
#include "content/StoreItems.h"
#include "content/Widgets.h"
#include "engine/Resources.h"
#include "engine/ui/CaptionedButton.h"
#include "engine/ui/PanelAnimation.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Switch.h"
#include "interface/Settings.h"
#include "interface/SoundSettingsPanel.h"
#include "progress/ButtonLook.h"
#include "progress/GiftController.h"
#include "progress/GiftViews.h"
#include "progress/HorizontalSelector.h"
#include "progress/StoreController.h"

namespace tf::content {

namespace {
// Shows under the purchase question what a yes pays, with its currency's
// picture; it keeps the last price while the question fades out.
class QuestionPriceTag : public Behaviour {
 public:
  const char* ClassName() const override { return "QuestionPriceTag"; }
  // BuildShop has to set all three handles, because LateUpdate uses them without a null check.
  Handle<StoreController> store;
  Handle<Image> icon;
  Handle<Text> price;
  void LateUpdate() override {
    const auto asked = store->AskedPrice();
    // With no price asked, nothing is touched, so the picture and number of the last question stay
    // in place.
    if (!asked) return;
    // Every currency other than Ruby gets the diamond picture, so a third currency would need its
    // own case here.
    const std::shared_ptr<Sprite>& sprite = asked->first == JewelType::Ruby ? ruby_ : diamond_;
    // Sprites are compared by pointer, not by name. That works because the two are made once and
    // kept as members; a sprite made afresh on each call would always count as a change.
    if (icon->sprite != sprite) icon->sprite = sprite;
    if (asked->second != shown_) {
      shown_ = asked->second;
      price->text = std::to_string(shown_);
    }
  }

 private:
  std::shared_ptr<Sprite> diamond_ = std::make_shared<Sprite>(Sprite{"diamond", {64, 80}});
  std::shared_ptr<Sprite> ruby_ = std::make_shared<Sprite>(Sprite{"ruby", {64, 80}});
  // Starts at -1 so that the first price asked differs from it, even a price of 0, and the text
  // gets written. After that the text is rebuilt only when the number changes.
  int shown_ = -1;
};
}  // namespace

// The store screen: the gem and life counts, and two offers with a switch
// between them: the skins (the carousel with its arrows and indicators, the
// buy, put-on and lock buttons, the equipped marker) and the life. One
// purchase question serves both.
void BuildShop(GameObject& panel) {
  Translated(AddLabel(panel, "Title", "", 100, {0, 700}), "STORE", "LOJA");
  auto& store = panel.AddComponent<StoreController>();
  auto& counts = panel.AddComponent<StoreAnimationListener>();
  // The counts come in and go out with the store: its open and close
  // controls play them.
  GameObject& gems = panel.AddChild("Gems");
  gems.AddComponent<RectTransform>();
  counts.gemAnimator = &AddPanel(gems, false);
  AddShape(gems, "DiamondIcon", "diamond", {56, 70}, {-330, 560}, {1, 1, 1, 1});
  // The counts in itemsText are told apart by position alone: diamonds go in first, rubies second.
  // Swapping the two blocks would swap the entries.
  counts.itemsText.emplace_back(&AddLabel(gems, "Diamonds", "0", 56, {-240, 560}));
  AddShape(gems, "RubyIcon", "ruby", {56, 70}, {-30, 560}, {1, 1, 1, 1});
  counts.itemsText.emplace_back(&AddLabel(gems, "Rubies", "0", 56, {60, 560}));
  counts.lifeText = &AddLabel(gems, "Lives", "0", 56, {360, 560});
  Translated(AddLabel(gems, "LivesIcon", "", 40, {240, 560}), "LIVES", "VIDAS");

  // The offer switch: two tabs below the offers; each offer lights its own.
  const Vector2 skinsTab{-200, -480}, livesTab{200, -480}, tabSize{380, 120};
  // The two faint backs belong to the panel itself, not to an offer, so they stay whichever offer
  // is hidden.
  AddShape(panel, "SkinsTabBack", "button", tabSize, skinsTab, {1, 1, 1, 0.12f});
  AddShape(panel, "LivesTabBack", "button", tabSize, livesTab, {1, 1, 1, 0.12f});

  // The click handlers run long after BuildShop has returned, so they copy this pointer. Capturing
  // the local variable by reference would leave them dangling.
  StoreController* st = &store;
  // Builds only the look of a button: face, animator, translated label and ButtonLook. It attaches
  // no click, so each caller adds its own: Buy through CaptionedButton, Use and BuyLife through
  // MakeButton. labelX moves the label aside for a price: with -90 the word sits left of centre,
  // the 44-wide icon at 112 covers 90 to 134, and the number is centred at 190, all within the
  // half width of 260.
  auto makeButton = [](GameObject& parent, const char* name, Vector2 at, Color color, const char* en, const char* pt,
                       float labelX = 0) -> GameObject& {
    Image& shape = AddShape(parent, name, "button", {520, 150}, at, color);
    GameObject& g = shape.gameObject();
    auto& a = g.AddComponent<Animator>();
    // Shake runs for 0.4 and falls back to Idle, so a shaken button comes to rest without further
    // code.
    a.AddState("Idle", 1, true).AddState("Shake", 0.4f, false, "Idle").AddTransition("Shake", "", "Shake");
    g.AddComponent<PanelAnimation>();
    Translated(AddLabel(g, "Label", "", 58, {labelX, 0}), en, pt);
    g.AddComponent<ButtonLook>();
    return g;
  };

  GameObject& skins = panel.AddChild("SkinOffer");
  skins.AddComponent<RectTransform>();
  // This bright tab is a child of the offer and lies exactly over the faint back, so showing or
  // hiding the offer also lights or dims its tab.
  AddShape(skins, "Tab", "button", tabSize, skinsTab, {0.35f, 0.8f, 0.45f, 1});
  GameObject& carousel = skins.AddChild("Carousel");
  carousel.AddComponent<RectTransform>().anchoredPosition = {0, 200};
  auto& steps = carousel.AddComponent<Animator>();
  steps.AddState("Idle", 1, true).AddState("Previous", 0.25f, false, "Idle").AddState("Forward", 0.25f, false, "Idle");
  auto& selector = carousel.AddComponent<HorizontalSelector>();
  selector.itemList = StoreItems();
  selector.itemSprite = &AddShape(carousel, "Picture", "item", {360, 360}, {0, 60}, {1, 1, 1, 0.9f});
  selector.label = &AddLabel(carousel, "Name", "", 72, {0, -200});
  // The second name label lies exactly on the first and starts with zero alpha, so the two don't
  // print over each other when the store is first shown.
  selector.labelHelper = &AddLabel(carousel, "NameHelper", "", 72, {0, -200});
  selector.labelHelper->color.a = 0;
  HorizontalSelector* sel = &selector;
  // The arrow is just a text label; the size given here is its click area, which makes it easy to
  // hit.
  MakeButton(AddLabel(carousel, "Previous", "<", 140, {-400, 60}).gameObject(), {200, 260},
             [sel] { sel->PreviousClick(); });
  MakeButton(AddLabel(carousel, "Forward", ">", 140, {400, 60}).gameObject(), {200, 260},
             [sel] { sel->ForwardClick(); });
  GameObject& dots = carousel.AddChild("Indicators");
  dots.AddComponent<RectTransform>().anchoredPosition = {0, -300};
  selector.indicatorParent = &dots;
  // No dot is added to Indicators here. The selector gets the parent and this template, which
  // holds both looks at the same centre: a larger gold On and a smaller faint Off.
  selector.indicatorObject = &CreateTemplate("Indicator", [](GameObject& root) {
    root.AddComponent<RectTransform>();
    AddShape(root, "On", "dot", {30, 30}, {0, 0}, {1, 0.85f, 0.3f, 1});
    AddShape(root, "Off", "dot", {22, 22}, {0, 0}, {1, 1, 1, 0.4f});
  });
  // A price is its currency's picture and the number.
  GameObject& buy = makeButton(skins, "Buy", {0, -260}, {0.35f, 0.8f, 0.45f, 1}, "BUY", "COMPRAR", -90);
  // CaptionedButton brings its own onClick, so Buy needs no MakeButton call. Its caption is the
  // price label, not the word BUY, and the same button goes to the selector as priceButton.
  auto& price = buy.AddComponent<CaptionedButton>();
  price.size = {520, 150};
  AddShape(buy, "PriceIcon", "diamond", {44, 56}, {112, 0}, {1, 1, 1, 1});
  price.caption = &AddLabel(buy, "Price", "", 56, {190, 0});
  price.onClick = [st] { st->BuyItem(); };
  selector.priceButton = &price;
  GameObject& use = makeButton(skins, "Use", {0, -260}, {0.3f, 0.6f, 0.95f, 1}, "PUT ON", "USAR");
  MakeButton(use, {520, 150}, [st] { st->UseItem(); });
  // Lock gets no click handler: its label only tells the player where the skin comes from.
  GameObject& lock = makeButton(skins, "Lock", {0, -260}, {0.5f, 0.5f, 0.55f, 1}, "DAILY GIFT", "PRESENTE DIÁRIO");
  GameObject& equipped = skins.AddChild("Equipped");
  equipped.AddComponent<RectTransform>().anchoredPosition = {0, -150};
  Translated(AddLabel(equipped, "Label", "", 48, {0, 0}), "EQUIPPED", "EQUIPADO").color = {1, 0.85f, 0.3f, 1};
  // These lookups find the animators that makeButton added, so they must come after the three
  // buttons are built.
  store.useButton = use.GetComponent<Animator>();
  store.buyButton = buy.GetComponent<Animator>();
  store.lockButton = lock.GetComponent<Animator>();
  store.currentEquipped = &equipped;
  store.horizontalSelector = &selector;

  // Must be set before the BuyLife button is built, because its price label is written from
  // lifeData.price. That text is written once here, so a later change to lifeData would not reach
  // it.
  store.lifeData = LifeOffer();
  GameObject& lives = panel.AddChild("LifeOffer");
  lives.AddComponent<RectTransform>();
  AddShape(lives, "Tab", "button", tabSize, livesTab, {0.92f, 0.3f, 0.42f, 1});
  AddShape(lives, "Picture", "item_life", {300, 300}, {0, 260}, {0.92f, 0.3f, 0.42f, 1});
  Translated(AddLabel(lives, "Name", "", 72, {0, 0}), "ONE LIFE", "UMA VIDA");
  Translated(AddLabel(lives, "Note", "", 44, {0, -100}), "spend it to go on after a fall",
             "use para continuar depois de uma queda")
      .color = {1, 0.9f, 0.6f, 1};
  GameObject& life = makeButton(lives, "BuyLife", {0, -260}, {0.92f, 0.3f, 0.42f, 1}, "BUY", "COMPRAR", -90);
  AddShape(life, "PriceIcon", "ruby", {44, 56}, {112, 0}, {1, 1, 1, 1});
  AddLabel(life, "Price", std::to_string(store.lifeData.price), 56, {190, 0});
  MakeButton(life, {520, 150}, [st] { st->BuyLife(); });
  store.skinOffer = &skins;
  store.lifeOffer = &lives;
  store.lifeButton = &life;

  // The tab labels are children of the panel and not of the offers. Inside an offer, a tab would
  // vanish with it and leave no way to switch back. ChangeJewel picks the offer by currency:
  // Diamond for the skins, Ruby for the life.
  MakeButton(Translated(AddLabel(panel, "SkinsTab", "", 52, skinsTab), "SKINS", "SKINS").gameObject(), tabSize,
             [st] { st->ChangeJewel(static_cast<int>(JewelType::Diamond)); });
  MakeButton(Translated(AddLabel(panel, "LivesTab", "", 52, livesTab), "LIVES", "VIDAS").gameObject(), tabSize,
             [st] { st->ChangeJewel(static_cast<int>(JewelType::Ruby)); });

  // The yes and no handlers don't say what is being bought; the store has to remember that from
  // BuyItem or BuyLife until the answer comes.
  const Question ask = MakeQuestion(
      panel, "BuyQuestion", 56, [st] { st->BuyYes(); }, [st] { st->BuyNo(); }, true);
  store.modalWindow = ask.window;
  store.modalBuyAnimator = ask.animator;
  // The tag lives on the question's own window and gets its three handles at once, before its
  // first LateUpdate.
  auto& tag = ask.window->gameObject().AddComponent<QuestionPriceTag>();
  tag.store = &store;
  tag.icon = ask.priceIcon;
  tag.price = ask.priceText;
}

// Settings: the three switches and the two language buttons with flags.
void BuildSettings(GameObject& panel) {
  Translated(AddLabel(panel, "Title", "", 100, {0, 640}), "SETTINGS", "AJUSTES");
  auto& general = panel.AddComponent<GeneralSettingsPanel>();
  auto& sound = panel.AddComponent<SoundSettingsPanel>();
  // One row a switch, in a table: the names in one column, each switch's
  // ON or OFF in the next, the switches in the last.
  const char* rows[3][2] = {{"VIBRATION", "VIBRAÇÃO"}, {"EFFECTS", "EFEITOS"}, {"MUSIC", "MÚSICA"}};
  for (int r = 0; r < 3; ++r) {
    // Rows go down in steps of 180, at 380, 200 and 20; with cards 150 high that leaves a gap of
    // 30 between them.
    const float y = 380 - 180.0f * r;
    // The English caption also serves as the stem of the object names, such as VIBRATIONRow and
    // VIBRATIONSwitch, so changing the wording renames the objects too.
    AddShape(panel, (std::string(rows[r][0]) + "Row").c_str(), "card", {920, 150}, {0, y}, {1, 1, 1, 0.1f});
    Translated(AddLabel(panel, rows[r][0], "", 60, {-220, y}), rows[r][0], rows[r][1]);
    GameObject& sw = panel.AddChild(std::string(rows[r][0]) + "Switch");
    sw.AddComponent<RectTransform>().anchoredPosition = {300, y};
    Switch& toggle = sw.AddComponent<Switch>();
    Text& state = AddLabel(panel, (std::string(rows[r][0]) + "State").c_str(), "", 46, {80, y});
    state.color = {1, 0.9f, 0.6f, 1};
    toggle.caption = &state;
    TranslatedSwitch(toggle, {"ON", "LIGADO"}, {"OFF", "DESLIGADO"});
    // The first row belongs to the general panel, the others to the sound panel in row order:
    // effects first, then music. Reordering the table would connect the switches to the wrong
    // settings.
    if (r == 0)
      general.vibrationToggle = &toggle;
    else
      sound.settings.emplace_back(&toggle);
  }
  GeneralSettingsPanel* settingsPanel = &general;
  // The position in these two arrays is also the number passed to SetLanguageIndex: 0 is English,
  // 1 is Portuguese. Keep flags, names and languageButtons in the same order.
  const char* flags[2] = {"flag_en", "flag_pt"};
  const char* names[2] = {"ENGLISH", "PORTUGUÊS"};
  for (int l = 0; l < 2; ++l) {
    const float x = l == 0 ? -220.0f : 220.0f;
    Image& flag = AddShape(panel, names[l], flags[l], {340, 200}, {x, -240}, {1, 1, 1, 1});
    flag.color = {1, 1, 1, 1};
    AddLabel(flag.gameObject(), "Name", names[l], 50, {0, 0}).color = {0.12f, 0.1f, 0.26f, 1};
    Image& check = AddShape(flag.gameObject(), "Check", "unchecked", {60, 60}, {130, 70}, {1, 0.85f, 0.3f, 1});
    auto& button = flag.gameObject().AddComponent<LanguageButtonController>();
    button.flagImage = &flag;
    button.checkImage = &check;
    // Position 0 is the unchecked picture and position 1 the checked one. The unchecked sprite has
    // a size of zero, the checked one 60 by 60.
    button.buttonSprites = {std::make_shared<Sprite>(Sprite{"unchecked", {0, 0}}),
                            std::make_shared<Sprite>(Sprite{"checked", {60, 60}})};
    general.languageButtons.emplace_back(&button);
    // The index is captured by value, so each flag keeps its own language after the loop variable
    // is gone.
    MakeButton(flag.gameObject(), {340, 200}, [settingsPanel, l] { settingsPanel->SetLanguageIndex(l); });
  }
}

// Credits: the team and the two link buttons.
void BuildCredits(GameObject& panel) {
  Translated(AddLabel(panel, "Title", "", 100, {0, 640}), "CREDITS", "CRÉDITOS");
  Translated(AddLabel(panel, "Made", "", 56, {0, 380}), "made with care by the Tilefall team",
             "feito com carinho pela equipe Tilefall");
  auto& credits = panel.AddComponent<CreditsController>();
  // Each network has a mobile and a desktop address. The buttons pass only the network to GoToApp,
  // so the choice between the two is left to the controller.
  credits.instagramMobile = "https://tilefall.example/social/instagram?from=app";
  credits.instagramDesk = "https://tilefall.example/social/instagram";
  credits.twitterMobile = "https://tilefall.example/social/twitter?from=app";
  credits.twitterDesk = "https://tilefall.example/social/twitter";
  CreditsController* c = &credits;
  // Each choice in this loop tests only k == 0, so a third pass would make a second Twitter button
  // in the same place.
  for (int k = 0; k < 2; ++k) {
    const float y = k == 0 ? 100.0f : -100.0f;
    Image& b = AddShape(panel, k == 0 ? "Instagram" : "Twitter", "button", {620, 150}, {0, y},
                        k == 0 ? Color{0.85f, 0.35f, 0.6f, 1} : Color{0.3f, 0.6f, 0.95f, 1});
    AddLabel(b.gameObject(), "Label", k == 0 ? "INSTAGRAM" : "TWITTER", 60, {0, 0});
    const SocialMedia media = k == 0 ? SocialMedia::Instagram : SocialMedia::Twitter;
    MakeButton(b.gameObject(), {620, 150}, [c, media] { c->GoToApp(media); });
  }
}

// The gift calendar: a row of seven day views, today's large view, the
// collect button with the countdown, the come-back-tomorrow note, and the
// closed look once the pumpkin is taken.
void BuildGiftPanel(GameObject& panel, MenuController& menu) {
  Translated(AddLabel(panel, "Title", "", 96, {0, 700}), "DAILY GIFT", "PRESENTE DIÁRIO");
  auto& gifts = panel.AddComponent<GiftController>();
  auto& timer = panel.AddComponent<GiftTimer>();
  auto& closedLook = panel.AddComponent<GiftTakenPanelController>();
  // Filled before the loop below, which builds one day view for each entry.
  gifts.giftsData = DailyGifts();
  gifts.giftStringMap = DEFAULT_GIFTS_MAP;

  GameObject& regular = panel.AddChild("Regular");
  regular.AddComponent<RectTransform>();
  Translated(AddLabel(regular, "Streak", "", 44, {0, 590}), "come back every day: the seventh gift is a skin",
             "volte todo dia: o sétimo presente é uma skin")
      .color = {1, 0.9f, 0.6f, 1};
  // Each pass adds exactly one view to daysControllers, the skin branch included, so a view's
  // position there matches its gift's position in giftsData.
  for (size_t i = 0; i < gifts.giftsData.size(); ++i) {
    const GiftData& data = gifts.giftsData[i];
    // Centres the row for seven days: day views sit at -444, -296 and so on through 0 to 444. The
    // step of 148 leaves 12 between cards 136 wide. Another number of gifts would put the row off
    // centre.
    const float x = -444 + 148.0f * static_cast<float>(i);
    GameObject& day = regular.AddChild("Day" + std::to_string(data.day));
    day.AddComponent<RectTransform>().anchoredPosition = {x, 400};
    // The skin day has a fixed picture and the word SKIN in place of an amount, and no glow. The
    // continue skips the jewel view, so each day gets a single controller.
    if (data.type == GiftType::Skin) {
      AddShape(day, "Card", "card", {136, 220}, {0, 0}, {1, 0.55f, 0.08f, 0.35f});
      auto& view = day.AddComponent<SkinGiftDayController>();
      view.dayText = &AddLabel(day, "Day", "", 30, {0, 78});
      AddShape(day, "Prize", "gift_skin", {84, 84}, {0, 0}, {1, 0.55f, 0.08f, 1});
      // An image with no size and no alpha: it gives the view's currencyImage something to point
      // at while showing nothing.
      view.currencyImage = &AddShape(day, "Currency", "gift_skin", {0, 0}, {0, 0}, {1, 1, 1, 0});
      AddLabel(day, "Amount", "SKIN", 30, {0, -80});
      gifts.daysControllers.emplace_back(&view);
      continue;
    }
    // The glow is added before the card and is slightly larger, 150 by 236 against 136 by 220, so
    // it shows as a rim of 7 to 8 around it. It starts hidden, and the view receives it as
    // selectedImage.
    GameObject& selected = day.AddChild("Selected");
    selected.AddComponent<RectTransform>();
    AddShape(selected, "Glow", "card", {150, 236}, {0, 0}, {1, 0.75f, 0, 0.9f});
    selected.SetActive(false);
    AddShape(day, "Card", "card", {136, 220}, {0, 0}, {0.12f, 0.1f, 0.28f, 0.95f});
    auto& view = day.AddComponent<JewelGiftDayController>();
    view.dayText = &AddLabel(day, "Day", "", 30, {0, 78});
    view.prizeImage = &AddShape(day, "Prize", "diamond", {56, 70}, {0, 8}, {1, 1, 1, 1});
    view.currencyImage = &AddShape(day, "Currency", "diamond", {22, 28}, {-38, -80}, {1, 1, 1, 1});
    view.prizeText = &AddLabel(day, "Amount", "", 34, {12, -80});
    view.selectedImage = &selected;
    gifts.daysControllers.emplace_back(&view);
  }

  GameObject& today = regular.AddChild("Today");
  today.AddComponent<RectTransform>().anchoredPosition = {0, 20};
  AddShape(today, "Card", "card", {560, 480}, {0, 0}, {0.12f, 0.1f, 0.28f, 0.95f});
  Translated(AddLabel(today, "Day", "", 64, {0, 180}), "TODAY", "HOJE").color = {1, 0.75f, 0, 1};
  auto& big = today.AddComponent<TodayGiftController>();
  big.prizeImage = &AddShape(today, "Prize", "diamond", {160, 200}, {0, 10}, {1, 1, 1, 1});
  big.currencyImage = &AddShape(today, "Currency", "diamond", {48, 60}, {-70, -170}, {1, 1, 1, 1});
  big.prizeText = &AddLabel(today, "Amount", "", 72, {40, -170});
  gifts.todayGiftController = &big;

  GiftController* controller = &gifts;
  // The face and label are children of Collect, and the click sits on Collect itself with the same
  // size as the face. Hiding this one object therefore removes the whole button.
  GameObject& collect = regular.AddChild("Collect");
  collect.AddComponent<RectTransform>().anchoredPosition = {0, -340};
  AddShape(collect, "Button", "button", {560, 150}, {0, 0}, {0.35f, 0.8f, 0.45f, 1});
  Translated(AddLabel(collect, "Label", "", 64, {0, 0}), "COLLECT", "COLETAR");
  MakeButton(collect, {560, 150}, [controller] { controller->CollectGift(); });
  // The countdown hangs under Regular, not under Collect, so hiding the button does not hide it.
  // Its caption is a child and goes wherever the number goes.
  Text& countdown = AddLabel(regular, "Countdown", "", 64, {0, -550});
  Translated(AddLabel(countdown.gameObject(), "Caption", "", 40, {0, 64}), "collect before midnight",
             "colete antes da meia-noite")
      .color = {1, 0.9f, 0.6f, 1};
  // This note lies over the area of the Today card, so the two must not show together. It starts
  // hidden, and the timer is handed both.
  GameObject& tomorrow = regular.AddChild("ReturnTomorrow");
  tomorrow.AddComponent<RectTransform>().anchoredPosition = {0, -40};
  Translated(AddLabel(tomorrow, "Label", "", 64, {0, 40}), "GIFT COLLECTED!", "PRESENTE COLETADO!").color = {1, 0.75f,
                                                                                                             0, 1};
  Translated(AddLabel(tomorrow, "Note", "", 48, {0, -50}), "come back tomorrow for the next one",
             "volte amanhã para o próximo");
  tomorrow.SetActive(false);
  timer.todayPanel = &today;
  timer.collectButton = &collect;
  timer.returnTomorrow = &tomorrow;
  timer.giftController = &gifts;
  timer.timerText = &countdown;

  // Taken is a sibling of Regular, not a child, so that one can be hidden while the other shows.
  GameObject& taken = panel.AddChild("Taken");
  taken.AddComponent<RectTransform>().anchoredPosition = {0, 120};
  AddShape(taken, "Pumpkin", "gift_skin", {320, 320}, {0, 120}, {1, 0.55f, 0.08f, 1});
  Translated(AddLabel(taken, "Label", "", 60, {0, -140}), "EVERY GIFT COLLECTED!", "TODOS OS PRESENTES COLETADOS!")
      .color = {1, 0.75f, 0, 1};
  Translated(AddLabel(taken, "Note", "", 46, {0, -230}), "the pumpkin is yours: find it in the store",
             "a abóbora é sua: ela está na loja");
  taken.SetActive(false);
  closedLook.regularPanel = &regular;
  closedLook.takenPanel = &taken;

  MenuController* m = &menu;
  // Close belongs to the panel itself, so it remains with either look. DisableDailyGifts runs
  // before the menu is told to close the panel, which it finds by the name made from
  // MenuPlace::Gift.
  MakeButton(Translated(AddLabel(panel, "Close", "", 64, {0, -760}), "CLOSE", "FECHAR").gameObject(), {500, 150},
             [m, controller] {
               controller->DisableDailyGifts();
               m->DisablePanel(MenuController::PlaceName(MenuController::MenuPlace::Gift));
             });
}

}  // namespace tf::content
