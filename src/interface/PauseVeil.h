// While the application is paused (the window has lost its focus, or the
// page is hidden) a veil lies over the whole game and says how to go on; it
// lifts when the game resumes. The game's time stands still meanwhile, so
// the veil comes and goes at once, without a fade.
#pragma once

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Object.h"

namespace tf {

class PauseVeil : public Behaviour {
 public:
  const char* ClassName() const override { return "PauseVeil"; }
  Handle<GameObject> veil;
  // The note for a pointer ("click to go on") and for a touch screen.
  Handle<GameObject> mouseNote;
  Handle<GameObject> touchNote;

  void Start() override;
  void OnApplicationPause(bool paused) override;
};

}  // namespace tf
