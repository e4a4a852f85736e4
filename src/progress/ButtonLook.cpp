#include "progress/ButtonLook.h"

#include "engine/GameObject.h"

namespace tf {

void ButtonLook::TakeColours() {
  if (taken_) return;
  taken_ = true;
  std::vector<Image*> images;
  gameObject().GetComponentsInChildren<Image>(images, true);
  for (Image* i : images) images_.emplace_back(i, i->color.a);
  std::vector<Text*> texts;
  gameObject().GetComponentsInChildren<Text>(texts, true);
  for (Text* t : texts) texts_.emplace_back(t, t->color.a);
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
