#include "core/Registration.h"

#include "core/audio/Zorvan_AudioManager.h"
#include "core/audio/Zorvan_SoundButton.h"
#include "core/board/GridGenerator.h"
#include "core/board/Zorvan_Ball.h"
#include "core/board/Zorvan_FillScreen.h"
#include "core/board/Zorvan_Holder.h"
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
  auto& r = engine::ComponentRegistry::Get();
  r.Register<Zorvan_ResourceManager>("Zorvan_ResourceManager");
  r.Register<MyGame::Zorvan_GameManager>("Zorvan_GameManager");
  r.Register<Zorvan_AudioManager>("Zorvan_AudioManager");
  r.Register<Zorvan_SoundButton>("Zorvan_SoundButton");
  r.Register<Zorvan_Ball>("Zorvan_Ball");
  r.Register<Zorvan_Holder>("Zorvan_Holder");
  r.Register<Zorvan_LevelManager>("Zorvan_LevelManager");
  r.Register<Zorvan_FillScreen>("Zorvan_FillScreen");
  r.Register<GridGenerator>("GridGenerator");
  r.Register<Zorvan_SimpleCoroutine>("Zorvan_SimpleCoroutine");
  r.Register<TimeManager>("TimeManager");
  RegisterToolComponents();
}
