#include "core/Registration.h"

#include "core/audio/Zorvan_AudioManager.h"
#include "core/game/Zorvan_GameManager.h"
#include "core/levels/Zorvan_ResourceManager.h"
#include "platform/engine/registry.h"

void RegisterCoreComponents() {
  auto& r = engine::ComponentRegistry::Get();
  r.Register<Zorvan_ResourceManager>("Zorvan_ResourceManager");
  r.Register<MyGame::Zorvan_GameManager>("Zorvan_GameManager");
  r.Register<Zorvan_AudioManager>("Zorvan_AudioManager");
}
