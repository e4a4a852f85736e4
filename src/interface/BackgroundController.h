// Blends the background's gradient to a theme over one second at every
// ChangeThemeEvent, and puts the background canvas on the main camera one
// second after it starts.
#pragma once

#include <vector>

#include "platform/Behaviour.h"
#include "platform/Curves.h"
#include "platform/render/Renderers.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GradientEffect.h"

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
};

}  // namespace tf
