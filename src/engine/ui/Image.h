// A picture (sprite) drawn with a colour on a canvas.
#pragma once

#include <memory>

#include "engine/Assets.h"
#include "engine/Behaviour.h"

namespace tf {

class Image : public Behaviour {
 public:
  const char* ClassName() const override { return "Image"; }
  std::shared_ptr<Sprite> sprite;
  Color color{1, 1, 1, 1};
  bool raycastTarget = true;
};

}  // namespace tf
