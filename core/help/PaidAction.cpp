/*
 * Turns one offer of help into at most one payment attempt and one grant. Offer puts the action in
 * a shared record that the confirmation and video callbacks hold, so its two flags outlast the
 * call and span repeated answers.
 */
#include "core/help/PaidAction.h"

#include <fmt/format.h>

#include <memory>
#include <utility>

#include "ads/api/AdService.h"
#include "core/prefs/Zorvan_PlayerState.h"

namespace {

// One offer from the confirmation to the help given.
struct Offered {
  PaidAction action;
  bool answered = false;  // "Yes" has been heard
  bool granted = false;   // a grant has been tried: a reward counts once

  bool CoinsReach() const {
    return action.price.has_value() && Zorvan_PlayerState::Coins() >= *action.price;
  }
  bool GrantOnce() {
    if (granted || !action.grant) return false;
    // Set before the grant runs, so a grant that fails is not tried again.
    granted = true;
    return action.grant();
  }
};

void Pay(const std::shared_ptr<Offered>& offer) {
  if (offer->answered) return;
  offer->answered = true;
  // The balance is read again here, as it may have changed since the message was chosen.
  if (offer->CoinsReach()) {
    Zorvan_PlayerState::Pay(*offer->action.price, [&offer] { return offer->GrantOnce(); });
  } else {
    AdService::ShowRewardedOrLoad([offer] { offer->GrantOnce(); });
  }
}

}  // namespace

namespace PaidActions {

void Offer(PaidAction action, const Confirmation& confirm) {
  auto offer = std::make_shared<Offered>(Offered{std::move(action)});
  if (!confirm) {
    Pay(offer);
    return;
  }
  const PaidAction& a = offer->action;
  const engine::Phrase message = offer->CoinsReach()
                                     ? engine::Phrase(a.coinsMessage, {engine::PhraseArg(*a.price)})
                                     : engine::Phrase(a.videoMessage);
  // A "No" changes nothing in the offer, so a later "Yes" still pays.
  confirm(a.title, message, [offer](bool yes) {
    if (yes) Pay(offer);
  });
}

}  // namespace PaidActions
