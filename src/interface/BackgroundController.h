// Blends the background's gradient to a theme over one second at every
// ChangeThemeEvent, and puts the background canvas on the main camera one
// second after it starts.
#pragma once

#include <array>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Curves.h"
#include "engine/render/Renderers.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GradientEffect.h"

namespace tf {

class BackgroundController : public Behaviour {
 public:
  const char* ClassName() const override { return "BackgroundController"; }
  Handle<GradientEffect> gradientEffect;
  std::vector<Gradient> gradients;  // the themes, at least three

  void Start() override;
  void CallChangeColor(int newGradient) { StartRoutine(ChangeColor(newGradient)); }
  Camera* cachedCamera() const { return cachedCamera_.Get(); }

 private:
  Routine ChangeColor(int newGradient);
  Routine AttachCamera();
  Handle<Canvas> canvas;
  Handle<Camera> cachedCamera_;
  std::array<Gradient, 2> fromGradients_;
  int nextFrom_ = 0;
};

}  // namespace tf
