#pragma once
// What kind of device the game runs on.
namespace engine {

// True on a phone or tablet build; tests may pretend either way.
bool RunsOnMobilePlatform();
void PretendMobilePlatform(bool mobile);

// True in the web page's build; tests may pretend either way.
bool RunsInBrowser();
void PretendBrowser(bool browser);

}  // namespace engine
