#pragma once
// Hands the network's reports to the main thread through the network's executor, until the
// service closes it (its component is gone): later posts are dropped.
#include <functional>
#include <memory>
#include <mutex>
#include <utility>

#include "ads/service/AdNetworkPort.h"

namespace adsvc {

class Poster {
 public:
  explicit Poster(std::shared_ptr<AdNetworkPort> port) : port_(std::move(port)) {}
  void Post(std::function<void()> fn) {
    std::lock_guard lock(mutex_);
    if (port_) port_->PostToMain(std::move(fn));
  }
  void Close() {
    std::lock_guard lock(mutex_);
    port_.reset();
  }

 private:
  std::mutex mutex_;
  std::shared_ptr<AdNetworkPort> port_;
};

}  // namespace adsvc
