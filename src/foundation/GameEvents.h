// The channels of the run and the level. Raisers and listeners of every
// channel are listed in docs/architecture.md (events).
#pragma once

#include "engine/Event.h"
#include "foundation/EventData.h"

namespace tf {

class AddScoreEvent : public Event<AddScoreData> {};
// Raised by the PoolReset of the "Tile" pool after that pool has taken its copies back, passing on
// the restart's behaviour; with Continue, StaticGameController::RestartContinue(true) is called
// after the raise.
class PoolResetEvent : public Event<GameRestartBehaviour> {};
class SpawnTileEvent : public Event<> {};
class GameStartedEvent : public Event<> {};
class RestartGameEvent : public Event<GameRestartBehaviour> {};
class UpdateSpeedEvent : public Event<float> {};
class ChangeThemeEvent : public Event<int> {};
class LoadingEndEvent : public Event<> {};
class InterfaceParticlesEvent : public Event<InterfaceParticleType> {};

class GameEvents {
 public:
  // The leading ::tf:: is needed: each member shares its type's name, and inside the class the
  // plain name would mean the member. `inline` lets many files include this header and still share
  // one channel.
  static inline ::tf::AddScoreEvent AddScoreEvent;
  static inline ::tf::PoolResetEvent PoolResetEvent;
  static inline ::tf::SpawnTileEvent SpawnTileEvent;
  static inline ::tf::GameStartedEvent GameStartedEvent;
  static inline ::tf::RestartGameEvent RestartGameEvent;
  static inline ::tf::UpdateSpeedEvent UpdateSpeedEvent;
  static inline ::tf::ChangeThemeEvent ChangeThemeEvent;
  static inline ::tf::LoadingEndEvent LoadingEndEvent;
  static inline ::tf::InterfaceParticlesEvent InterfaceParticlesEvent;
};

}  // namespace tf
