#include "ui/panels/Zorvan_Announce.h"

#include "platform/base/announcer.h"
#include "platform/engine/engine.h"
#include "platform/engine/fields.h"
#include "platform/ui/pointer.h"
#include "ui/panels/Zorvan_ShowHidable.h"

namespace {

bool Clickable(const engine::Object& o) {
  for (const auto& c : o.Components()) {
    if (!c->IsDestroyed() && dynamic_cast<const engine::PointerClickHandler*>(c.get()) != nullptr)
      return true;
  }
  return false;
}

// The texts of `o` and below, depth first, leaving out inactive objects and whatever a press
// goes to.
void CollectTexts(const engine::Object& o, std::vector<std::string>& out) {
  if (!o.ActiveSelf() || Clickable(o)) return;
  if (const auto* t = o.GetComponent<engine::Text>(); t != nullptr && t->IsActiveAndEnabled())
    out.push_back(t->Shown());
  for (const engine::Object* child : o.Children()) CollectTexts(*child, out);
}

}  // namespace

void Zorvan_Announce::Visit(engine::FieldVisitor& v) {
  v("texts", texts);
}

std::string Zorvan_Announce::Announcement() const {
  std::vector<std::string> parts;
  if (texts.empty()) {
    for (const engine::Object* child : GetObject()->Children()) CollectTexts(*child, parts);
  } else {
    for (const auto& t : texts) {
      if (t && t->IsActiveAndEnabled()) parts.push_back(t->Shown());
    }
  }
  return engine::JoinSentences(parts);
}

void Zorvan_Announce::OnEnable() {
  _pending = true;
  engine::Engine::Get().KeepAwake();
}

void Zorvan_Announce::OnLateUpdate() {
  if (!_pending) return;
  // A panel coming in is said once it is in, with what its completion wrote; one taken out
  // before that is not said.
  if (const auto* panel = GetObject()->GetComponent<Zorvan_ShowHidable>()) {
    if (panel->CurrentShowState() == Zorvan_ShowState::ShowAnimation) return;
    if (panel->CurrentShowState() == Zorvan_ShowState::HideAnimation) {
      _pending = false;
      return;
    }
  }
  _pending = false;
  engine::Announcer().Say(Announcement());
}
