/*
 * Shows short toasts through the engine's toast bridge. OnInit builds the shared text slot and
 * OnStart attaches; a request without an instance or an attachment is dropped.
 */
#include "tools/ToastMessage.h"

#include "platform/base/toast.h"
#include "tools/Logging.h"

void ToastMessage::OnInit() {
  Zorvan_Singleton::OnInit();
  _pending = std::make_shared<Pending>();
  _pending->description = GetObject()->Name() + " (ToastMessage)";
}

void ToastMessage::OnStart() {
  _attached = engine::Toasts().Attach();
}

void ToastMessage::ShowToastOnUiThread(const std::string& toastString) {
  ToastMessage* self = Instance();
  if (self == nullptr || !self->_attached) return;
  {
    std::lock_guard<std::mutex> lock(self->_pending->mutex);
    self->_pending->text = toastString;
  }
  engine::ToastBridge& bridge = engine::Toasts();
  // The task shares ownership of the slot, so the slot can outlive the component. Text is read
  // when the task runs, so a later call may already have replaced it.
  bridge.RunOnUiThread([pending = self->_pending, &bridge] {
    std::string text, description;
    {
      std::lock_guard<std::mutex> lock(pending->mutex);
      text = pending->text;
      description = pending->description;
    }
    Logging::Log(description + ": Running on UI thread");
    bridge.ShowShortToast(text);
  });
}
