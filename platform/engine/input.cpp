/*
 * Turns the events queued since the last frame into one frame's state. Presses, releases and text
 * are emptied first, then the queue is replayed in order, while held keys, the held pointer and
 * its position carry over.
 */
#include "platform/engine/input.h"

namespace engine {

void Input::BeginFrame(bool route) {
  pointerDown_ = false;
  pointerUp_ = false;
  pointerEvents_.clear();
  wheel_ = wheelQueued_;
  wheelQueued_ = 0;
  if (!keysDown_.empty()) keysDown_.clear();
  if (!keysUp_.empty()) keysUp_.clear();
  typed_.clear();
  for (const InputEvent& e : queued_) {
    switch (e.kind) {
      case InputEventKind::PointerDown:
        // A press and release within one frame still counts as a press of that frame.
        pointerDown_ = true;
        pointerHeld_ = true;
        pointer_ = e.position;
        pointerEvents_.push_back({e.kind, e.position});
        break;
      case InputEventKind::PointerUp:
        pointerUp_ = true;
        pointerHeld_ = false;
        pointer_ = e.position;
        pointerEvents_.push_back({e.kind, e.position});
        break;
      case InputEventKind::PointerMove:
        pointer_ = e.position;
        pointerEvents_.push_back({e.kind, e.position});
        break;
      case InputEventKind::KeyDown:
        // The insert fails for a key already held, so repeated KeyDown events give one press.
        if (keysHeld_.insert(e.key).second) keysDown_.insert(e.key);
        break;
      case InputEventKind::KeyUp:
        // A release counts only for a key known to be held.
        if (keysHeld_.erase(e.key) > 0) keysUp_.insert(e.key);
        break;
      case InputEventKind::Text:
        typed_ += e.key;
        break;
    }
  }
  // Cleared before the router runs, so whatever the router queues waits for the next frame.
  queued_.clear();
  if (route && router_ != nullptr) router_(*this);
}

}  // namespace engine
