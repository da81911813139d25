#pragma once
// The rating prompt: the rating button sends the player to the store page and remembers it;
// the rating pop-up offers "rate" or "later" and keeps a stored count of games after which it
// is due again.
#include "platform/engine/component.h"
#include "platform/ui/pointer.h"
#include "ui/panels/Zorvan_ShowHidable.h"

class Zorvan_RatingButton : public engine::Component, public engine::PointerClickHandler {
 public:
  // The stored "Rated" flag.
  static bool Rated();
  // Opens the store listing followed by the app's package identifier, then sets Rated.
  static void OpenUrl();
  void OnPointerClick() override { OpenUrl(); }

 private:
  static void Rated(bool value);
};

class Zorvan_RatingPopUp : public Zorvan_ShowHidable {
 public:
  static constexpr int32_t MIN_GAME_COUNT_AT_START = 5;
  static constexpr int32_t MIN_GAME_COUNT_AFTER_LATER = 50;

  // The stored "Rating_NEXT_MIN_COUNT".
  static int NEXT_MIN_COUNT();
  // Not rated, and more games counted than NEXT_MIN_COUNT.
  static bool Available();

  void OnClickRate();
  void OnClickLater();

 private:
  static void NEXT_MIN_COUNT(int value);
};

// The how-to-play panel shown on the very first game; it has nothing of its own.
class Zorvan_TutorialPanel : public Zorvan_ShowHidable {};
