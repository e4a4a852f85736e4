#include "content/Widgets.h"

#include <memory>
#include <vector>

#include "interface/MenuController.h"
#include "interface/Settings.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/PanelAnimation.h"
#include "engine/ui/RectTransform.h"

namespace tf::content {

GameObject& MakeCanvas(Scene& scene, const char* name, int sortingOrder, RenderMode mode) {
  GameObject& root = scene.CreateObject(name);
  auto& canvas = root.AddComponent<Canvas>();
  canvas.renderMode = mode;
  canvas.sortingOrder = sortingOrder;
  auto& scaler = root.AddComponent<CanvasScaler>();
  scaler.uiScaleMode = ScaleMode::ScaleWithScreenSize;
  scaler.referenceResolution = {1080, 1920};
  scaler.matchWidthOrHeight = 1;
  return root;
}

Animator& AddPanel(GameObject& panel, bool shown) {
  auto& a = panel.AddComponent<Animator>();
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

void MakeButton(GameObject& g, Vector2 size, std::function<void()> onClick) {
  auto& b = g.AddComponent<Button>();
  b.size = size;
  b.onClick = std::move(onClick);
}

Question MakeQuestion(GameObject& parent, const char* name, float textSize, std::function<void()> yes, std::function<void()> no) {
  GameObject& question = parent.AddChild(name);
  auto& qa = question.AddComponent<Animator>();
  qa.AddState("Hidden", 1, true).AddState("In", 0.3f, false, "Open").AddState("Open", 1, true);
  qa.AddState("Out", 0.3f, false, "Hidden");
  question.AddComponent<CanvasGroup>().alpha = 0;
  question.AddComponent<PanelAnimation>();
  auto& modal = question.AddComponent<ModalWindow>();
  // It holds the whole screen while open: what is behind is shaded.
  AddShape(question, "Shade", "backdrop", {1080, 1920}, {0, 0}, {0, 0, 0, 0.45f});
  AddShape(question, "Window", "window", {900, 520}, {0, 60}, {0.16f, 0.13f, 0.3f, 0.97f});
  modal.descriptionLabel = &AddLabel(question, "Description", "", textSize, {0, 160});
  MakeButton(AddShape(question, "Yes", "button", {300, 130}, {-180, -60}, {0.35f, 0.8f, 0.45f, 1}).gameObject(), {300, 130},
             std::move(yes));
  Translated(AddLabel(question, "YesLabel", "", 60, {-180, -60}), "YES", "SIM");
  MakeButton(AddShape(question, "No", "button", {300, 130}, {180, -60}, {0.9f, 0.35f, 0.35f, 1}).gameObject(), {300, 130},
             std::move(no));
  Translated(AddLabel(question, "NoLabel", "", 60, {180, -60}), "NO", "NÃO");
  return {&qa, &modal};
}

}  // namespace tf::content
