// A poolable sound player. Its pool is not reset by a restart: sounds play
// on through it.
#pragma once

#include "foundation/PooledObject.h"

namespace tf {

class SoundPooledObject : public PooledObject {
 public:
  const char* ClassName() const override { return "SoundPooledObject"; }

 protected:
  PoolFlags GetPoolFlags() const override { return {false, false}; }
};

}  // namespace tf
