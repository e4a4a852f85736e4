/*
 * Puts together the parts the interface scenes are made of, by adding components and child objects
 * to what the caller passes in. AddShape and AddLabel are the base: AddBackdrop stretches a shape,
 * and MakeQuestion combines shapes, labels, buttons and an animator into one window. Texts in two
 * languages are left to controllers that sit on the same object as the label or switch they serve.
 */
#include "content/Widgets.h"

#include <memory>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/PanelAnimation.h"
#include "engine/ui/RectTransform.h"
#include "foundation/InterfaceEvents.h"
#include "foundation/MainAssets.h"
#include "interface/MenuController.h"
#include "interface/Settings.h"

namespace tf::content {

namespace {
// Keeps a switch's words for on and off in the current language.
class SwitchLanguageController : public Behaviour {
 public:
  const char* ClassName() const override { return "SwitchLanguageController"; }
  // Words holds bare pointers, so the texts must outlive this controller; string literals do.
  SwitchLanguageController(Words on, Words off) : on_(on), off_(off) {}
  void Start() override {
    // The event covers later changes only, so the current language is applied once by hand right
    // after.
    InterfaceEvents::LanguageChangeEvent.AddListener(*this, [this](Language l) { ChangeLanguage(l); });
    ChangeLanguage(MainAssets::I().gameSettings->language);
  }

 private:
  // Looks for the Switch on its own object, which is where TranslatedSwitch puts it. Any language
  // but PT gets the English words.
  void ChangeLanguage(Language language) {
    Switch* toggle = GetComponent<Switch>();
    const bool pt = language == Language::PT;
    toggle->onText = pt ? on_.pt : on_.en;
    toggle->offText = pt ? off_.pt : off_.en;
    toggle->UpdateCaption();
  }
  Words on_, off_;
};
}  // namespace

GameObject& MakeCanvas(Scene& scene, const char* name, int sortingOrder, RenderMode mode) {
  GameObject& root = scene.CreateObject(name);
  auto& canvas = root.AddComponent<Canvas>();
  canvas.renderMode = mode;
  canvas.sortingOrder = sortingOrder;
  auto& scaler = root.AddComponent<CanvasScaler>();
  scaler.uiScaleMode = ScaleMode::ScaleWithScreenSize;
  scaler.referenceResolution = {1080, 1920};
  // 1 matches the height alone: the canvas stays 1920 units tall and its width follows the screen.
  // A 1080 x 2400 screen scales by 1.25 and is 864 units wide, so wide content can run over the
  // sides.
  scaler.matchWidthOrHeight = 1;
  return root;
}

Animator& AddPanel(GameObject& panel, bool shown) {
  auto& a = panel.AddComponent<Animator>();
  // The resting state that matches `shown` is added first, and the alpha below agrees with it.
  // WINDOW_IN and WINDOW_OUT play once and lead on to these two by name, so the spelling must
  // match.
  a.AddState(shown ? "Shown" : "Hidden", 1, true);
  a.AddState(shown ? "Hidden" : "Shown", 1, true);
  a.AddState(MenuController::WINDOW_IN, 0.35f, false, "Shown");
  a.AddState(MenuController::WINDOW_OUT, 0.35f, false, "Hidden");
  panel.AddComponent<CanvasGroup>().alpha = shown ? 1 : 0;
  panel.AddComponent<PanelAnimation>();
  return a;
}

Image& AddShape(GameObject& parent, const char* name, const char* sprite, Vector2 size, Vector2 at, Color color) {
  GameObject& g = parent.AddChild(name);
  auto& rect = g.AddComponent<RectTransform>();
  rect.anchoredPosition = at;
  rect.sizeDelta = size;
  auto& img = g.AddComponent<Image>();
  img.sprite = std::make_shared<Sprite>(Sprite{sprite, size});
  img.color = color;
  return img;
}

Image& AddBackdrop(GameObject& parent, const char* name, Color color) {
  Image& img = AddShape(parent, name, "backdrop", {1080, 1920}, {0, 0}, color);
  // Relies on AddShape having put a RectTransform on the object.
  img.gameObject().GetComponent<RectTransform>()->stretchToScreen = true;
  return img;
}

Text& AddLabel(GameObject& parent, const char* name, const std::string& text, float size, Vector2 at) {
  GameObject& g = parent.AddChild(name);
  auto& rect = g.AddComponent<RectTransform>();
  rect.anchoredPosition = at;
  rect.sizeDelta = {900, size * 1.4f};
  auto& label = g.AddComponent<Text>();
  label.text = text;
  label.fontSize = size;
  return label;
}

Text& Translated(Text& label, const char* en, const char* pt) {
  label.gameObject().AddComponent<TextLanguageController>(std::vector<std::string>{en, pt});
  return label;
}

void TranslatedSwitch(Switch& toggle, Words on, Words off) {
  toggle.gameObject().AddComponent<SwitchLanguageController>(on, off);
}

// The clickable size is separate from the size of the picture, so a caller that changes one has to
// change the other.
void MakeButton(GameObject& g, Vector2 size, Function<void()> onClick) {
  auto& b = g.AddComponent<Button>();
  b.size = size;
  b.onClick = std::move(onClick);
}

Question MakeQuestion(GameObject& parent, const char* name, float textSize, Function<void()> yes, Function<void()> no,
                      bool withPrice) {
  GameObject& question = parent.AddChild(name);
  auto& qa = question.AddComponent<Animator>();
  // Hidden and Open are the resting states; In and Out play once for 0.3 s and lead to Open and
  // Hidden.
  qa.AddState("Hidden", 1, true).AddState("In", 0.3f, false, "Open").AddState("Open", 1, true);
  qa.AddState("Out", 0.3f, false, "Hidden");
  question.AddComponent<CanvasGroup>().alpha = 0;
  question.AddComponent<PanelAnimation>();
  auto& modal = question.AddComponent<ModalWindow>();
  // It holds the whole screen while open: what is behind is shaded well
  // down, and the window itself is solid, with a bright edge, so that its
  // question reads over any screen.
  AddBackdrop(question, "Shade", {0.02f, 0.02f, 0.06f, 0.72f});
  // 20 units larger than the window both ways, at the same centre, so a rim of 10 units shows on
  // each side.
  AddShape(question, "Edge", "window", {980, 620}, {0, 90}, {1, 0.78f, 0.3f, 1});
  AddShape(question, "Window", "window", {960, 600}, {0, 90}, {0.13f, 0.11f, 0.26f, 1});
  // The whole question, as the game sets it; two large lines show it.
  Text& whole = AddLabel(question, "Description", "", textSize, {0, 260});
  // Fully transparent: this label carries the text for the modal window, while the two lines below
  // are what is seen.
  whole.color.a = 0;
  modal.descriptionLabel = &whole;
  const float top = withPrice ? 300 : 250;  // without a price the lines stand lower, nearer the answers
  for (int line = 0; line < 2; ++line) {
    // Lines are 1.45 text sizes apart: with a size of 60 and a price, the first stands at 300 and
    // the second at 213.
    modal.descriptionLines.emplace_back(&AddLabel(question, line == 0 ? "Line1" : "Line2", "", textSize,
                                                  {0, top - 1.45f * textSize * static_cast<float>(line)}));
  }
  // Without a price both price pointers stay null, so the owner must not use them then.
  Question q{&qa, &modal, nullptr, nullptr};
  if (withPrice) {
    // The price with its currency's picture: what a yes pays.
    q.priceIcon = &AddShape(question, "PriceIcon", "diamond", {64, 80}, {-60, 110}, {1, 1, 1, 1});
    q.priceText = &AddLabel(question, "Price", "", 72, {40, 110});
    q.priceText->color = {1, 0.85f, 0.3f, 1};
  }
  MakeButton(AddShape(question, "Yes", "button", {300, 130}, {-180, -60}, {0.35f, 0.8f, 0.45f, 1}).gameObject(),
             {300, 130}, std::move(yes));
  // The label is a sibling of the button, not its child, so both have to be moved together.
  Translated(AddLabel(question, "YesLabel", "", 64, {-180, -60}), "YES", "SIM");
  MakeButton(AddShape(question, "No", "button", {300, 130}, {180, -60}, {0.9f, 0.35f, 0.35f, 1}).gameObject(),
             {300, 130}, std::move(no));
  Translated(AddLabel(question, "NoLabel", "", 64, {180, -60}), "NO", "NÃO");
  return q;
}

}  // namespace tf::content
