/*
 * Each update checks for the key press and a set button first, then clicks only if the button is
 * both interactable and reachable.
 */
#include "ui/panels/Zorvan_BackKey.h"

#include "platform/engine/engine.h"
#include "platform/engine/fields.h"
#include "platform/ui/ui_query.h"

void Zorvan_BackKey::Visit(engine::FieldVisitor& v) {
  v("button", button);
}

void Zorvan_BackKey::OnUpdate() {
  if (!engine::Engine::Get().GetInput().KeyWentDown(KEY) || !button) return;
  std::string why;
  if (button->IsInteractable() && engine::UiQuery::Reachable(*button->GetObject(), why))
    button->Click();
}
