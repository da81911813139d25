#pragma once
// The one modal dialog of the app: a title, a message and one button per model entry, taken
// from the pool set in the scene in order. Pressing a button closes the dialog and then runs the
// button's action (after `_clickSound`, a button's click). While the dialog is active the level
// timer is halted.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/widgets.h"
#include "platform/world/audio_clip.h"
#include "ui/panels/Zorvan_ShowHidable.h"

class Zorvan_PopUpPanel : public Zorvan_ShowHidable {
 public:
  struct ViewModel {
    struct Button {
      std::string Title;
      std::function<void()> Callback;  // may be empty
    };
    std::string Title;
    std::string Message;  // in English; shown from MessagePhrase when that has values
    std::vector<Button> Buttons;
    engine::Phrase MessagePhrase;
  };

  void Visit(engine::FieldVisitor& v) override;

  const ViewModel& MViewModel() const { return _mViewModel; }
  // Binds the model; "Too Many Buttons" (nothing changed) when the pool is too small.
  void MViewModel(ViewModel m);

  // Buttons "No" then "Yes"; the callback hears false or true.
  void ShowAsConfirmation(const std::string& title, const engine::Phrase& message,
                          const std::function<void(bool)>& callback);
  // One "Ok" button.
  void ShowAsInfo(const std::string& title, const engine::Phrase& message,
                  std::function<void()> onClose);

  void Show(bool animate, Callback completed) override;
  void Hide(bool animate, Callback completed) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnClickButton(const std::function<void()>& action);

  engine::Ref<engine::Text> _titleTxt;
  engine::Ref<engine::Text> _messageTxt;
  std::vector<engine::Ref<engine::Button>> _buttons;
  std::shared_ptr<const engine::AudioClip> _clickSound;
  ViewModel _mViewModel;
};
