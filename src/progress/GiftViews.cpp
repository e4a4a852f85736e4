/*
 * Puts the gift calendar's state on screen. The gift controller hands each day's GiftDto to that
 * day's view, and today's to the large view as well, while the countdown and the closed look
 * follow the interface and store events. The views are filled again at each opening of the panel,
 * so they must undo what an earlier filling changed. Handles that are not set are skipped.
 */
#include "progress/GiftViews.h"

#include "engine/PlayerPrefs.h"
#include "engine/TextOut.h"
#include "foundation/InterfaceEvents.h"
#include "foundation/MainAssets.h"
#include "foundation/StoreEvents.h"

namespace tf {

Color ParseHtmlColor(const std::string& hex) {
  unsigned v[4] = {255, 255, 255, 255};
  // The number of colour bytes, two digits each: #FFBF00 has three and reads as 255, 191 and 0,
  // while alpha keeps its starting 255.
  const size_t n = hex.size() == 7 ? 3 : hex.size() == 9 ? 4 : 0;
  if (n == 0 || hex[0] != '#') return {1, 1, 1, 1};
  for (size_t k = 0; k < n; ++k) {
    unsigned byte = 0;
    for (size_t d = 0; d < 2; ++d) {
      const char c = hex[1 + 2 * k + d];
      const int digit = c >= '0' && c <= '9'   ? c - '0'
                        : c >= 'a' && c <= 'f' ? c - 'a' + 10
                        : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                               : -1;
      if (digit < 0) return {1, 1, 1, 1};
      byte = byte * 16 + static_cast<unsigned>(digit);
    }
    v[k] = byte;
  }
  return {v[0] / 255.0f, v[1] / 255.0f, v[2] / 255.0f, v[3] / 255.0f};
}

void JewelGiftDayController::SetupDayData(const GiftDto& dto) {
  if (prizeImage) prizeImage->sprite = dto.Sprite;
  if (currencyImage) currencyImage->sprite = MainAssets::I().GetSpriteForImage(dto.Type);
  if (prizeText) prizeText->text = dto.Amount;
  if (dayText) dayText->text = dto.Day;
  // Taken once, before the amber goes on below: a reading at a later filling could keep amber as
  // the authored colour. It also fills the optionals that the lines below dereference.
  if (prizeText && !prizeColor_) prizeColor_ = prizeText->color;
  if (dayText && !dayColor_) dayColor_ = dayText->color;
  // Today moves on while the game stays open: yesterday's view goes back
  // to its authored look.
  const Color amber = ParseHtmlColor(COLOR_HEX);
  if (selectedImage) selectedImage->SetActive(dto.IsToday);
  if (prizeText) prizeText->color = dto.IsToday ? amber : *prizeColor_;
  if (dayText) dayText->color = dto.IsToday ? amber : *dayColor_;
}

void SkinGiftDayController::SetupDayData(const GiftDto& dto) {
  if (dayText) dayText->text = dto.Day;
}

void TodayGiftController::SetupDayData(const GiftDto& dto) {
  const MainAssets& assets = MainAssets::I();
  // Must come before the skin's branch, which makes the picture fully transparent. Read after
  // that, the kept colour would leave a later gem gift's currency invisible.
  if (currencyImage && !currencyColor_) currencyColor_ = currencyImage->color;
  if (dto.Type == GiftType::Skin) {
    if (currencyImage) currencyImage->color = {0, 0, 0, 0};
    if (prizeImage) prizeImage->sprite = assets.GetSpriteForImage(GiftType::Skin);
  } else {
    if (prizeImage) prizeImage->sprite = dto.Sprite;
    if (currencyImage) {
      currencyImage->sprite = assets.GetSpriteForImage(dto.Type);
      currencyImage->color = *currencyColor_;
    }
  }
  if (prizeText) prizeText->text = dto.Amount;
}

void GiftTimer::Start() {
  InterfaceEvents::GiftPanelOpenEvent.AddListener(*this, [this] { StartTimer(); });
  InterfaceEvents::GiftPanelCloseEvent.AddListener(*this, [this] { StopTimer(); });
  InterfaceEvents::GiftCollectedEvent.AddListener(*this, [this] { EnableTomorrowText(); });
}

LocalTime GiftTimer::GetNextDayDateTime() {
  using namespace std::chrono;
  // Rounding down to whole days gives today's local midnight, so 14:30 on 5 March leads to 00:00
  // on 6 March.
  return floor<days>(LocalClock::Now()) + days{1};
}

std::string GiftTimer::FormatSpan(std::chrono::seconds span) {
  long long s = span.count();
  if (s < 0) s = -s;
  // A span of 90061 seconds leaves 3661 here and reads 01:01:01; one of -5 seconds reads 00:00:05.
  s %= 24LL * 3600;
  return ZeroPadded(s / 3600, 2) + ":" + ZeroPadded(s / 60 % 60, 2) + ":" + ZeroPadded(s % 60, 2);
}

void GiftTimer::UpdateTimerText() {
  if (timerText) timerText->text = FormatSpan(targetTime - LocalClock::Now());
}

void GiftTimer::StartTimer() {
  // The gift controller works out a new day's calendar before it raises the open event, so this
  // question is answered for the day of opening.
  if (!giftController || !giftController->IsTodaysGiftWaiting()) {
    EnableTomorrowText();
    return;
  }
  ShowTodaysGift(true);
  targetTime = GetNextDayDateTime();
  UpdateTimerText();
  StartRoutine(RunTimerRoutine());
}

void GiftTimer::StopTimer() {
  // The countdown routine loops without an exit of its own, so closing the panel is what ends it.
  StopAllRoutines();
}

void GiftTimer::EnableTomorrowText() {
  ShowTodaysGift(false);
}

void GiftTimer::ShowTodaysGift(bool show) {
  if (returnTomorrow) returnTomorrow->SetActive(!show);
  if (timerText) timerText->gameObject().SetActive(show);
  if (collectButton) collectButton->SetActive(show);
  if (todayPanel) todayPanel->SetActive(show);
}

Routine GiftTimer::RunTimerRoutine() {
  while (true) {
    UpdateTimerText();
    co_await WaitForSeconds(1);
  }
}

void GiftTakenPanelController::Start() {
  // The event covers a skin taken while the game runs, the direct call below one taken in an
  // earlier run. The handler tests the stored key both times, so an unlock without that key leaves
  // the panels as they are.
  StoreEvents::SkinUnlockEvent.AddListener(*this, [this](int) { HandleShowPanel(); });
  HandleShowPanel();
}

void GiftTakenPanelController::HandleShowPanel() {
  if (!PlayerPrefs::HasKey(HAS_TAKEN_SKIN)) return;
  if (takenPanel) takenPanel->SetActive(true);
  if (regularPanel) regularPanel->SetActive(false);
}

}  // namespace tf
