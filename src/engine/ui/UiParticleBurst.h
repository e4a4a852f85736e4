// A burst of pictures on a canvas: when its object is enabled, every child
// that has an Image and a RectTransform flies off from the object's centre
// in a fan of directions, falls, shrinks and fades out over `duration`;
// then `onFinished` runs once (a pooled burst goes back to its pool there).
// The directions are fixed per piece, so a burst looks the same every time.
#pragma once

#include <vector>

#include "engine/Behaviour.h"
#include "engine/Function.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace tf {

class Image;
class RectTransform;

class UiParticleBurst : public Behaviour {
 public:
  const char* ClassName() const override { return "UiParticleBurst"; }
  float duration = 1.2f;  // seconds of game time
  float speed = 900;      // canvas units per second at the start
  float gravity = 1200;   // canvas units per second per second, downwards
  float spread = 360;     // degrees of the fan, centred on straight up
  Function<void()> onFinished;

  void OnEnable() override;
  void Update() override;
  float elapsed() const { return elapsed_; }
  bool finished() const { return finished_; }

 private:
  struct Piece {
    Handle<RectTransform> rect;
    Handle<Image> image;
    Vector2 velocity;
    Vector2 size;
  };
  void Place();
  std::vector<Piece> pieces_ = [] {  // room made with the copy, so its first burst in a run allocates nothing
    std::vector<Piece> v;
    v.reserve(16);
    return v;
  }();
  float elapsed_ = 0;
  bool finished_ = false;
};

}  // namespace tf
