#include "ui/settings/Zorvan_SettingsPanel.h"

#include <fmt/format.h>

#include <memory>

#include "core/audio/Zorvan_AudioManager.h"
#include "core/prefs/PrefKeys.h"
#include "core/prefs/Zorvan_PlayerState.h"
#include "core/timer/TimeManager.h"
#include "platform/engine/fields.h"
#include "ui/settings/Zorvan_GameSettings.h"
#include "ui/start/Zorvan_SharedUI.h"

namespace {

void SetLabel(engine::Button* b, const std::string& text) {
  if (b == nullptr) return;
  if (engine::Text* label = b->Label(); label != nullptr && label->GetText() != text)
    label->SetText(text);
}

}  // namespace

void Zorvan_SettingsPanel::Visit(engine::FieldVisitor& v) {
  Zorvan_ShowHidable::Visit(v);
  v("_coinsTxt", _coinsTxt);
  v("_timerBtn", _timerBtn);
  v("_soundBtn", _soundBtn);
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
  if (_coinsTxt) _coinsTxt->SetText(fmt::format("Coins: {}", Zorvan_PlayerState::Coins()));
  SetLabel(_timerBtn.get(), TimeManager::IsTimerEnabled() ? "Timer: On" : "Timer: Off");
  SetLabel(_soundBtn.get(), Zorvan_AudioManager::IsSoundEnable() ? "Sound: On" : "Sound: Off");
  const HelpSettings help = Zorvan_GameSettings::Help();
  const int chosen = PrefKeys::Read(PrefKeys::BALL_LOOK);
  for (size_t i = 0; i < _lookButtons.size(); ++i) {
    engine::Button* b = _lookButtons[i].get();
    if (b == nullptr) continue;
    b->GetObject()->SetActive(i < help.ballLooks.size());
    if (i >= help.ballLooks.size()) continue;
    const auto& look = help.ballLooks[i];
    const int n = static_cast<int>(i);
    SetLabel(b, n == chosen ? look.name + " \u2713"
                : Owned(n)  ? look.name
                            : fmt::format("{} \u00b7 {}", look.name, look.price));
  }
}

void Zorvan_SettingsPanel::OnClickTimer() {
  TimeManager::IsTimerEnabled(!TimeManager::IsTimerEnabled());
  Refresh();
}

void Zorvan_SettingsPanel::OnClickSound() {
  Zorvan_AudioManager::IsSoundEnable(!Zorvan_AudioManager::IsSoundEnable());
  Refresh();
}

void Zorvan_SettingsPanel::OnClickLook(int look) {
  const HelpSettings help = Zorvan_GameSettings::Help();
  if (look < 0 || static_cast<size_t>(look) >= help.ballLooks.size()) return;
  if (Owned(look)) {
    Zorvan_PlayerState::ChooseBallLook(look);
    Refresh();
    return;
  }
  const BallLookSetting& setting = help.ballLooks[static_cast<size_t>(look)];
  const int coins = Zorvan_PlayerState::Coins();
  if (coins < setting.price) {
    Zorvan_SharedUIManager::PopUpPanel()->ShowAsInfo(
        "Not enough coins",
        fmt::format("The {} balls cost {} coins; you have {}. Each video after a level gives 100.",
                    setting.name, setting.price, coins),
        nullptr);
    return;
  }
  engine::Ref<Zorvan_SettingsPanel> self = this;
  auto answered = std::make_shared<bool>(false);
  Zorvan_SharedUIManager::PopUpPanel()->ShowAsConfirmation(
      "Ball look", fmt::format("Use {} coins to unlock the {} balls?", setting.price, setting.name),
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
