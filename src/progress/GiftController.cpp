#include "progress/GiftController.h"

#include "device/InGameSoundManager.h"
#include "device/VibrationUtils.h"
#include "engine/LocalClock.h"
#include "engine/PlayerPrefs.h"
#include "foundation/GameData.h"
#include "foundation/GameEvents.h"
#include "foundation/InterfaceEvents.h"
#include "foundation/MainAssets.h"
#include "foundation/StoreEvents.h"
#include "progress/DayMonth.h"
#include "progress/GiftViews.h"

namespace tf {

namespace {
LocalDay Today() {
  return std::chrono::floor<std::chrono::days>(LocalClock::Now());
}

// A stored day: its full date when that is there and names the same day
// and month (a reader that knows only "ddMM" may have written the day since),
// else the most recent such day not after today.
std::optional<LocalDay> StoredDay(const char* key, const char* fullKey, LocalDay today) {
  if (!PlayerPrefs::HasKey(key)) return std::nullopt;
  const std::string dayMonth = PlayerPrefs::GetString(key);
  if (const std::optional<LocalDay> full = ParseFullDate(PlayerPrefs::GetString(fullKey));
      full && FormatDayMonth(*full) == dayMonth) {
    return full;
  }
  return ParseDayMonth(dayMonth, today);
}

void StoreDay(const char* key, const char* fullKey, LocalDay day) {
  PlayerPrefs::SetString(key, FormatDayMonth(day));
  PlayerPrefs::SetString(fullKey, FormatFullDate(day));
}

}  // namespace

void GiftController::Start() {
  if (PlayerPrefs::HasKey(HAS_TAKEN_SKIN)) {
    closed_ = true;
    return;
  }
  LoadCalendar();
}

void GiftController::LoadCalendar() {
  calendarDay_ = Today();
  CheckDates();
  PopulateGiftsArray(PlayerPrefs::HasKey(GIFTS_MAP) ? PlayerPrefs::GetString(GIFTS_MAP) : giftStringMap);
}

void GiftController::CheckDates() {
  heldBack_ = false;
  const std::optional<LocalDay> start = StoredDay(START_STREAK_DATE, START_STREAK_FULL_DATE, calendarDay_);
  const std::optional<LocalDay> last = StoredDay(LAST_COLLECT_DATE, LAST_COLLECT_FULL_DATE, calendarDay_);
  if (start) streakStart_ = *start;
  if (start && last && *last > calendarDay_ && *start <= *last) {
    // The clock was moved back: the streak stays as it was, its last
    // collection shown as today's, until the calendar reaches that day.
    heldBack_ = true;
    currentDay_ = LocalClock::DaysLived(*start, *last);
    return;
  }
  if (!start || ShouldResetStreakDay()) {
    ResetGiftTimes();
    return;
  }
  // Whole days from the start's midnight to now: the days between.
  currentDay_ = LocalClock::DaysLived(*start, calendarDay_);
  // A start after today, or older than the calendar, is no running streak.
  if (currentDay_ < 0 || currentDay_ >= static_cast<int>(giftsData.size())) ResetGiftTimes();
}

bool GiftController::ShouldResetStreakDay() const {
  const std::optional<LocalDay> last = StoredDay(LAST_COLLECT_DATE, LAST_COLLECT_FULL_DATE, calendarDay_);
  // Two days or more since the last collection.
  return !last || LocalClock::DaysLived(*last, calendarDay_) > 1;
}

void GiftController::ResetGiftTimes() {
  currentDay_ = 0;
  streakStart_ = calendarDay_;
  PlayerPrefs::Batch together;
  StoreDay(START_STREAK_DATE, START_STREAK_FULL_DATE, calendarDay_);
  PlayerPrefs::DeleteKey(LAST_COLLECT_DATE);
  PlayerPrefs::DeleteKey(LAST_COLLECT_FULL_DATE);
  PlayerPrefs::DeleteKey(GIFTS_MAP);
}

void GiftController::PopulateGiftsArray(const std::string& map) {
  gifts_ = ParseGiftsMap(map);
  // Every gift has a slot, whatever the text held.
  if (gifts_.size() < giftsData.size()) gifts_.resize(giftsData.size(), GiftStatus::Available);
}

void GiftController::EnableDailyGifts() {
  // A game left open past midnight offers the new day's gift, as a new
  // start of the game would.
  if (!closed_ && Today() != calendarDay_) LoadCalendar();
  language_ = MainAssets::I().gameSettings->language;
  StartRoutine(LoadDailyGifts());
  InterfaceEvents::GiftPanelOpenEvent.Invoke();
}

void GiftController::DisableDailyGifts() {
  InterfaceEvents::GiftPanelCloseEvent.Invoke();
}

bool GiftController::IsTodaysGiftWaiting() const {
  // With the calendar closed there is nothing left to collect.
  return !closed_ && !heldBack_ && currentDay_ >= 0 && currentDay_ < static_cast<int>(gifts_.size()) &&
         gifts_[static_cast<size_t>(currentDay_)] == GiftStatus::Available;
}

void GiftController::CollectGift() {
  if (!IsTodaysGiftWaiting() || currentDay_ >= static_cast<int>(giftsData.size())) return;
  // The gift's credit and the calendar reach storage in one write.
  PlayerPrefs::Batch together;
  gifts_[static_cast<size_t>(currentDay_)] = GiftStatus::Taken;
  TakeGift(giftsData[static_cast<size_t>(currentDay_)]);
  UpdateItemsData();
  VibrationUtils::Vibrate(phoneVibrationTime, -1, false);
  InterfaceEvents::GiftCollectedEvent.Invoke();
}

void GiftController::TakeGift(const GiftData& data) {
  const SoundSettings& volumes = *MainAssets::I().soundSettings;
  InGameSoundManager::PlaySound(Sound::StoreChange, volumes.storeChange);
  InGameSoundManager::PlaySound(Sound::JewelsParticles, volumes.jewelsParticles);
  if (data.type == GiftType::Skin) {
    PlayerPrefs::SetInt(HAS_TAKEN_SKIN, 1);
    closed_ = true;  // the last gift: the calendar is over for good
    StoreEvents::SkinUnlockEvent.Invoke(PUMPKIN_INDEX);
    return;
  }
  StoreEvents::UpdateGemsEvent.Invoke(UpdateGemsData(data.amount, data.type == GiftType::Ruby ? 1 : 0));
  GameEvents::InterfaceParticlesEvent.Invoke(InterfaceParticleType::Ruby);
  GameEvents::InterfaceParticlesEvent.Invoke(InterfaceParticleType::Diamonds);
}

void GiftController::UpdateItemsData() {
  PlayerPrefs::SetString(GIFTS_MAP, GiftsMapText(gifts_));
  // The day whose gift this is: today, or yesterday for a panel still open
  // from before midnight (today's gift comes with the next opening).
  StoreDay(LAST_COLLECT_DATE, LAST_COLLECT_FULL_DATE, calendarDay_);
  StoreDay(START_STREAK_DATE, START_STREAK_FULL_DATE, streakStart_);
  GameData::SaveValues();
}

bool GiftController::IsTodayNode(int i) const {
  return currentDay_ + 1 == giftsData.at(static_cast<size_t>(i)).day;
}

std::string GiftController::GetAmountString(int i) const {
  return "x" + std::to_string(giftsData.at(static_cast<size_t>(i)).amount);
}

std::string GiftController::GetDayString(int i, bool isToday) const {
  if (isToday) return language_ == Language::PT ? "HOJE" : "TODAY";
  return std::string(language_ == Language::PT ? "DIA" : "DAY") + " " +
         std::to_string(giftsData.at(static_cast<size_t>(i)).day);
}

Routine GiftController::LoadDailyGifts() {
  for (size_t i = 0; i < daysControllers.size(); ++i) {
    if (i > 0) co_await WaitForEndOfFrame();
    const int k = static_cast<int>(i);
    const bool today = IsTodayNode(k);
    const GiftData& data = giftsData.at(i);
    const GiftDto dto(today, GetDayString(k, today), GetAmountString(k), data.type, data.sprite);
    if (today && todayGiftController) todayGiftController->SetupDayData(dto);
    daysControllers[i]->SetupDayData(dto);
  }
}

}  // namespace tf
