/*
 * Compares the window's size with the limit at each update and switches the card to match.
 */
#include "ui/start/Zorvan_TurnCard.h"

#include "platform/engine/backend.h"
#include "platform/engine/engine.h"
#include "platform/engine/fields.h"
#include "platform/engine/object.h"

void Zorvan_TurnCard::Visit(engine::FieldVisitor& v) {
  v("_card", _card);
  v("_minHeight", engine::InRange(_minHeight, 0, 100000));
}

// With a minimum of 480, 800x360 is too low; 800x480, 500x500 and 360x800 are not.
bool Zorvan_TurnCard::TooLow(engine::Vec2Int points, int minHeight) {
  return points.x > points.y && points.y < minHeight;
}

void Zorvan_TurnCard::OnUpdate() {
  if (!_card) return;
  const bool low = TooLow(engine::Engine::Get().GetBackend().WindowPoints(), _minHeight);
  if (_card->ActiveSelf() != low) _card->SetActive(low);
}
