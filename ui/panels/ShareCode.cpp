/*
 * Builds the share text from a board's code, and logs and returns it even when the clipboard
 * refuses the copy.
 */
#include "ui/panels/ShareCode.h"

#include "platform/base/browser.h"
#include "platform/base/log.h"
#include "platform/world/text_entry.h"

std::string CopyShareCode(const std::string& code) {
  const std::string& page = engine::Browser().PageAddress();
  std::string text = page.empty() ? code : page + "?board=" + code;
  if (!engine::TextEntry().Copy(text)) engine::LogWarning("the clipboard refused the board's code");
  engine::LogInfo("shared the board: " + text);
  return text;
}
