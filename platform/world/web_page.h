#pragma once
// Opening a web address in the system's browser or store app. Every address asked for is
// recorded (headless that is all that happens), so tests can tell what the game opened. A
// platform that really opens pages installs a handler.
#include <functional>
#include <string>
#include <vector>

namespace engine {

class WebPageService {
 public:
  void Open(const std::string& url);
  const std::vector<std::string>& Opened() const { return opened_; }
  void ClearOpened() { opened_.clear(); }
  void SetHandler(std::function<void(const std::string&)> open) { handler_ = std::move(open); }

 private:
  std::vector<std::string> opened_;
  std::function<void(const std::string&)> handler_;
};

// The process's web page opener.
WebPageService& WebPages();

}  // namespace engine
