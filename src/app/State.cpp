#include "app/State.h"

#include <nlohmann/json.hpp>

#include "foundation/MainAssets.h"
#include "platform/Engine.h"

namespace tf::app {

std::string StateJson() {
  nlohmann::ordered_json s;
  const TimeState& t = Engine::Current().Time();
  s["frame"] = t.frameCount;
  s["time"] = t.time;
  s["language"] = ToString(MainAssets::I().gameSettings->language);
  return s.dump();
}

}  // namespace tf::app
