// The game's 26 channels by name, in the holders' declared order: for the
// upkeep of the process (dropping listeners whose owner is gone) and for
// checks that no channel grows.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "foundation/GameEvents.h"
#include "foundation/InterfaceEvents.h"
#include "foundation/PlayerEvents.h"
#include "foundation/StoreEvents.h"

namespace tf {

// Calls f(name, channel) for every channel.
template <class F>
void ForEachChannel(F&& f) {
  // Here `f` is called as an lvalue and not forwarded, because the same callable serves each line.
  // The channel goes in as itself, so a callable that takes it by reference works on the live
  // channel. Nothing ties the text to the channel beside it: a rename has to change both.
  f("GameEvents.AddScoreEvent", GameEvents::AddScoreEvent);
  f("GameEvents.PoolResetEvent", GameEvents::PoolResetEvent);
  f("GameEvents.SpawnTileEvent", GameEvents::SpawnTileEvent);
  f("GameEvents.GameStartedEvent", GameEvents::GameStartedEvent);
  f("GameEvents.RestartGameEvent", GameEvents::RestartGameEvent);
  f("GameEvents.UpdateSpeedEvent", GameEvents::UpdateSpeedEvent);
  f("GameEvents.ChangeThemeEvent", GameEvents::ChangeThemeEvent);
  f("GameEvents.LoadingEndEvent", GameEvents::LoadingEndEvent);
  f("GameEvents.InterfaceParticlesEvent", GameEvents::InterfaceParticlesEvent);
  // Positions follow the order of these calls: nine GameEvents channels come first, so this one
  // has index 9 in a list built from them.
  f("InterfaceEvents.UpdateScore", InterfaceEvents::UpdateScore);
  f("InterfaceEvents.ItemsTextUpdate", InterfaceEvents::ItemsTextUpdate);
  f("InterfaceEvents.JewelsTextUpdate", InterfaceEvents::JewelsTextUpdate);
  f("InterfaceEvents.NewMaxScoreEvent", InterfaceEvents::NewMaxScoreEvent);
  f("InterfaceEvents.LanguageChangeEvent", InterfaceEvents::LanguageChangeEvent);
  f("InterfaceEvents.GiftPanelOpenEvent", InterfaceEvents::GiftPanelOpenEvent);
  f("InterfaceEvents.GiftPanelCloseEvent", InterfaceEvents::GiftPanelCloseEvent);
  f("InterfaceEvents.GiftCollectedEvent", InterfaceEvents::GiftCollectedEvent);
  f("PlayerEvents.TapEvent", PlayerEvents::TapEvent);
  f("PlayerEvents.JumpEvent", PlayerEvents::JumpEvent);
  f("PlayerEvents.EndJumpEvent", PlayerEvents::EndJumpEvent);
  f("PlayerEvents.EquipItemEvent", PlayerEvents::EquipItemEvent);
  f("PlayerEvents.PlayerDeadEvent", PlayerEvents::PlayerDeadEvent);
  // A channel left out of this list is skipped silently by everything built on it, so a new one
  // needs its own line here.
  f("StoreEvents.LifeItemEvent", StoreEvents::LifeItemEvent);
  f("StoreEvents.UpdateGemsEvent", StoreEvents::UpdateGemsEvent);
  f("StoreEvents.ItemChangedEvent", StoreEvents::ItemChangedEvent);
  f("StoreEvents.SkinUnlockEvent", StoreEvents::SkinUnlockEvent);
}

// The length of every channel's listener list, by name.
inline std::vector<std::pair<std::string, std::size_t>> ChannelListenerCounts() {
  // A vector keeps the call order, so two snapshots can be compared position by position.
  std::vector<std::pair<std::string, std::size_t>> counts;
  // The generic `channel` parameter lets one lambda accept channels of different types. A channel
  // with no listeners still gets its entry, with 0.
  ForEachChannel(
      [&counts](const char* name, const auto& channel) { counts.emplace_back(name, channel.ListenerCount()); });
  return counts;
}

}  // namespace tf
