#include "interface/BackgroundController.h"

#include "engine/Time.h"
#include "foundation/GameEvents.h"
#include "interface/GradientUtils.h"

namespace tf {

void BackgroundController::Start() {
  canvas = GetComponent<Canvas>();
  // The blends' starting slots get their room now, not at the first change of theme.
  // A blend holds the keys of both its themes: room for all of them.
  size_t colorKeys = 0, alphaKeys = 0;
  for (const Gradient& theme : gradients) {
    colorKeys += theme.colorKeys().size();
    alphaKeys += theme.alphaKeys().size();
  }
  for (Gradient& slot : fromGradients_) {
    slot.RebuildKeys([&](std::vector<GradientColorKey>& c, std::vector<GradientAlphaKey>& a) {
      c.reserve(colorKeys);
      a.reserve(alphaKeys);
    });
  }
  GameEvents::ChangeThemeEvent.AddListener(*this, [this](int index) { CallChangeColor(index); });
  StartRoutine(AttachCamera());
}

Routine BackgroundController::ChangeColor(int newGradient) {
  // The gradient it starts from, kept in one of two slots of its own that
  // keep their storage (a blend still running when the next starts keeps its slot).
  Gradient& currentGradient = fromGradients_[nextFrom_];
  nextFrom_ ^= 1;
  currentGradient = gradientEffect->gradient;
  const Gradient& targetGradient = gradients.at(static_cast<size_t>(newGradient));  // authored, never changed
  float timer = 0;
  while (true) {
    GradientUtils::Lerp(currentGradient, targetGradient, timer, gradientEffect->gradient);
    timer += Time::deltaTime();
    co_await WaitForEndOfFrame();
    if (timer >= 1) co_return;
  }
}

Routine BackgroundController::AttachCamera() {
  co_await WaitForSeconds(1);
  cachedCamera_ = Camera::main();
  if (canvas) canvas->worldCamera = cachedCamera_.Get();
}

}  // namespace tf
