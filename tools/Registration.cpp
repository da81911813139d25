#include "tools/Registration.h"

#include "platform/engine/registry.h"
#include "tools/ToastMessage.h"
#include "tools/Zorvan_IconCreator.h"
#include "tools/Zorvan_ScreenShotManager.h"

void RegisterToolComponents() {
  auto& r = engine::ComponentRegistry::Get();
  r.Register<Zorvan_IconCreator>("Zorvan_IconCreator");
  r.Register<Zorvan_ScreenShotManager>("Zorvan_ScreenShotManager");
  r.Register<ToastMessage>("ToastMessage");
}
