#pragma once
// The splash screen of the start scene: on the very first start (and after every No) it asks
// for consent; once answered, and on every later start at once, it shows its loading view, asks
// for the app-open ad after 9 s and opens the menu behind the loading panel after 10 s.
#include "platform/engine/component.h"
#include "platform/engine/handle.h"

class Zorvan_Splash : public engine::Component {
 public:
  static constexpr float APP_OPEN_DELAY = 9;
  static constexpr float MENU_DELAY = 10;

  void Visit(engine::FieldVisitor& v) override;
  void OnClickYes();
  void OnClickNo();
  void OnClickPrivacy();
  void Loadscene();
  void Appopen();

 protected:
  void OnStart() override;

 private:
  void ShowLoadingAndSchedule();

  engine::Ref<engine::Object> Policy;
  engine::Ref<engine::Object> Loading;
};
