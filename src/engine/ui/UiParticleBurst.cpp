/*
 * Throws child pictures outward and places them by formula from the time since enabling, so frame
 * steps add no drift. The first enabling that finds pieces fixes their velocities and full sizes;
 * later ones only rewind the clock. Update advances that clock and replaces the pieces until the
 * duration is reached.
 */
#include "engine/ui/UiParticleBurst.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace tf {

void UiParticleBurst::OnEnable() {
  if (pieces_.empty()) {
    for (const auto& child : gameObject().children()) {
      auto* rect = child->GetComponent<RectTransform>();
      auto* image = child->GetComponent<Image>();
      if (rect && image) pieces_.push_back({rect, image, {0, 0}, rect->sizeDelta});
    }
    const size_t n = pieces_.size();
    for (size_t i = 0; i < n; ++i) {
      // Evenly over the fan, each a little off its place and at its own speed.
      const float k = static_cast<float>(i);
      // Scatters the pieces without a random source. With 4 pieces and a spread of 360, piece 0
      // gets jitter -0.5, across 0.05 - 0.5 = -0.45 and an angle of 90 - 162 = -72 degrees.
      const float jitter = std::fmod(k * 0.618034f, 1.0f) - 0.5f;
      const float across = n > 1 ? (k + 0.5f + 0.6f * jitter) / static_cast<float>(n) - 0.5f : 0;
      const float angle = glm::radians(90 + across * spread);
      const float pace = 0.55f + 0.45f * std::fmod(k * 0.381966f + 0.2f, 1.0f);
      pieces_[i].velocity = Vector2{std::cos(angle), std::sin(angle)} * (speed * pace);
    }
  }
  elapsed_ = 0;
  finished_ = false;
  Place();
}

void UiParticleBurst::Update() {
  if (finished_) return;
  elapsed_ += Time::deltaTime();
  if (elapsed_ < duration) {
    Place();
    return;
  }
  // Set before the callback runs, so that an OnEnable from inside it is not overwritten.
  finished_ = true;
  for (Piece& p : pieces_) {
    if (Image* image = p.image.Get()) image->color.a = 0;
  }
  if (onFinished) onFinished();
}

void UiParticleBurst::Place() {
  const float t = elapsed_, life = duration > 0 ? Clamp01(elapsed_ / duration) : 1;
  for (Piece& p : pieces_) {
    RectTransform* rect = p.rect.Get();
    Image* image = p.image.Get();
    if (!rect || !image) continue;
    rect->anchoredPosition = p.velocity * t + Vector2{0, -0.5f * gravity * t * t};
    rect->sizeDelta = p.size * (1 - 0.45f * life);
    image->color.a = 1 - life * life;
  }
}

}  // namespace tf
