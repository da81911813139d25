#pragma once
// The one way the game sells help: an optional confirmation that names the price, then payment
// with coins when they reach (given back when the help cannot be given), else a rewarded video
// whose reward gives it; and the help given once per offer, however often "Yes" is pressed while
// the confirmation goes or the reward is reported.
//
//   PaidActions::Offer({.title = "Hint", .coinsMessage = "Use {0} coins to see the best move?",
//                       .videoMessage = "Watch a video to see the best move.", .price = 25,
//                       .grant = GiveHint},
//                      Game::ConfirmInPopUp);
#include <functional>
#include <optional>
#include <string>

#include "platform/ui/phrase.h"

struct PaidAction {
  std::string title;         // of the confirmation
  std::string coinsMessage;  // the confirmation while the coins reach; "{0}" takes the price
  std::string videoMessage;  // the confirmation otherwise
  std::optional<int> price;  // in coins; none: a rewarded video only
  // Gives the help: true when given. False after a coin payment gives the coins back.
  std::function<bool()> grant;
};

// Asks the player; `answer` hears their reply, as often as they give it.
using Confirmation = std::function<void(const std::string& title, const engine::Phrase& message,
                                        const std::function<void(bool)>& answer)>;

namespace PaidActions {

// Offers `action`: through `confirm` when given, else paid at once (the button that asked was
// the confirmation).
void Offer(PaidAction action, const Confirmation& confirm = nullptr);

}  // namespace PaidActions
