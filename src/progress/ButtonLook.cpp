#include "progress/ButtonLook.h"

#include "engine/GameObject.h"

namespace tf {

namespace {
// The pieces found at the first dimming (which may come at a run's death).
thread_local std::vector<Image*> foundImages;
thread_local std::vector<Text*> foundTexts;
}  // namespace

// Room made with the button, so that its first dimming allocates nothing.
ButtonLook::ButtonLook() {
  images_.reserve(8);
  texts_.reserve(8);
  foundImages.reserve(32);
  foundTexts.reserve(32);
}

void ButtonLook::TakeColours() {
  if (taken_) return;
  taken_ = true;
  foundImages.clear();
  gameObject().GetComponentsInChildren<Image>(foundImages, true);
  for (Image* i : foundImages) images_.emplace_back(i, i->color.a);
  foundTexts.clear();
  gameObject().GetComponentsInChildren<Text>(foundTexts, true);
  for (Text* t : foundTexts) texts_.emplace_back(t, t->color.a);
}

void ButtonLook::ShowCanAct(bool canAct) {
  TakeColours();
  dimmed_ = !canAct;
  const float k = canAct ? 1 : DIMMED_ALPHA;
  for (auto& [image, alpha] : images_) {
    if (image) image->color.a = alpha * k;
  }
  for (auto& [text, alpha] : texts_) {
    if (text) text->color.a = alpha * k;
  }
}

void ButtonLook::Refuse() {
  if (Animator* a = GetComponent<Animator>()) a->SetTrigger("Shake");
}

}  // namespace tf
