// The driver's commands: the one list the dispatch runs, the usage text and the error answers
// name, and that the README's table is checked against.
#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>
#include <vector>

#include "apps/driver/driver.h"

namespace driver {
namespace {

// A word in capitals stands for what the user gives ("N", "TEXT").
bool HasPlaceholder(std::string_view form) {
  size_t begin = 0;
  while (begin < form.size()) {
    const size_t end = std::min(form.find(' ', begin), form.size());
    bool upper = end > begin;
    for (size_t i = begin; i < end; ++i)
      upper = upper && std::isupper(static_cast<unsigned char>(form[i])) != 0;
    if (upper) return true;
    begin = end + 1;
  }
  return false;
}

}  // namespace

// tap, holder, press, click and key each run one frame: the one that reads the input. While a
// full-screen ad covers the game, press, click and holder refuse and taps reach the ad.
//
// The ad network answers in game time, never inside the frame that asked: settings (ad-unit,
// network) given before the first command that advances time hold from the network's start-up
// on, and settings given later hold for every answer not yet delivered.
const std::vector<Command>& Driver::Commands() {
  static const std::vector<Command> commands = {
      {"frames",
       {"N"},
       "advance N frames (0 to 1,000,000)",
       [](Driver& d, const std::string& rest) { return d.Frames(rest); }},
      {"wait",
       {"S"},
       "advance S seconds of game time, in whole frames (1/60 s each)",
       [](Driver& d, const std::string& rest) { return d.Wait(rest); }},
      // A point of the 1080 x 1920 reference screen (origin top left); runs the frame that
      // reads it.
      {"tap",
       {"X Y"},
       "pointer down and up at a point of the 1080 x 1920 screen (origin top left)",
       [](Driver& d, const std::string& rest) { return d.Tap(rest); }},
      // 0-based, the level's map order.
      {"holder",
       {"K"},
       "tap the centre of holder K of the board",
       [](Driver& d, const std::string& rest) { return d.Holder(rest); }},
      // The active, interactable button whose label is TEXT (the topmost), or else a clickable
      // labelled so (a level tile by its number), when a player could reach it (nothing in
      // front): a tap at its centre, read in the frame it runs, so what it starts is timed as
      // after tap; an error when that frame's tap did not click it (what was there changed
      // first).
      {"press",
       {"TEXT"},
       "tap the button or clickable labelled TEXT, as a player would",
       [](Driver& d, const std::string& rest) { return d.Press(rest); }},
      {"click",
       {"NAME"},
       "the same for the button or clickable on the object named NAME",
       [](Driver& d, const std::string& rest) { return d.Click(rest); }},
      {"key",
       {"NAME", "shift+NAME"},
       "press and release a key (\"escape\", \"c\", \"space\", \"tab\", ...), with shift held",
       [](Driver& d, const std::string& rest) { return d.Key(rest); }},
      // "ok X Y": the window pixel (origin top left) a player taps to press TEXT, as press finds
      // it, or else to click the object named TEXT, when a player could; "where holder K" the
      // same for holder K (an error while a panel in front would take the tap).
      {"where",
       {"TEXT", "holder K"},
       "the window pixel a player taps for it; runs no frame",
       [](Driver& d, const std::string& rest) { return d.Where(rest); }},
      // "ok " and one JSON object: scene, panels (the time-is-up card among them while it is
      // open), texts, buttons, board (its state "TimeOver" under that card), timer (shown, its
      // text as shown or null, running, seconds left), coins, stored preferences.
      {"state",
       {},
       "\"ok \" and the game as one JSON object",
       [](Driver& d, const std::string&) { return d.State(); }},
      {"shot",
       {"PATH"},
       "save the frame as a PNG file, drawn by the software renderer",
       [](Driver& d, const std::string& rest) { return d.Shot(rest); }},
      // FORMAT interstitial, video, rewarded, rewarded-interstitial, app-open, banner-left,
      // banner-right, banner-adaptive, banner-smart, banner-medium or all; TIER high, medium, low
      // or all; ANSWER fill, nofill or silent (never answers: the network's timeout does). The
      // game names its units (the unit directory); formats that share units (the left, adaptive
      // and smart banners) change together.
      {"ad-unit",
       {"FORMAT TIER ANSWER"},
       "what the ad network's units answer from now on",
       [](Driver& d, const std::string& rest) { return d.AdUnit(rest); }},
      {"network",
       {"online", "offline", "adapter ready", "adapter notready"},
       "reachability; what start-up reports for the network's own adapter",
       [](Driver& d, const std::string& rest) { return d.NetworkCommand(rest); }},
      // Runs the frame that hears it.
      {"ad",
       {"watch", "close", "fail"},
       "the full-screen ad on screen: watched to the end, closed now, failed to show",
       [](Driver& d, const std::string& rest) { return d.Ad(rest); }},
      // The answer names what came up: the dialog (its title, message and buttons), a hint, or
      // nothing.
      {"hint",
       {},
       "tap the gameplay panel's hint button as a player would",
       [](Driver& d, const std::string& rest) { return d.HelpButton("Hint", "hint", rest); }},
      {"booster",
       {},
       "the same for the extra-tube button",
       [](Driver& d, const std::string& rest) { return d.HelpButton("Tube", "booster", rest); }},
      // timer on|off, sound on|off, look N (a ball look bought; from the next level opened),
      // coins N (the stored count), language CODE (stored, as the settings' button does).
      {"setting",
       {"NAME VALUE"},
       "a setting as the settings panel sets it",
       [](Driver& d, const std::string& rest) { return d.Setting(rest); }},
      // The editor of the player's own board, as a player taps it: open (from the menu), a
      // colour (0 to 11) or the take-off tool, a tube (0-based), add or remove a tube, clear,
      // play and share; verdict runs frames until the check of the board as it stands has
      // ended (at most 10 s of game time) and names it.
      {"editor",
       {"open", "colour N", "colour off", "tube K", "add", "remove", "clear", "play", "share",
        "verdict"},
       "the \"Your board\" editor's taps, and its verdict once decided",
       [](Driver& d, const std::string& rest) { return d.Editor(rest); }},
      // "ok 2027-01-01 par 18 score 4.1 acfb|bbdf|... moves 0>6 1>6 ...": the day's board as its
      // text (holders by '|', balls from 'a', bottom first), its shortest solution's length, the
      // player model's score and the solution (holder indices, 0-based); the board is made as
      // the game makes it, against the catalogue.
      {"daily",
       {"DATE", "today"},
       "the daily puzzle's board of DATE (2027-01-31) or of today; runs no frame",
       [](Driver& d, const std::string& rest) { return d.Daily(rest); }},
      // The game's today from now on: a fixed date, or the device's local calendar again.
      {"date",
       {"DATE", "device"},
       "set the device's date (2027-01-31), or the real calendar again",
       [](Driver& d, const std::string& rest) { return d.DeviceDate(rest); }},
      // In the menu: the month view shows the month (today's without one) and opens; runs one
      // frame. The answer lists the month's days won, "*" after one won on its own day.
      {"month",
       {"", "YYYY-MM"},
       "open the daily puzzle's month view at today's month or at YYYY-MM",
       [](Driver& d, const std::string& rest) { return d.Month(rest); }},
      {"code",
       {"", "CODE"},
       "the share code of the board in play; with CODE, the board it names or why it names none",
       [](Driver& d, const std::string& rest) { return d.Code(rest); }},
      {"play-code",
       {"CODE"},
       "the code in the menu's \"Play a code\" field and Play pressed: its board opens, or why not",
       [](Driver& d, const std::string& rest) { return d.PlayCode(rest); }},
      {"type",
       {"TEXT"},
       "type TEXT as a keyboard's characters come (a field that has the keys takes it)",
       [](Driver& d, const std::string& rest) { return d.Type(rest); }},
      {"clipboard",
       {"", "TEXT"},
       "the clipboard's text; with TEXT, the clipboard set to it (as another program copies)",
       [](Driver& d, const std::string& rest) { return d.Clipboard(rest); }},
      {"quit",
       {},
       "end",
       [](Driver& d, const std::string&) {
         d.ended_ = true;
         return std::string("ok bye");
       }},
  };
  return commands;
}

// Forms that are words only are the command's choices, written as one: "ad watch|close|fail",
// and choices that differ only in their last word share the words before it ("adapter
// ready|notready"). A form with a placeholder is written whole ("where holder K").
std::string Driver::Usage(const Command& c) {
  if (c.forms.empty()) return std::string(c.name);
  std::string usage;
  std::string choices;
  std::string_view lastStem;
  for (const std::string_view form : c.forms) {
    if (form.empty()) {  // the name alone
      usage += (usage.empty() ? "" : ", ") + std::string(c.name);
      continue;
    }
    if (HasPlaceholder(form)) {
      usage += (usage.empty() ? "" : ", ") + std::string(c.name) + " " + std::string(form);
      continue;
    }
    const size_t cut = form.rfind(' ');
    const std::string_view stem = cut == std::string_view::npos ? "" : form.substr(0, cut + 1);
    if (choices.empty()) {
      choices = std::string(c.name) + " " + std::string(form);
    } else {
      choices += "|" + std::string(stem == lastStem ? form.substr(stem.size()) : form);
    }
    lastStem = stem;
  }
  if (choices.empty()) return usage;
  return usage.empty() ? choices : usage + ", " + choices;
}

std::string Driver::CommandList() {
  std::string list;
  for (const Command& c : Commands()) list += (list.empty() ? "" : ", ") + Usage(c);
  return list;
}

}  // namespace driver
