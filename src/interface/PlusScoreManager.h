// Answers every gem pick-up with a floating "+n" pop-up that rises and
// fades out over three seconds.
#pragma once

#include "engine/Behaviour.h"
#include "engine/Math.h"
#include "foundation/CanvasPooledObject.h"
#include "foundation/EventData.h"

namespace tf {

class PlusScoreManager : public Behaviour {
 public:
  const char* ClassName() const override { return "PlusScoreManager"; }
  PlusScoreManager();

  float xRandomFactor = 200;  // pixels
  float yRandomFactor = 300;  // pixels
  CanvasPooledObject* scoreTemplate = nullptr;

  void Awake() override;

 private:
  void StartScorePlusEffect(const AddScoreData& data);
  Routine FadeAway(float fadeTime, CanvasPooledObject* plusScoreObject);

  const Vector3 upPos{0, 0.5f, 0};
  Vector2 screenMiddle;  // screen pixels, taken again at every pick-up
};

}  // namespace tf
