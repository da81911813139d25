/*
 * Routes the clipboard to handlers or a kept string, and holds the platform field's latest value
 * and Enter until the game takes them.
 */
#include "platform/world/text_entry.h"

#include <utility>

#include "platform/base/services.h"

namespace engine {

TextEntryService& TextEntry() {
  return CurrentServices().Get<TextEntryService>();
}

bool TextEntryService::Copy(const std::string& text) {
  if (copy_) return copy_(text);
  kept_ = text;
  return true;
}

std::string TextEntryService::Paste() {
  return paste_ ? paste_() : kept_;
}

void TextEntryService::SetClipboardHandlers(std::function<bool(const std::string&)> copy,
                                            std::function<std::string()> paste) {
  copy_ = std::move(copy);
  paste_ = std::move(paste);
}

void TextEntryService::OpenField(const std::string& value) {
  open_ = true;
  // Cleared before the hook runs, so input from the previous field is dropped but anything the
  // hook reports is kept.
  changed_.reset();
  submitted_ = false;
  if (hooks_.open) hooks_.open(value);
}

void TextEntryService::CloseField() {
  if (!open_) return;
  open_ = false;
  if (hooks_.close) hooks_.close();
}

std::optional<std::string> TextEntryService::TakeFieldValue() {
  std::optional<std::string> v = std::move(changed_);
  // A moved-from optional still counts as holding a value, so without this the next call would
  // report another change.
  changed_.reset();
  return v;
}

bool TextEntryService::TakeFieldSubmit() {
  return std::exchange(submitted_, false);
}

}  // namespace engine
