#pragma once
// A short system toast. The text is shown by the platform's toast bridge on its user-interface
// thread (platform/base/toast.h); on the desktop the bridge does nothing, so neither the set-up
// nor ShowToastOnUiThread has any effect there.
#include <memory>
#include <mutex>
#include <string>

#include "tasks/Zorvan_Singleton.h"

class ToastMessage : public Zorvan_Singleton<ToastMessage> {
 public:
  // Keeps `toastString` as the next toast's text and asks the bridge to show it on its
  // user-interface thread; nothing without a live copy or before the bridge is attached. Two
  // calls in quick succession may both show the second text.
  static void ShowToastOnUiThread(const std::string& toastString);

 protected:
  void OnInit() override;
  void OnStart() override;

 private:
  // Shared with the steps waiting on the other thread.
  struct Pending {
    std::mutex mutex;
    std::string text;
    std::string description;
  };
  std::shared_ptr<Pending> _pending;
  bool _attached = false;
};
