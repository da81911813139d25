#pragma once
// Questions and clicks for automation (a driver, tests): the user interface as a player sees it.
// Nothing here knows a game; names and labels are whatever the scenes say.
//
// "Reachable" means what a player could tap: the element is active under a drawn canvas and the
// hit test at the centre of its rectangle gets it (no panel in front, not outside the window).
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/math.h"

namespace engine {

class Button;
class Object;
class Text;

class UiQuery {
 public:
  // The active, interactable button whose label reads `text` (in English or as shown), the
  // topmost when several do;
  // nothing when none.
  static Button* FindButtonByLabel(std::string_view text);
  // Clicks the active, interactable, reachable button whose label reads `text`. False with the
  // reason in `error` ("no active button labelled 'Play'", "... is not interactable", "... is
  // covered by 'Veil'").
  static bool PressButton(std::string_view text, std::string& error);
  // Clicks the button or click handler on the active object named `name` (the first active one
  // with a handler when several share the name), when it is interactable and reachable.
  static bool ClickNamed(std::string_view name, std::string& error);
  // As PressButton, ClickNamed, and for an object found otherwise (a tile by its label), but as a
  // player's tap at the element's centre queued for the next frame: the click comes in that
  // frame's input phase, so what it starts is timed as a tap's. The checks are made now; the
  // frame that reads the tap has still to run (RoutedClickCount and LastRoutedClickWas of
  // pointer.h tell whether the tap clicked it). TapButton and TapNamed give the object aimed at,
  // or nothing with the reason.
  static Object* TapButton(std::string_view text, std::string& error);
  static Object* TapNamed(std::string_view name, std::string& error);
  static bool TapObject(Object& o, std::string& error);
  // The text elements that are active under drawn canvases, in draw order (empty ones left out).
  static std::vector<const Text*> ActiveTexts();
  static std::vector<std::string> ActiveTextStrings();

  // Whether a player could tap the object now; otherwise the reason.
  static bool Reachable(const Object& o, std::string& error);

  // A point of the reference resolution (origin top left) in the input's screen pixels, by
  // the first drawn overlay canvas (without one: 1080 x 1920 fitted to the window).
  static Vec2 ReferenceToScreen(Vec2 reference);
  // Queues a press and release there for the next frame, as a player's tap.
  static void Tap(Vec2 reference);
};

}  // namespace engine
