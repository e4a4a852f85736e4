/*
 * Holds the one installed vibrator and shares its ownership; installing another, or null, lets go
 * of the one before.
 */
#include "engine/PageVibrator.h"

namespace tf {

namespace {
std::shared_ptr<PageVibrator>& Slot() {
  static std::shared_ptr<PageVibrator> vibrator;
  return vibrator;
}
}  // namespace

PageVibrator* PageVibrator::Current() {
  return Slot().get();
}
void PageVibrator::Use(std::shared_ptr<PageVibrator> vibrator) {
  Slot() = std::move(vibrator);
}

}  // namespace tf
