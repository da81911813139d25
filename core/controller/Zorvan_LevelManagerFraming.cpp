// The board in the window: the grid's columns for the window's shape and the camera's framing.
#include "core/board/Zorvan_BoardFraming.h"
#include "core/controller/Zorvan_LevelManager.h"

namespace {

Zorvan_BoardFraming* FramingOf(const engine::Camera* camera) {
  return camera != nullptr ? camera->GetComponent<Zorvan_BoardFraming>() : nullptr;
}

}  // namespace

int Zorvan_LevelManager::GridColumns() const {
  const Zorvan_BoardFraming* framing = FramingOf(_camera.get());
  return framing != nullptr ? framing->Columns(_sceneColumns) : _sceneColumns;
}

void Zorvan_LevelManager::FrameBoard() {
  if (Zorvan_BoardFraming* framing = FramingOf(_camera.get())) framing->Frame(_holders);
}

void Zorvan_LevelManager::OnLateUpdate() {
  // Only a board in play takes new places: a won one glides away where it stood.
  if (_currentState == State::Playing && GridColumns() != numColumns) PlaceHolders(true);
}
