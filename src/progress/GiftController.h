// The daily gift calendar: one gift per calendar day of a streak, the last
// a skin. Works out today's streak day at start-up, and again when the panel
// opens on another day than that (a game left open past midnight), keeps one
// status per slot and stores it with the streak's dates at every collection.
// Days are counted between full local dates: a clock moved back before the
// last collection pays nothing and changes nothing. The views it fills are in GiftViews.h.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Routine.h"
#include "foundation/GameTypes.h"
#include "foundation/GiftData.h"

namespace tf {

enum class GiftStatus { Available = 0, Taken = 1 };

// What a day view shows.
struct GiftDto {
  GiftDto(bool isToday, std::string day, std::string amount, GiftType type, std::shared_ptr<Sprite> sprite)
      : IsToday(isToday), Day(std::move(day)), Amount(std::move(amount)), Type(type), Sprite(std::move(sprite)) {}
  const bool IsToday;
  const std::string Day;
  const std::string Amount;
  const GiftType Type;
  const std::shared_ptr<::tf::Sprite> Sprite;
};

class TodayGiftController;
class AbstractGiftDayController;

class GiftController : public Behaviour {
 public:
  const char* ClassName() const override { return "GiftController"; }
  static constexpr int PUMPKIN_INDEX = 5;
  static constexpr const char* PIPE = "|";
  static constexpr const char* SEPARATOR = "-";
  static constexpr const char* DATE_FORMAT = "ddMM";
  static constexpr const char* GIFTS_MAP = "giftsMap";
  static constexpr const char* LAST_COLLECT_DATE = "lastColletDate";
  static constexpr const char* START_STREAK_DATE = "startStreakDate";
  static constexpr const char* HAS_TAKEN_SKIN = "hasTakenSkin";
  // The same two days with their year, "YYYY-MM-DD", beside the "ddMM" keys
  // (which other readers of the file know).
  static constexpr const char* START_STREAK_FULL_DATE = "startStreakFullDate";
  static constexpr const char* LAST_COLLECT_FULL_DATE = "lastCollectFullDate";

  std::int64_t phoneVibrationTime = 60;
  std::string giftStringMap;
  Handle<TodayGiftController> todayGiftController;
  std::vector<GiftData> giftsData;
  std::vector<Handle<AbstractGiftDayController>> daysControllers;

  void Start() override;
  void EnableDailyGifts();
  void DisableDailyGifts();
  void CollectGift();
  // True while today's gift is still there to collect.
  bool IsTodaysGiftWaiting() const;

  int currentDay() const { return currentDay_; }
  bool calendarClosed() const { return closed_; }
  // The clock reads a day before the last collection: the calendar waits,
  // showing that collection, until the day comes round again.
  bool heldBack() const { return heldBack_; }
  const std::vector<GiftStatus>& gifts() const { return gifts_; }

  // The status text: one slot per piece between bars, the empty piece after
  // the last bar included. A piece is read only as the game writes it (its
  // slot, "-", 0 or 1); any other piece leaves its slot Available.
  static std::vector<GiftStatus> ParseGiftsMap(const std::string& text);
  static std::string GiftsMapText(const std::vector<GiftStatus>& gifts);

 private:
  // The streak day and the statuses as a start of the game works them out.
  void LoadCalendar();
  void CheckDates();
  bool ShouldResetStreakDay() const;
  void ResetGiftTimes();
  void PopulateGiftsArray(const std::string& map);
  void UpdateItemsData();
  void TakeGift(const GiftData& data);
  std::string GetAmountString(int i) const;
  std::string GetDayString(int i, bool isToday) const;
  bool IsTodayNode(int i) const;
  Routine LoadDailyGifts();

  int currentDay_ = 0;
  // The local day the calendar was worked out for: today's gift is that
  // day's, and a collection is stored under it.
  std::chrono::local_days calendarDay_{};
  // The first day of the running streak, stored with its year at the next
  // collection (a file of an older game holds only its "ddMM").
  std::chrono::local_days streakStart_{};
  Language language_ = Language::EN;
  std::vector<GiftStatus> gifts_;
  bool closed_ = false;
  bool heldBack_ = false;
};

}  // namespace tf
