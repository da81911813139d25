/*
 * Turns keys into presses on the level controller that shares its object, and keeps a cursor for
 * the arrow keys. OnUpdate handles hiding, arrows, picks and press keys in that order, so an arrow
 * and a press key in one frame act on the cursor's new place. The cursor itself is just an index
 * and a flag; OnLateUpdate makes its object on first need and brings it in line with them after
 * the frame's changes.
 */
#include "core/controller/Zorvan_BoardKeys.h"

#include <cmath>
#include <limits>
#include <string_view>

#include "core/controller/Zorvan_LevelManager.h"
#include "platform/engine/engine.h"
#include "platform/engine/fields.h"
#include "platform/engine/input.h"
#include "platform/ui/focus.h"
#include "platform/ui/pointer.h"
#include "platform/world/camera.h"

namespace {

// The letters after the ten numbers, in holder order; C is left to the screenshot key.
constexpr std::string_view kLetterHolders = "qwertyuiopasdfghjkl";
// Keys are read one by one: a pick or a cursor step per key.
const char* const kPickKeys[] = {
    "1",        "2",        "3",        "4",        "5",        "6",        "7",        "8",
    "9",        "0",        "keypad 1", "keypad 2", "keypad 3", "keypad 4", "keypad 5", "keypad 6",
    "keypad 7", "keypad 8", "keypad 9", "keypad 0", "q",        "w",        "e",        "r",
    "t",        "y",        "u",        "i",        "o",        "p",        "a",        "s",
    "d",        "f",        "g",        "h",        "j",        "k",        "l"};
const char* const kCursorKeys[] = {"left", "right", "up", "down"};
const char* const kPressKeys[] = {"return", "keypad enter", "space"};

// Guards the use of a holder index: it may be out of range, or its place may be empty. On false,
// `at` is left untouched.
bool HolderAt(const Zorvan_LevelManager& level, int i, engine::Vec3& at) {
  const auto& holders = level.Holders();
  if (i < 0 || static_cast<size_t>(i) >= holders.size() || !holders[static_cast<size_t>(i)])
    return false;
  at = holders[static_cast<size_t>(i)]->GetObject()->Position();
  return true;
}

}  // namespace

// Works from the key's name alone, whatever the board's size: "keypad 3" gives 2, "0" gives 9, "q"
// gives 10 and "l" gives 28. Callers must check the index against the board.
int Zorvan_BoardKeys::HolderForKey(const std::string& key) {
  std::string_view k = key;
  if (k.rfind("keypad ", 0) == 0) k.remove_prefix(7);
  if (k.size() != 1) return -1;
  if (k[0] >= '1' && k[0] <= '9') return k[0] - '1';
  if (k[0] == '0') return 9;
  // This tests the whole name, not the shortened one, so "keypad q" is turned away here.
  if (key.size() != 1) return -1;  // the keypad has no letters
  const size_t at = kLetterHolders.find(k[0]);
  return at == std::string_view::npos ? -1 : 10 + static_cast<int>(at);
}

void Zorvan_BoardKeys::Visit(engine::FieldVisitor& v) {
  v("_cursorTemplate", _cursorTemplate);
}

void Zorvan_BoardKeys::Pick(Zorvan_LevelManager& level, int index) const {
  engine::Vec3 at;
  const engine::Camera* cam = engine::Camera::Main();
  if (cam == nullptr || !HolderAt(level, index, at)) return;
  // What a tap there would hit first: a panel in front takes it, and so it takes the key.
  if (engine::UiRaycast(cam->WorldToScreenPoint(at))) return;
  level.PressHolder(index);
}

void Zorvan_BoardKeys::MoveCursor(const Zorvan_LevelManager& level, const std::string& key) {
  const int n = static_cast<int>(level.Holders().size());
  if (n == 0) return;
  // OnUpdate hides the cursor while anything has the focus, so a focus left in place would hide it
  // again on the next frame.
  engine::ClearFocus();
  if (!_cursorShown) {
    // The first arrow shows the cursor where the player is: on the selected holder, if any.
    _cursorShown = true;
    // The first holder is the starting point when none is selected.
    _cursor = 0;
    for (int i = 0; i < n; ++i) {
      if (level.Holders()[static_cast<size_t>(i)] &&
          level.Holders()[static_cast<size_t>(i)]->IsPending())
        _cursor = i;
    }
    return;
  }
  if (key == "left" || key == "right") {
    // Left adds n - 1 instead of taking 1 away, which keeps the remainder from going negative:
    // with 5 holders, left from 0 gives 4 and right from 4 gives 0.
    _cursor = (_cursor + (key == "left" ? n - 1 : 1)) % n;
    return;
  }
  engine::Vec3 from;
  if (!HolderAt(level, _cursor, from)) return;
  // The nearest row in that direction, then the nearest holder across in it.
  const float sign = key == "up" ? 1.0f : -1.0f;
  constexpr float kSameRow = 0.01f;  // world units
  float bestRow = std::numeric_limits<float>::infinity();
  float bestAcross = std::numeric_limits<float>::infinity();
  int best = -1;
  for (int i = 0; i < n; ++i) {
    engine::Vec3 at;
    if (!HolderAt(level, i, at)) continue;
    const float rowGap = (at.y - from.y) * sign;
    // Skips the cursor's own row and the rows on the other side, whose gaps are negative.
    if (rowGap <= kSameRow) continue;
    const float across = std::abs(at.x - from.x);
    // A clearly nearer row wins outright; within the tolerance it is the same row, and the smaller
    // sideways distance decides. Going up from (0, 0) past (1, 2), (0, 4) and (0.5, 2), the first
    // is taken, the second is a farther row, and the third replaces the first.
    if (rowGap < bestRow - kSameRow ||
        (std::abs(rowGap - bestRow) <= kSameRow && across < bestAcross)) {
      bestRow = rowGap;
      bestAcross = across;
      best = i;
    }
  }
  // With no row in that direction the cursor stays; unlike left and right, up and down do not
  // wrap.
  if (best >= 0) _cursor = best;
}

void Zorvan_BoardKeys::HideCursor() {
  _cursorShown = false;
  if (_cursorObject) _cursorObject->SetActive(false);
}

void Zorvan_BoardKeys::OnUpdate() {
  auto* level = GetObject()->GetComponent<Zorvan_LevelManager>();
  const auto& input = engine::Engine::Get().GetInput();
  if (level == nullptr || level->CurrentState() != Zorvan_LevelManager::State::Playing) {
    HideCursor();
    return;
  }
  if (input.PointerWentDown() || (_cursorShown && engine::FocusedObject() != nullptr)) HideCursor();
  for (const char* key : kCursorKeys) {
    if (input.KeyWentDown(key)) MoveCursor(*level, key);
  }
  for (const char* key : kPickKeys) {
    if (!input.KeyWentDown(key)) continue;
    const int index = HolderForKey(key);
    // A visible cursor follows the picked holder, even if a panel then keeps Pick from pressing
    // it. Every key in kPickKeys has an index, so only the upper bound needs a check.
    if (_cursorShown && index < static_cast<int>(level->Holders().size())) _cursor = index;
    Pick(*level, index);
  }
  if (_cursorShown) {
    for (const char* key : kPressKeys) {
      // PressHolder checks the state itself, so a press that follows a winning one in the same
      // frame does nothing.
      if (input.KeyWentDown(key)) Pick(*level, _cursor);
    }
  }
}

void Zorvan_BoardKeys::OnLateUpdate() {
  const auto* level = GetObject()->GetComponent<Zorvan_LevelManager>();
  engine::Vec3 at;
  if (!_cursorShown || level == nullptr || !HolderAt(*level, _cursor, at)) {
    if (_cursorObject && _cursorObject->ActiveSelf()) _cursorObject->SetActive(false);
    return;
  }
  if (!_cursorObject) {
    engine::Object* o = engine::Engine::Get().Instantiate(_cursorTemplate, at);
    if (o == nullptr) return;
    _cursorObject = o->GetRef();
  }
  if (!_cursorObject->ActiveSelf()) _cursorObject->SetActive(true);
  if (_cursorObject->Position() != at) _cursorObject->SetPosition(at);
}

void Zorvan_BoardKeys::OnDestroy() {
  // The cursor's copy was made by this component, so it is removed along with it.
  if (_cursorObject) engine::Engine::Get().Destroy(_cursorObject.get());
}
