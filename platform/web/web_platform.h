#pragma once
// The browser's services for the web build (Debian's emscripten; never in the desktop build):
// the preference store over the page's local storage, sound through Web Audio, web addresses
// in a new tab, the live region and the reduced-motion setting, and the page's hooks. The browser
// side is platform/web/library.js.
#include <memory>
#include <optional>
#include <string>

#include "platform/prefs/kv_pref_store.h"
#include "platform/world/audio.h"

namespace engine {
class TextEntryService;
}

namespace engine::web {

// The page's local storage as a key/value area; nullptr when the browser keeps none for the
// page (storage switched off, a private window that refuses it).
std::unique_ptr<KeyValueArea> OpenLocalStorage();

// Sound through Web Audio. Browsers start a page's sound only from a touch, click or key: until
// the first one, what is asked to play is skipped; from then on every clip plays.
std::unique_ptr<AudioOutput> OpenWebAudioOutput();

// Opens the address in a new tab that has no hold on the game's page (noopener, noreferrer).
// Refuses what WebAddressProblem refuses.
bool OpenInNewTab(const std::string& url);

// Keeps the screen from dimming while `on` (the browser's screen wake lock, asked for again
// whenever the page is shown), or lets it dim.
void KeepScreenAwake(bool on);

// Whether the browser asks for less motion (prefers-reduced-motion: reduce); from now on each
// change of that setting sets engine::SetReduceMotion.
bool WatchReduceMotion();

// Hands `text` to the page's live region (aria-live polite), which a screen reader reads out.
void Announce(const std::string& text);

// The query parameter `name` of the page's address, if it has one.
std::optional<std::string> PageQuery(const char* name);

// The page's address without its query or fragment.
std::string PageAddress();

// Typing in a real field of the page and copying through the page (see text_entry.h).
void InstallTextEntry(TextEntryService& entry);

// Tells the page that the first frame is drawn / what one frame's step and drawing took.
void NotifyFirstFrame();
void NotifyFrameTime(double ms);

}  // namespace engine::web
