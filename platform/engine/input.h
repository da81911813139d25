#pragma once
// Pointer (mouse or primary touch) and keyboard state of the current frame, in screen pixels
// with the origin at the bottom left.
#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/base/math.h"

namespace engine {

enum class InputEventKind : uint8_t { PointerDown, PointerUp, PointerMove, KeyDown, KeyUp, Text };

struct InputEvent {
  InputEventKind kind{};
  Vec2 position;  // pointer events
  // key events, lower case as SDL names them: "c", "1", "escape", "space", "return", "tab",
  // "left shift", "keypad 1", "keypad enter", "up", "f11", ...; for a text event the text
  // typed (UTF-8)
  std::string key;
};

// One pointer event of the frame, in the order they came.
struct PointerEvent {
  InputEventKind kind{};  // PointerDown, PointerUp or PointerMove
  Vec2 position;
};

class Input {
 public:
  // Called at the end of BeginFrame with this frame's input (the user interface routes the
  // pointer through its canvases there, before any component updates).
  using PointerRouter = void (*)(Input&);

  // Events are queued (by the backend or a test) and applied at the start of the next frame.
  void Queue(InputEvent e) { queued_.push_back(std::move(e)); }
  void QueuePointerDown(Vec2 screen) { Queue({InputEventKind::PointerDown, screen, {}}); }
  void QueuePointerUp(Vec2 screen) { Queue({InputEventKind::PointerUp, screen, {}}); }
  void QueuePointerMove(Vec2 screen) { Queue({InputEventKind::PointerMove, screen, {}}); }
  void QueueTap(Vec2 screen) {
    QueuePointerDown(screen);
    QueuePointerUp(screen);
  }
  // Mouse-wheel notches, positive away from the user (scrolls toward the start of a list).
  void QueueWheel(float notches) { wheelQueued_ += notches; }
  void QueueKeyDown(std::string key) { Queue({InputEventKind::KeyDown, {}, std::move(key)}); }
  void QueueKeyUp(std::string key) { Queue({InputEventKind::KeyUp, {}, std::move(key)}); }
  // Text typed (the characters a key gave, after the keyboard's layout), UTF-8.
  void QueueText(std::string text) { Queue({InputEventKind::Text, {}, std::move(text)}); }

  // This frame's state.
  bool PointerWentDown() const { return pointerDown_; }
  bool PointerWentUp() const { return pointerUp_; }
  bool PointerHeld() const { return pointerHeld_; }
  Vec2 PointerPosition() const { return pointer_; }
  float WheelDelta() const { return wheel_; }
  bool KeyWentDown(const std::string& key) const { return keysDown_.count(key) > 0; }
  bool KeyHeld(const std::string& key) const { return keysHeld_.count(key) > 0; }
  bool KeyWentUp(const std::string& key) const { return keysUp_.count(key) > 0; }
  // The text typed this frame, in order.
  const std::string& TypedText() const { return typed_; }
  // Either shift key is held, or was let go within this frame (so a shift held over a key
  // whose press and release came in the same frame still counts).
  bool ShiftHeld() const {
    return KeyHeld("left shift") || KeyHeld("right shift") || KeyWentUp("left shift") ||
           KeyWentUp("right shift");
  }
  // The user interface took this key press (a focused button's Enter): nobody else sees it go
  // down this frame.
  void TakeKey(const std::string& key) { keysDown_.erase(key); }
  // This frame's pointer events in order (a press and release within one frame are both here).
  const std::vector<PointerEvent>& PointerEvents() const { return pointerEvents_; }
  // The user interface took this frame's press, or the pointer lies over one of its elements:
  // the world leaves such a press alone.
  bool PointerOverUi() const { return pointerOverUi_; }
  void SetPointerOverUi(bool over) { pointerOverUi_ = over; }

  void SetPointerRouter(PointerRouter router) { router_ = router; }

  // Applies the queued events as this frame's input; `route` false keeps them from the user
  // interface (the game is paused behind something drawn over it).
  void BeginFrame(bool route = true);

 private:
  std::vector<InputEvent> queued_;
  std::vector<PointerEvent> pointerEvents_;
  PointerRouter router_ = nullptr;
  std::unordered_set<std::string> keysDown_;
  std::unordered_set<std::string> keysHeld_;
  std::unordered_set<std::string> keysUp_;
  std::string typed_;
  Vec2 pointer_;
  bool pointerDown_ = false;
  bool pointerUp_ = false;
  bool pointerHeld_ = false;
  bool pointerOverUi_ = false;
  float wheelQueued_ = 0;
  float wheel_ = 0;
};

}  // namespace engine
