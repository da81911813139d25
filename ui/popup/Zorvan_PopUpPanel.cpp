/*
 * Fills one reusable dialog from a view model and routes button presses back to the caller's
 * actions. ShowAsConfirmation and ShowAsInfo build a model, bind it through MViewModel and then
 * call Show. A press goes through OnClickButton, which plays the sound, starts the hide and runs
 * the action. The enable and disable hooks set and clear the static TimeManager::Timeover flag.
 */
#include "ui/popup/Zorvan_PopUpPanel.h"

#include <stdexcept>

#include "core/timer/TimeManager.h"
#include "platform/engine/fields.h"
#include "platform/ui/strings.h"
#include "ui/panels/Zorvan_ClickAction.h"

void Zorvan_PopUpPanel::Visit(engine::FieldVisitor& v) {
  Zorvan_ShowHidable::Visit(v);
  v("_titleTxt", _titleTxt);
  v("_messageTxt", _messageTxt);
  v("_buttons", _buttons);
  v("_clickSound", _clickSound);
}

void Zorvan_PopUpPanel::MViewModel(ViewModel m) {
  if (_buttons.size() < m.Buttons.size()) throw std::runtime_error("Too Many Buttons");
  if (_titleTxt) _titleTxt->SetText(m.Title);
  if (_messageTxt)
    _messageTxt->SetText(m.MessagePhrase.args.empty() ? engine::Phrase(m.Message)
                                                      : m.MessagePhrase);
  for (size_t i = 0; i < _buttons.size(); ++i) {
    engine::Button* button = _buttons[i].get();
    if (button == nullptr) continue;
    const bool used = i < m.Buttons.size();
    // Buttons match model entries by index: with two entries and a pool of three, the third button
    // is switched off.
    button->GetObject()->SetActive(used);
    if (!used) continue;
    // The same buttons serve successive models, so the earlier subscription must go, or a press
    // would run the old action too.
    button->onClick.Clear();
    engine::Ref<Zorvan_PopUpPanel> self = this;
    button->onClick.Add([self, action = m.Buttons[i].Callback] {
      if (self) self->OnClickButton(action);
    });
    if (engine::Text* label = button->Label()) label->SetText(m.Buttons[i].Title);
  }
  // Moved last, because the loop above still reads the entries of m.
  _mViewModel = std::move(m);
}

void Zorvan_PopUpPanel::OnClickButton(const std::function<void()>& action) {
  // The action runs while the dialog is still hiding: the copy keeps it alive whatever it binds.
  const std::function<void()> run = action;
  Zorvan_ClickAction::PlayClick(_clickSound);
  // The hide starts before the action runs. With an animation the panel is still active at that
  // point; without one, or with reduced motion, it is already inactive.
  Hide(true, nullptr);
  if (run) run();
}

void Zorvan_PopUpPanel::ShowAsConfirmation(const std::string& title, const engine::Phrase& message,
                                           const std::function<void(bool)>& callback) {
  // The message goes in both as English text and as a phrase; MViewModel picks the phrase when it
  // has arguments.
  ViewModel m{title, engine::Strings().English(message), {}, message};
  m.Buttons.push_back({"No", [callback] {
                         if (callback) callback(false);
                       }});
  m.Buttons.push_back({"Yes", [callback] {
                         if (callback) callback(true);
                       }});
  // Binding comes before Show, so the dialog appears with its new content, and a model that is
  // refused is never shown.
  MViewModel(std::move(m));
  Show(true, nullptr);
}

void Zorvan_PopUpPanel::ShowAsInfo(const std::string& title, const engine::Phrase& message,
                                   std::function<void()> onClose) {
  ViewModel m{title, engine::Strings().English(message), {}, message};
  m.Buttons.push_back({"Ok", std::move(onClose)});
  MViewModel(std::move(m));
  Show(true, nullptr);
}

void Zorvan_PopUpPanel::Show(bool animate, Callback completed) {
  Zorvan_ShowHidable::Show(animate, std::move(completed));
}

void Zorvan_PopUpPanel::Hide(bool animate, Callback completed) {
  Zorvan_ShowHidable::Hide(animate, std::move(completed));
}

// The dialog never switches dependent objects: its hooks only halt and free the level timer.
void Zorvan_PopUpPanel::OnEnable() {
  TimeManager::Timeover = true;
}

void Zorvan_PopUpPanel::OnDisable() {
  // Hide deactivates the panel after its animation, so the flag stays set until the animation is
  // done.
  TimeManager::Timeover = false;
}
