// A poolable interface element (score pop-ups, particle bursts): its pool
// carries a canvas, and UpdateLooking sets its text and picture.
#pragma once

#include <memory>
#include <string>

#include "engine/Assets.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/PooledObject.h"

namespace tf {

class CanvasPooledObject : public PooledObject {
 public:
  const char* ClassName() const override { return "CanvasPooledObject"; }
  Handle<Text> textReference;
  Handle<Image> imageReference;
  void UpdateLooking(const std::shared_ptr<Sprite>& sprite, const std::string& text);

 protected:
  PoolFlags GetPoolFlags() const override { return {true, true}; }
};

}  // namespace tf
