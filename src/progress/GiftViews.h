// The gift panel's views: the small view of each day, the large view of
// today's gift, the countdown to midnight with the collect button and the
// come-back-tomorrow note, and the closed look once the skin is taken.
// They only show what the gift controller and its channels tell them.
#pragma once

#include <chrono>
#include <optional>

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/LocalClock.h"
#include "engine/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "progress/GiftController.h"

namespace tf {

class IDay {
 public:
  virtual ~IDay() = default;
  virtual void SetupDayData(const GiftDto& giftData) = 0;
};

class AbstractGiftDayController : public Behaviour, public IDay {
 public:
  Handle<Image> currencyImage;
  Handle<Text> dayText;
};

class JewelGiftDayController : public AbstractGiftDayController {
 public:
  const char* ClassName() const override { return "JewelGiftDayController"; }
  static constexpr const char* COLOR_HEX = "#FFBF00";
  Handle<Image> prizeImage;
  Handle<GameObject> selectedImage;
  Handle<Text> prizeText;
  void SetupDayData(const GiftDto& dto) override;

 private:
  // The texts' colours as authored, for a day that is no longer today.
  std::optional<Color> prizeColor_, dayColor_;
};

class SkinGiftDayController : public AbstractGiftDayController {
 public:
  const char* ClassName() const override { return "SkinGiftDayController"; }
  void SetupDayData(const GiftDto& dto) override;
};

class TodayGiftController : public AbstractGiftDayController {
 public:
  const char* ClassName() const override { return "TodayGiftController"; }
  Handle<Image> prizeImage;
  Handle<Text> prizeText;
  void SetupDayData(const GiftDto& dto) override;

 private:
  // The currency picture's colour as authored, for a gem gift after the
  // skin's (a streak begun again while the game stays open).
  std::optional<Color> currencyColor_;
};

class GiftTimer : public Behaviour {
 public:
  const char* ClassName() const override { return "GiftTimer"; }
  static constexpr const char* DATE_FORMAT = "hh\\:mm\\:ss";
  Handle<GameObject> todayPanel;
  Handle<GameObject> collectButton;
  Handle<GameObject> returnTomorrow;
  Handle<GiftController> giftController;
  Handle<Text> timerText;
  LocalTime targetTime{};

  void Start() override;
  static LocalTime GetNextDayDateTime();
  // The hours of the day part, minutes and seconds of a span, two digits
  // each; whole days and the sign are not shown.
  static std::string FormatSpan(std::chrono::seconds span);
  void UpdateTimerText();

 private:
  void StartTimer();
  void StopTimer();
  void EnableTomorrowText();
  // Today's gift with its collect button and countdown, or the note.
  void ShowTodaysGift(bool show);
  Routine RunTimerRoutine();
};

class GiftTakenPanelController : public Behaviour {
 public:
  const char* ClassName() const override { return "GiftTakenPanelController"; }
  static constexpr const char* HAS_TAKEN_SKIN = "hasTakenSkin";
  Handle<GameObject> regularPanel;
  Handle<GameObject> takenPanel;
  void Start() override;

 private:
  void HandleShowPanel();
};

// "#RRGGBB" (or "#RRGGBBAA") as a colour; opaque white when it is not one.
Color ParseHtmlColor(const std::string& hex);

}  // namespace tf
