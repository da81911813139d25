#pragma once
// Opening a web address (the privacy policy, the store listing) in the user's browser.
//
// Only http and https addresses made of the characters a web address may hold are handed on;
// anything else is refused with one log line. Every address handed on is recorded, so tests and
// the headless game can tell what was opened; a platform that really opens installs a handler
// (the desktop: OpenWithXdgOpen).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Why `url` may not be opened, or "" when it may: it must start with "http://" or "https://"
// (any case), name a host, hold only the characters of RFC 3986 (no spaces, controls or bytes
// above 127; others are percent-encoded) and be at most kMaxUrlLength bytes long.
inline constexpr size_t kMaxUrlLength = 2048;
std::string WebAddressProblem(std::string_view url);

class BrowserService {
 public:
  // Hands the address to the handler; false (and a log line) when it is refused or the handler
  // fails.
  bool OpenUrl(std::string_view url);
  // Every address handed on, in order.
  const std::vector<std::string>& Opened() const { return opened_; }
  void ClearOpened() { opened_.clear(); }
  // The platform's way of opening; it gets only accepted addresses and tells whether it could.
  void SetHandler(std::function<bool(const std::string&)> open) { handler_ = std::move(open); }
  // The address of the page the game runs in, without its query ("" outside a browser).
  const std::string& PageAddress() const { return pageAddress_; }
  void SetPageAddress(std::string address) { pageAddress_ = std::move(address); }

 private:
  std::vector<std::string> opened_;
  std::function<bool(const std::string&)> handler_;
  std::string pageAddress_;
};

// The process's browser opener.
BrowserService& Browser();

// Starts `xdg-open <url>` (found on PATH) as a child process with an argument vector, never
// through a shell, with standard input and output on /dev/null; the child is reaped in the
// background. Refuses what WebAddressProblem refuses. False when it cannot be started. Not in
// the browser build, whose opener is a new tab (platform/web/web_platform.h).
bool OpenWithXdgOpen(const std::string& url);

}  // namespace engine
