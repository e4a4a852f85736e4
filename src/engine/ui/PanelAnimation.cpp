#include "engine/ui/PanelAnimation.h"

#include <cmath>

#include "engine/GameObject.h"

namespace tf {

namespace {
float Ease(float t) {
  t = Clamp01(t);
  return t * t * (3 - 2 * t);
}
}  // namespace

void PanelAnimation::Awake() {
  animator_ = GetComponent<Animator>();
  group_ = GetComponent<CanvasGroup>();
  if (group_) from_ = group_->alpha;
  basePosition_ = transform().localPosition();
  baseScale_ = transform().localScale();
}

void PanelAnimation::LateUpdate() {
  if (!animator_) return;
  const Animator::State* s = animator_->CurrentState();
  if (!s) return;
  const float k = s->length > 0 ? Clamp01(animator_->stateTime() / s->length) : 1;
  // Motion tweens, from the object's resting place and size.
  Vector3 offset{0, 0, 0};
  float pop = 1;
  if (s->name == "FloatNoLoop") pop = 1 + 0.3f * std::sin(3.14159265f * k);
  if (s->name == "Shake") offset.x = 18 * std::sin(6 * 3.14159265f * k) * (1 - k);
  if (s->name == "Jump") offset.y = 0.45f * std::sin(3.14159265f * k);
  if (s->name == "Walk") offset.y = 0.06f * std::abs(std::sin(2 * 3.14159265f * animator_->stateTime() / s->length));
  transform().localPosition(basePosition_ + offset);
  transform().localScale(baseScale_ * pop);
  if (!group_) return;
  if (s->hash != lastState_) {
    lastState_ = s->hash;
    from_ = group_->alpha;
  }
  const float t = s->length > 0 ? animator_->stateTime() / s->length : 1;
  if (s->name == "WindowIn" || s->name == "In") {
    group_->alpha = from_ + (1 - from_) * Ease(t);
  } else if (s->name == "WindowOut" || s->name == "Out") {
    group_->alpha = from_ * (1 - Ease(t));
  } else if (s->name == "Shown" || s->name == "Open") {
    group_->alpha = 1;
  } else if (s->name == "Hidden") {
    group_->alpha = 0;
  }
  // A panel on its way out takes no more clicks; one on its way in does.
  group_->blocksRaycasts = s->name == "WindowIn" || s->name == "In" || s->name == "Shown" || s->name == "Open";
}

}  // namespace tf
