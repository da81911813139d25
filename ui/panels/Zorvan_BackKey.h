#pragma once
// The back key (Escape on the desktop, the back button on a phone) clicks `button` when a
// player could tap it now: so of several back buttons only the one on top (the dialog's, the
// open panel's, the game's menu button) answers.
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/ui/widgets.h"

class Zorvan_BackKey : public engine::Component {
 public:
  static constexpr const char* KEY = "escape";
  void Visit(engine::FieldVisitor& v) override;

 protected:
  void OnUpdate() override;

 private:
  engine::Ref<engine::Button> button;
};
