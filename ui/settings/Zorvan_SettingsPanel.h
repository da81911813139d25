#pragma once
// The small settings panel of the menu: the timer switch, the sound switch, the language (the
// next of the game's list at each press), and the ball looks, which coins unlock (the prices are
// in the settings asset). The chosen look is stored; the level controller's looks come in the
// same order.
#include <string>
#include <vector>

#include "platform/ui/widgets.h"
#include "ui/panels/Zorvan_ShowHidable.h"

class Zorvan_SettingsPanel : public Zorvan_ShowHidable {
 public:
  void Visit(engine::FieldVisitor& v) override;

  void OnClickTimer();
  void OnClickSound();
  // The next language of the game's list, stored; every screen shows it at once.
  void OnClickLanguage();
  // Look `look` of the settings' list: chosen when owned; else bought after a confirmation with
  // its price, when the coins reach (otherwise a message says what it costs).
  void OnClickLook(int look);

  // Look i has been bought (the first is always owned).
  static bool Owned(int look);

 protected:
  void OnEnable() override;

 private:
  // Texts and labels from the stored state.
  void Refresh();
  void Buy(int look, int price);

  engine::Ref<engine::Text> _coinsTxt;
  engine::Ref<engine::Button> _timerBtn;
  engine::Ref<engine::Button> _soundBtn;
  engine::Ref<engine::Button> _languageBtn;
  // One button per look, in the settings' order; extra buttons are hidden.
  std::vector<engine::Ref<engine::Button>> _lookButtons;
};
