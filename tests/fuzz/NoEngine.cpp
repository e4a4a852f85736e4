// The fuzz targets run no engine: the local clock the script parser links
// reads no game time.
#include <cstdlib>

#include "engine/Engine.h"

namespace tf {

bool Engine::HasCurrent() {
  return false;
}
Engine& Engine::Current() {
  std::abort();
}

}  // namespace tf
