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

std::optional<LocalDay> StoredDay(const char* key, LocalDay today) {
  if (!PlayerPrefs::HasKey(key)) return std::nullopt;
  return ParseDayMonth(PlayerPrefs::GetString(key), today);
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
  const std::optional<LocalDay> start = StoredDay(START_STREAK_DATE, calendarDay_);
  if (!start || ShouldResetStreakDay()) {
    ResetGiftTimes();
    return;
  }
  // Whole days from the start's midnight to now: the calendar days between.
  currentDay_ = DaysBetween(*start, calendarDay_);
  // A start older than the calendar (only a date read in an earlier year
  // gets here) cannot be a running streak.
  if (currentDay_ >= static_cast<int>(giftsData.size())) ResetGiftTimes();
}

bool GiftController::ShouldResetStreakDay() const {
  const std::optional<LocalDay> last = StoredDay(LAST_COLLECT_DATE, calendarDay_);
  // More than 24 hours between the two midnights: two calendar days or more.
  return !last || DaysBetween(*last, calendarDay_) > 1;
}

void GiftController::ResetGiftTimes() {
  currentDay_ = 0;
  PlayerPrefs::Batch together;
  PlayerPrefs::SetString(START_STREAK_DATE, FormatDayMonth(calendarDay_));
  PlayerPrefs::DeleteKey(LAST_COLLECT_DATE);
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

bool GiftController::HasCollectedToday() const {
  // With the calendar closed there is nothing left to collect.
  return !closed_ && currentDay_ < static_cast<int>(gifts_.size()) &&
         gifts_[static_cast<size_t>(currentDay_)] == GiftStatus::Available;
}

void GiftController::CollectGift() {
  if (!HasCollectedToday() || currentDay_ >= static_cast<int>(giftsData.size())) return;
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
  PlayerPrefs::SetString(LAST_COLLECT_DATE, FormatDayMonth(calendarDay_));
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
