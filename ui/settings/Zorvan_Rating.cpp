/*
 * Decides when the rating pop-up may be offered and handles its answers, with its state kept in
 * preferences. Rating opens the store listing and sets the rated flag; choosing later stores a new
 * game count threshold. Both then hide the pop-up.
 */
#include "ui/settings/Zorvan_Rating.h"

#include "core/game/Zorvan_GameManager.h"
#include "core/prefs/PrefKeys.h"
#include "platform/base/browser.h"
#include "platform/base/log.h"
#include "ui/settings/Zorvan_GameSettings.h"

bool Zorvan_RatingButton::Rated() {
  return PrefKeys::ReadFlag(PrefKeys::RATED);
}

void Zorvan_RatingButton::Rated(bool value) {
  PrefKeys::WriteFlag(PrefKeys::RATED, value);
}

void Zorvan_RatingButton::OpenUrl() {
  if (const auto settings = Zorvan_GameSettings::Default()) {
    if (settings->StoreListingUrl().empty())
      engine::LogError("game settings: _storeListingUrl is empty");
    else
      engine::Browser().OpenUrl(settings->StoreListingUrl() + settings->ApplicationIdentifier());
  }
  // While this flag is set, Available returns false.
  Rated(true);
}

int Zorvan_RatingPopUp::NEXT_MIN_COUNT() {
  return PrefKeys::Read(PrefKeys::RATING_NEXT_MIN_COUNT);
}

void Zorvan_RatingPopUp::NEXT_MIN_COUNT(int value) {
  PrefKeys::Write(PrefKeys::RATING_NEXT_MIN_COUNT, value);
}

bool Zorvan_RatingPopUp::Available() {
  if (Zorvan_RatingButton::Rated()) return false;
  // The total must exceed the threshold: with a threshold of 10, a total of 10 is not enough but
  // 11 is.
  return NEXT_MIN_COUNT() < MyGame::Zorvan_GameManager::TOTAL_GAME_COUNT();
}

void Zorvan_RatingPopUp::OnClickRate() {
  Zorvan_RatingButton::OpenUrl();
  Hide(true, nullptr);
}

void Zorvan_RatingPopUp::OnClickLater() {
  // Starts from the current total, not the old threshold, so the wait is measured from this press.
  NEXT_MIN_COUNT(PrefKeys::AddWithin(PrefKeys::RATING_NEXT_MIN_COUNT,
                                     MyGame::Zorvan_GameManager::TOTAL_GAME_COUNT(),
                                     MIN_GAME_COUNT_AFTER_LATER));
  Hide(true, nullptr);
}
