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

PanelAnimation::Kind PanelAnimation::KindOf(const std::string& state) {
  static const struct {
    const char* name;
    Kind kind;
  } kinds[] = {{"FloatNoLoop", Kind::Pop}, {"Shake", Kind::Shake}, {"Jump", Kind::Jump},         {"Walk", Kind::Walk},
               {"WindowIn", Kind::FadeIn}, {"In", Kind::FadeIn},   {"WindowOut", Kind::FadeOut}, {"Out", Kind::FadeOut},
               {"Shown", Kind::Shown},     {"Open", Kind::Shown},  {"Hidden", Kind::Hidden}};
  for (const auto& k : kinds) {
    if (state == k.name) return k.kind;
  }
  return Kind::None;
}

void PanelAnimation::LateUpdate() {
  if (!animator_) return;
  const Animator::State* s = animator_->CurrentState();
  if (!s) return;
  // The state's name is read once when it is entered, not every frame.
  if (!kindKnown_ || s->hash != kindState_) {
    kind_ = KindOf(s->name);
    kindState_ = s->hash;
    kindKnown_ = true;
  }
  // A tween that has run its course leaves the same place, size and fade
  // every frame after: while they are still as it left them, nothing to do.
  const bool done = kind_ != Kind::Walk && !(animator_->stateTime() < s->length);
  if (done && resting_ && restState_ == s->hash && AsLeft()) return;
  const float k = s->length > 0 ? Clamp01(animator_->stateTime() / s->length) : 1;
  // Motion tweens, from the object's resting place and size.
  Vector3 offset{0, 0, 0};
  float pop = 1;
  if (kind_ == Kind::Pop) pop = 1 + 0.3f * std::sin(3.14159265f * k);
  if (kind_ == Kind::Shake) offset.x = 18 * std::sin(6 * 3.14159265f * k) * (1 - k);
  if (kind_ == Kind::Jump) offset.y = 0.45f * std::sin(3.14159265f * k);
  if (kind_ == Kind::Walk) offset.y = 0.06f * std::abs(std::sin(2 * 3.14159265f * animator_->stateTime() / s->length));
  // A panel at rest is not placed again (nor is what hangs below it).
  const Vector3 position = basePosition_ + offset, scale = baseScale_ * pop;
  if (transform().localPosition() != position) transform().localPosition(position);
  if (transform().localScale() != scale) transform().localScale(scale);
  Leave(done, s->hash);
  if (!group_) return;
  if (s->hash != lastState_) {
    lastState_ = s->hash;
    from_ = group_->alpha;
  }
  const float t = s->length > 0 ? animator_->stateTime() / s->length : 1;
  if (kind_ == Kind::FadeIn) {
    group_->alpha = from_ + (1 - from_) * Ease(t);
  } else if (kind_ == Kind::FadeOut) {
    group_->alpha = from_ * (1 - Ease(t));
  } else if (kind_ == Kind::Shown) {
    group_->alpha = 1;
  } else if (kind_ == Kind::Hidden) {
    group_->alpha = 0;
  }
  // A panel on its way out takes no more clicks; one on its way in does.
  group_->blocksRaycasts = kind_ == Kind::FadeIn || kind_ == Kind::Shown;
  Leave(done, s->hash);
}

void PanelAnimation::Leave(bool done, int state) {
  resting_ = done;
  restState_ = state;
  restPosition_ = transform().localPosition();
  restScale_ = transform().localScale();
  if (CanvasGroup* g = group_) {
    restAlpha_ = g->alpha;
    restBlocks_ = g->blocksRaycasts;
  }
}

bool PanelAnimation::AsLeft() const {
  if (transform().localPosition() != restPosition_ || transform().localScale() != restScale_) return false;
  const CanvasGroup* g = group_;
  return !g || (g->alpha == restAlpha_ && g->blocksRaycasts == restBlocks_);
}

}  // namespace tf
