// The player's saved progress: the equipped skin, the best score, the lives
// and the two gem counts. One shared record per process, loaded from the
// preference store on first use; written by SaveValues, and by SaveSoon at
// most once a second of the device's clock while a run changes its counts. A stored text that is
// not such a record is kept under a key of its own, never overwritten.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace tf {

class GameData {
 public:
  static constexpr const char* KEY = "GameData";
  static constexpr const char* INITIALIZED_KEY = "GameDataInitialized";

  std::int32_t skinIndex = 0;
  std::int32_t maxScore = 0;
  std::int32_t lifeAmount = 0;
  std::array<std::int32_t, 2> jewelsAmount{0, 0};

  static GameData& GetSerializedInstance();
  // Writes the shared record under "GameData"; nothing before it exists.
  static void SaveValues();

  // Paced writes while a run goes on, so that a crash loses at most the last
  // second's gems and a fast headless run or a phone is not held up by a
  // flush to disk per second of play. `now` is the device's monotonic clock
  // in seconds (Time::deviceSeconds).
  static constexpr double SAVE_INTERVAL = 1.0;
  // The record changed: it is written at once when the last paced write is
  // SAVE_INTERVAL or more ago, else by SaveIfDue once that much has passed.
  static void SaveSoon(double now);
  // Writes a change SaveSoon held back, once it is due (called every frame).
  static void SaveIfDue(double now);
  // Writes a change SaveSoon held back, now: what the game shows outside
  // (a state line) is on storage too.
  static void SavePending();

  // The stored text: {"skinIndex":2,"maxScore":57,"lifeAmount":1,"jewelsAmount":[12,3]}
  std::string ToJson() const;
  // The same text written into `out`, which keeps its storage: a save made
  // during a run allocates nothing once `out` has held a record.
  void WriteJson(std::string& out) const;
  // A record of exactly that layout, or nothing.
  static std::optional<GameData> FromJson(const std::string& text);
  // For any other JSON object: each member of the record that is sound,
  // the rest as in a fresh record. Nothing for text that is no object.
  static std::optional<GameData> ReadSoundMembers(const std::string& text);

  // Forgets the shared record (tests: a new process).
  static void ResetForNewProcess();

 private:
  static GameData GetInstance();
};

}  // namespace tf
