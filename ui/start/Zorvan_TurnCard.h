#pragma once
// A card over every screen asking to turn the phone upright, shown only while the window is
// wider than tall and too low for the screens' texts to be read (a phone held sideways), and
// gone as soon as it is turned back. It stands on the shared panels' canvas, so every scene has it.
//
// Scene fields: "_card" (the card's object, inactive until needed), "_minHeight" (window points,
// CSS pixels in a browser: the lowest landscape window shown without the card).
#include "platform/engine/component.h"
#include "platform/engine/handle.h"

class Zorvan_TurnCard : public engine::Component {
 public:
  void Visit(engine::FieldVisitor& v) override;
  // Whether a window of that many points asks for the card.
  static bool TooLow(engine::Vec2Int points, int minHeight);

 protected:
  void OnUpdate() override;

 private:
  engine::Ref<engine::Object> _card;
  int32_t _minHeight = 480;
};
