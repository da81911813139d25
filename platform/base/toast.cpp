/*
 * Keeps one toast bridge per set of services; null is replaced by the do-nothing bridge, so
 * Toasts() can dereference without a check.
 */
#include "platform/base/toast.h"

#include "platform/base/services.h"

namespace engine {
namespace {
struct ToastSlot {
  std::shared_ptr<ToastBridge> bridge = std::make_shared<NoToastBridge>();
};
}  // namespace

ToastBridge& Toasts() {
  return *CurrentServices().Get<ToastSlot>().bridge;
}

void SetToastBridge(std::shared_ptr<ToastBridge> bridge) {
  CurrentServices().Get<ToastSlot>().bridge =
      bridge ? std::move(bridge) : std::make_shared<NoToastBridge>();
}

}  // namespace engine
