/*
 * Chooses between SDL's accelerated and software renderers in two stages. Facts taken from SDL's
 * driver hint and, on Linux, from device nodes are turned into a choice without touching SDL
 * again. Where that choice sets checkAfter, the caller makes the accelerated renderer and passes
 * its GL name to the rasteriser test, since the name is known only once a context exists.
 */
#include "platform/sdl/renderer_choice.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <system_error>

namespace engine::sdl {
namespace {

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
// Whether a file in `dir` has a name that starts with `prefix`.
bool AnyEntry(const char* dir, std::string_view prefix) {
  // With the error code a missing or unreadable directory does not throw: the loop is skipped and
  // the answer is false.
  std::error_code ec;
  for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->path().filename().string().rfind(prefix, 0) == 0) return true;
  }
  return false;
}

bool Exists(const char* path) {
  std::error_code ec;
  return std::filesystem::exists(path, ec);
}
#endif

}  // namespace

// The order matters: a named driver is settled before the device is looked at, so a missing GPU
// node cannot override it.
RendererChoice ChooseRenderer(const RendererFacts& facts) {
  if (!facts.askedDriver.empty())
    return {Lower(facts.askedDriver) == "software", false,
            "SDL_RENDER_DRIVER=" + facts.askedDriver};
  if (facts.browser) return {};
  if (!facts.gpuDevice)
    return {true, false, "no GPU device: the accelerated one would draw in software"};
  return {false, true, ""};
}

bool SoftwareRasteriser(std::string_view glRenderer) {
  const std::string name = Lower(glRenderer);
  static constexpr std::array<std::string_view, 5> kSoftware = {
      "llvmpipe", "softpipe", "software rasterizer", "swrast", "swr"};
  return std::any_of(kSoftware.begin(), kSoftware.end(), [&](std::string_view s) {
    // A whole word: "swr" names the rasteriser, not a part of another name.
    for (size_t at = name.find(s); at != std::string::npos; at = name.find(s, at + 1)) {
      const size_t end = at + s.size();
      const bool startOk = at == 0 || !std::isalnum(static_cast<unsigned char>(name[at - 1]));
      const bool endOk = end == name.size() || !std::isalnum(static_cast<unsigned char>(name[end]));
      if (startOk && endOk) return true;
    }
    return false;
  });
}

RendererFacts ProbeRendererFacts() {
  RendererFacts facts;
  if (const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER)) facts.askedDriver = asked;
#ifdef __EMSCRIPTEN__
  facts.browser = true;
#elif defined(__linux__)
  facts.gpuDevice =
      AnyEntry("/dev/dri", "renderD") || Exists("/dev/nvidiactl") || Exists("/dev/nvidia0");
#endif
  return facts;
}

}  // namespace engine::sdl
