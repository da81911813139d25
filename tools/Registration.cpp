/*
 * Adds the tool component types to the registry that engine::ComponentRegistry::Get returns,
 * through the ZV_COMPONENT macro.
 */
#include "tools/Registration.h"

#include "platform/engine/registry.h"
#include "tools/ToastMessage.h"
#include "tools/Zorvan_IconCreator.h"
#include "tools/Zorvan_ScreenShotManager.h"

void RegisterToolComponents() {
  auto& r = engine::ComponentRegistry::Get();
  ZV_COMPONENT(r, Zorvan_IconCreator);
  ZV_COMPONENT(r, Zorvan_ScreenShotManager);
  ZV_COMPONENT(r, ToastMessage);
}
