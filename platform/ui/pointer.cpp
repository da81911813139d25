#include "platform/ui/pointer.h"

#include "platform/engine/input.h"

namespace engine {

UiHit UiRaycast(Vec2) {
  return {};
}
UiHit UiRaycastWindow(Vec2, Vec2Int) {
  return {};
}
bool ClickObject(Object&) {
  return false;
}
void RouteUiPointer(Input&) {}

}  // namespace engine
