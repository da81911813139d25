/*
 * Draws the panel from stored state and turns presses into changes of that state. The panel holds
 * references to its widgets but no copy of coins, switches or chosen look, so the handlers that
 * change something end in Refresh, which reads it all again. An unowned look takes a longer path:
 * price check, confirmation in the shared pop-up, then Buy.
 */
#include "ui/settings/Zorvan_SettingsPanel.h"

#include <fmt/format.h>

#include <memory>

#include "core/audio/Zorvan_AudioManager.h"
#include "core/game/Zorvan_Language.h"
#include "core/prefs/PrefKeys.h"
#include "core/prefs/Zorvan_PlayerState.h"
#include "core/timer/TimeManager.h"
#include "platform/engine/fields.h"
#include "platform/ui/strings.h"
#include "ui/settings/Zorvan_GameSettings.h"
#include "ui/start/Zorvan_SharedUI.h"

namespace {

// Leaves the label untouched when it already reads as the phrase's English text, so a Refresh with
// nothing new writes nothing. A missing button or label is skipped.
void SetLabel(engine::Button* b, const engine::Phrase& text) {
  if (b == nullptr) return;
  engine::Text* label = b->Label();
  if (label != nullptr && label->GetText() != engine::Strings().English(text)) label->SetText(text);
}

}  // namespace

void Zorvan_SettingsPanel::Visit(engine::FieldVisitor& v) {
  Zorvan_ShowHidable::Visit(v);
  v("_coinsTxt", _coinsTxt);
  v("_timerBtn", _timerBtn);
  v("_soundBtn", _soundBtn);
  v("_languageBtn", _languageBtn);
  v("_lookButtons", _lookButtons);
}

void Zorvan_SettingsPanel::OnEnable() {
  Zorvan_ShowHidable::OnEnable();
  Refresh();
}

bool Zorvan_SettingsPanel::Owned(int look) {
  return Zorvan_PlayerState::OwnsBallLook(look);
}

void Zorvan_SettingsPanel::Refresh() {
  if (_coinsTxt) _coinsTxt->SetText(engine::Phrase("Coins: {0}", {Zorvan_PlayerState::Coins()}));
  SetLabel(_timerBtn.get(), TimeManager::IsTimerEnabled() ? "Timer: On" : "Timer: Off");
  SetLabel(_soundBtn.get(), Zorvan_AudioManager::IsSoundEnable() ? "Sound: On" : "Sound: Off");
  SetLabel(_languageBtn.get(),
           engine::Phrase("Language: {0}",
                          {engine::PhraseArg::Literal(engine::Strings().LanguageName())}));
  const HelpSettings help = Zorvan_GameSettings::Help();
  const int chosen = PrefKeys::Read(PrefKeys::BALL_LOOK);
  for (size_t i = 0; i < _lookButtons.size(); ++i) {
    engine::Button* b = _lookButtons[i].get();
    if (b == nullptr) continue;
    // Buttons past the end of the list are hidden and then skipped, since ballLooks[i] would be
    // out of range. With 5 buttons and 3 looks, buttons 3 and 4 disappear.
    b->GetObject()->SetActive(i < help.ballLooks.size());
    if (i >= help.ballLooks.size()) continue;
    const auto& look = help.ballLooks[i];
    const int n = static_cast<int>(i);
    const engine::PhraseArg name = engine::PhraseArg::Term(look.name);
    // The chosen look is tested first, so it gets the check mark without its ownership being
    // asked; an owned look shows its name alone, and the others add their price.
    SetLabel(b, n == chosen ? engine::Phrase("{0} \u2713", {name})
                : Owned(n)  ? engine::Phrase(look.name)
                            : engine::Phrase("{0} \u00b7 {1}", {name, look.price}));
  }
}

void Zorvan_SettingsPanel::OnClickTimer() {
  // Without an argument the call reads the switch; with one it sets it.
  TimeManager::IsTimerEnabled(!TimeManager::IsTimerEnabled());
  Refresh();
}

void Zorvan_SettingsPanel::OnClickSound() {
  Zorvan_AudioManager::IsSoundEnable(!Zorvan_AudioManager::IsSoundEnable());
  Refresh();
}

void Zorvan_SettingsPanel::OnClickLanguage() {
  Zorvan_Language::Next();
  Refresh();
}

void Zorvan_SettingsPanel::OnClickLook(int look) {
  const HelpSettings help = Zorvan_GameSettings::Help();
  // An index outside the list ends here, before it can reach ballLooks or the stored choice.
  if (look < 0 || static_cast<size_t>(look) >= help.ballLooks.size()) return;
  if (Owned(look)) {
    Zorvan_PlayerState::ChooseBallLook(look);
    Refresh();
    return;
  }
  const BallLookSetting& setting = help.ballLooks[static_cast<size_t>(look)];
  const int coins = Zorvan_PlayerState::Coins();
  // Having exactly the price is enough: at a price of 300, 299 coins bring the message and 300 the
  // confirmation.
  if (coins < setting.price) {
    Zorvan_SharedUIManager::PopUpPanel()->ShowAsInfo(
        "Not enough coins",
        engine::Phrase(
            "The {0} balls cost {1} coins; you have {2}. Each video after a level gives {3}.",
            {engine::PhraseArg::Term(setting.name), setting.price, coins, 100}),
        nullptr);
    return;
  }
  engine::Ref<Zorvan_SettingsPanel> self = this;
  // Shared by all copies of the callback, so a second yes buys nothing even if it comes through
  // another copy.
  auto answered = std::make_shared<bool>(false);
  // The answer may come after this method has returned, so the price is captured by value:
  // `setting` points into the local `help`. The panel reference is tested before use for the same
  // reason.
  Zorvan_SharedUIManager::PopUpPanel()->ShowAsConfirmation(
      "Ball look",
      engine::Phrase("Use {0} coins to unlock the {1} balls?",
                     {setting.price, engine::PhraseArg::Term(setting.name)}),
      [self, answered, look, price = setting.price](bool yes) {
        if (!yes || *answered) return;
        *answered = true;
        if (self) self->Buy(look, price);
      });
}

void Zorvan_SettingsPanel::Buy(int look, int price) {
  Zorvan_PlayerState::BuyBallLook(look, price);
  Refresh();
}
