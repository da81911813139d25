/*
 * Fills the engine's component registry in one call: the engine's own world and UI types first,
 * then the board, audio, level and timer types, and the developer tools' last. A component class
 * added to the core needs its header included here and a line in the list before a scene
 * description can create it by name.
 */
#include "core/Registration.h"

#include "core/audio/Zorvan_AudioManager.h"
#include "core/audio/Zorvan_SoundButton.h"
#include "core/board/GridGenerator.h"
#include "core/board/Zorvan_Ball.h"
#include "core/board/Zorvan_BoardFraming.h"
#include "core/board/Zorvan_FillScreen.h"
#include "core/board/Zorvan_HintArrow.h"
#include "core/board/Zorvan_Holder.h"
#include "core/controller/Zorvan_BoardKeys.h"
#include "core/controller/Zorvan_LevelManager.h"
#include "core/game/Zorvan_GameManager.h"
#include "core/levels/Zorvan_ResourceManager.h"
#include "core/timer/TimeManager.h"
#include "platform/engine/registry.h"
#include "platform/ui/widgets.h"
#include "platform/world/world.h"
#include "tasks/Zorvan_SimpleCoroutine.h"
#include "tools/Registration.h"

void RegisterCoreComponents() {
  engine::RegisterWorldComponents();
  engine::RegisterUiComponents();
  // Taken by reference because the entries must land in the shared registry; a copy would be lost
  // on return.
  auto& r = engine::ComponentRegistry::Get();
  ZV_COMPONENT(r, Zorvan_ResourceManager);
  ZV_COMPONENT_IN(r, MyGame, Zorvan_GameManager);
  ZV_COMPONENT(r, Zorvan_AudioManager);
  ZV_COMPONENT(r, Zorvan_SoundButton);
  ZV_COMPONENT(r, Zorvan_Ball);
  ZV_COMPONENT(r, Zorvan_Holder);
  ZV_COMPONENT(r, Zorvan_LevelManager);
  ZV_COMPONENT(r, Zorvan_BoardKeys);
  ZV_COMPONENT(r, Zorvan_FillScreen);
  ZV_COMPONENT(r, Zorvan_HintArrow);
  ZV_COMPONENT(r, GridGenerator);
  ZV_COMPONENT(r, Zorvan_BoardFraming);
  ZV_COMPONENT(r, Zorvan_SimpleCoroutine);
  ZV_COMPONENT(r, TimeManager);
  RegisterToolComponents();
}
