// Takes a pool's copies in use back on every restart of the run, so that
// the next run reuses them. The pool of the template named "Tile" then
// raises PoolResetEvent, from which a continued run lays its path.
#pragma once

#include "engine/Behaviour.h"

namespace tf {

class PoolReset : public Behaviour {
 public:
  const char* ClassName() const override { return "PoolReset"; }
  bool shouldInvokeEvent = false;
  void Start() override;
};

}  // namespace tf
