#include "progress/GemsController.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/Time.h"
#include "foundation/InterfaceEvents.h"
#include "foundation/StoreEvents.h"

namespace tf {

namespace {
// count + delta, held at the ends of the record's range instead of wrapping.
std::int32_t Saturated(std::int32_t count, int delta) {
  const std::int64_t sum = static_cast<std::int64_t>(count) + delta;
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}
}  // namespace

GemsController::GemsController() : gameData(GameData::GetSerializedInstance()) {
  currentGemsList.assign(GEMS_AMOUNT, 0);
  PopulateCurrentGems();
}

void GemsController::Create() {
  std::shared_ptr<GemsController> wallet(new GemsController());
  wallet->Subscribe();
}

void GemsController::Subscribe() {
  auto self = shared_from_this();
  StoreEvents::UpdateGemsEvent.AddListener([self](UpdateGemsData d) { self->UpdateGems(d); });
  StoreEvents::LifeItemEvent.AddListener([self](int delta) { self->LifeItemChange(delta); });
}

void GemsController::PopulateCurrentGems() {
  for (int i = 0; i < GEMS_AMOUNT; ++i)
    currentGemsList[static_cast<size_t>(i)] = gameData.jewelsAmount[static_cast<size_t>(i)];
  Announce();
}

void GemsController::Announce() {
  InterfaceEvents::JewelsTextUpdate.Invoke(currentGemsList);
  InterfaceEvents::ItemsTextUpdate.Invoke(gameData.lifeAmount);
}

void GemsController::UpdateGems(const UpdateGemsData& data) {
  const auto i = static_cast<size_t>(data.gemIndex);
  currentGemsList.at(i) = Saturated(currentGemsList.at(i), data.gemDelta);
  gameData.jewelsAmount.at(i) = currentGemsList[i];
  Announce();
  // A gem picked up in a run reaches storage within the device's second.
  GameData::SaveSoon(Time::deviceSeconds());
}

void GemsController::LifeItemChange(int delta) {
  gameData.lifeAmount = Saturated(gameData.lifeAmount, delta);
  // A life bought or spent on a continue is stored with the change, and shows
  // at once wherever lives are counted.
  GameData::SaveValues();
  InterfaceEvents::ItemsTextUpdate.Invoke(gameData.lifeAmount);
}

}  // namespace tf
