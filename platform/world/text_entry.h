#pragma once
// Text the player types or pastes, and text the game copies: the clipboard and the platform's
// own text field.
//
// Typing on the desktop comes as text events of the input (Input::TypedText) into the game's
// own field. In a browser a phone shows its keyboard only for a real field of the page, so the
// web build installs one (`SetFieldHooks`): while a game field is open the page shows its field,
// and every change of its value and every Enter comes back here for the game field to take.
// The clipboard is the system's through the installed handlers; without them (headless, tests)
// it is a text kept here.
#include <functional>
#include <optional>
#include <string>

namespace engine {

class TextEntryService {
 public:
  // --- the clipboard ---
  // Copies `text`; false when the platform refused.
  bool Copy(const std::string& text);
  // The clipboard's text ("" when it holds none).
  std::string Paste();
  void SetClipboardHandlers(std::function<bool(const std::string&)> copy,
                            std::function<std::string()> paste);

  // --- the platform's own field ---
  struct FieldHooks {
    std::function<void(const std::string& value)> open;  // shows the field with this value
    std::function<void()> close;                         // takes it away
  };
  void SetFieldHooks(FieldHooks hooks) { hooks_ = std::move(hooks); }
  // Whether the platform shows a field of its own (the game field then mirrors it).
  bool HasPlatformField() const { return static_cast<bool>(hooks_.open); }
  void OpenField(const std::string& value);
  void CloseField();
  bool FieldOpen() const { return open_; }
  // The platform: its field's value changed / Enter was pressed in it.
  void FieldChanged(std::string value) { changed_ = std::move(value); }
  void FieldSubmitted() { submitted_ = true; }
  // The game field: the value since the last call, and whether Enter came.
  std::optional<std::string> TakeFieldValue();
  bool TakeFieldSubmit();

 private:
  std::function<bool(const std::string&)> copy_;
  std::function<std::string()> paste_;
  std::string kept_;
  FieldHooks hooks_;
  bool open_ = false;
  std::optional<std::string> changed_;
  bool submitted_ = false;
};

// The current engine's text entry.
TextEntryService& TextEntry();

}  // namespace engine
