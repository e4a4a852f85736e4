/*
 * Keeps the current bridge in one shared slot, which stays empty until Use fills it.
 */
#include "engine/JavaBridge.h"

namespace tf {

namespace {
std::shared_ptr<JavaBridge>& Slot() {
  static std::shared_ptr<JavaBridge> bridge;
  return bridge;
}
}  // namespace

JavaBridge* JavaBridge::Current() {
  return Slot().get();
}
void JavaBridge::Use(std::shared_ptr<JavaBridge> bridge) {
  Slot() = std::move(bridge);
}

}  // namespace tf
