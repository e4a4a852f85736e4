/*
 * Once a frame, turns the animator's current state and the progress through it into the canvas
 * group's alpha. from_ keeps the alpha found on entering a state, so a fade cut short at 0.4 hands
 * over to the next one at 0.4 without a visible step.
 */
#include "platform/ui/PanelAnimation.h"

#include "platform/GameObject.h"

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
}

void PanelAnimation::LateUpdate() {
  if (!animator_ || !group_) return;
  const Animator::State* s = animator_->CurrentState();
  if (!s) return;
  if (s->hash != lastState_) {
    lastState_ = s->hash;
    from_ = group_->alpha;
  }
  // A state of zero length counts as finished, which avoids the division by zero.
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
