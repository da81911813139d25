// zorvan_icon: renders an icon of a template or of a scene object to a PNG file, headless, with
// the game's icon camera (templates/Zorvan_IconCreator.json) and the software renderer.
//
//   zorvan_icon --template templates/Ball.json --out ball.png [--size 2 2] [--height 256]
//   zorvan_icon --scene Zorvan_Main --object Holder --out holder.png --size 2 5
//
// The game scene opens on --level N (1) of --mode Easy|Normal|Hard (Easy), as from the menu.
//
// The object is photographed alone (moved with its children to a layer of its own) unless
// --layers gives the camera's culling mask, in which case everything on those layers in the
// camera's view shows.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "apps/composition/Registration.h"
#include "core/game/Zorvan_GameManager.h"
#include "core/levels/Zorvan_ResourceManager.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene.h"
#include "platform/sdl/offscreen_renderer.h"
#include "tools/Zorvan_IconCreator.h"

namespace {

// The layer the photographed object is moved to when it is to be shown alone.
constexpr int kIconLayer = 31;

struct Options {
  std::string templatePath, scene, object, out;
  float width = 2, height = 2;  // world units
  int pixels = 256;             // picture height
  int frames = 1;               // steps after the scene opens, before the picture
  GameMode mode = GameMode::Easy;
  int level = 1;  // the game scene's
  std::optional<int32_t> layers;
};

int Usage() {
  std::fprintf(stderr,
               "usage: zorvan_icon (--template PATH | --scene NAME --object NAME) --out FILE.png\n"
               "                   [--size W H] [--height PIXELS] [--layers MASK] [--frames N]\n"
               "                   [--mode Easy|Normal|Hard] [--level N]\n"
               "Renders the object with the icon camera into FILE.png: W x H world units (2 x 2),\n"
               "PIXELS high (256). The object is shown alone unless --layers gives the culling\n"
               "mask (-1: every layer). --frames steps the scene first (1). The game scene\n"
               "shows level N (1) of the mode (Easy).\n");
  return 2;
}

bool Number(const char* text, float& out) {
  char* end = nullptr;
  out = std::strtof(text, &end);
  return end != text && *end == '\0';
}

bool Integer(const char* text, long& out) {
  char* end = nullptr;
  out = std::strtol(text, &end, 0);
  return end != text && *end == '\0';
}

bool Parse(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const int left = argc - i - 1;
    long n = 0;
    if (a == "--template" && left >= 1) {
      o.templatePath = argv[++i];
    } else if (a == "--scene" && left >= 1) {
      o.scene = argv[++i];
    } else if (a == "--object" && left >= 1) {
      o.object = argv[++i];
    } else if (a == "--out" && left >= 1) {
      o.out = argv[++i];
    } else if (a == "--size" && left >= 2) {
      if (!Number(argv[i + 1], o.width) || !Number(argv[i + 2], o.height)) return false;
      if (!(o.width > 0 && o.height > 0)) return false;
      i += 2;
    } else if (a == "--height" && left >= 1) {
      if (!Integer(argv[++i], n) || n < 1 || n > 8192) return false;
      o.pixels = static_cast<int>(n);
    } else if (a == "--layers" && left >= 1) {
      if (!Integer(argv[++i], n)) return false;
      o.layers = static_cast<int32_t>(n);
    } else if (a == "--mode" && left >= 1) {
      const std::string m = argv[++i];
      bool known = false;
      for (const GameMode g : {GameMode::Easy, GameMode::Normal, GameMode::Hard}) {
        if (GameModeName(g) == m) o.mode = g, known = true;
      }
      if (!known) return false;
    } else if (a == "--level" && left >= 1) {
      if (!Integer(argv[++i], n) || n < 1 || n > 100000) return false;
      o.level = static_cast<int>(n);
    } else if (a == "--frames" && left >= 1) {
      if (!Integer(argv[++i], n) || n < 0 || n > 100000) return false;
      o.frames = static_cast<int>(n);
    } else {
      return false;
    }
  }
  const bool fromTemplate = !o.templatePath.empty();
  const bool fromScene = !o.scene.empty() && !o.object.empty();
  return fromTemplate != fromScene && !o.out.empty();
}

void SetLayerOfTree(engine::Object* o, int layer) {
  o->SetLayer(layer);
  for (engine::Object* child : o->Children()) SetLayerOfTree(child, layer);
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!Parse(argc, argv, o)) return Usage();

  auto backend = std::make_unique<engine::HeadlessBackend>();
  // The icon camera is as many pixels high as the screen; the screen has the icon's shape, so a
  // scene laid out for the screen fits the icon's view as well.
  backend->SetScreenSize({std::max(1, static_cast<int>(o.pixels * o.width / o.height)), o.pixels});
  engine::Engine eng(std::move(backend));
  RegisterGameComponents();
  engine::sdl::InstallSoftwareOffscreen();

  engine::Object* target = nullptr;
  if (!o.templatePath.empty()) {
    target = eng.Instantiate(eng.Scenes().LoadTemplate(o.templatePath), {0, 0, 0});
    eng.Step(o.frames);
  } else {
    if (!eng.LoadSceneNow(o.scene)) {
      std::fprintf(stderr, "zorvan_icon: cannot open the scene %s (see the lines above)\n",
                   o.scene.c_str());
      return 1;
    }
    if (o.scene == MyGame::GAME_SCENE) {
      const Level level = Zorvan_ResourceManager::GetLevel(o.mode, o.level);
      if (level.IsEmpty()) {
        std::fprintf(stderr, "zorvan_icon: there is no %s level %d\n",
                     std::string(GameModeName(o.mode)).c_str(), o.level);
        return 1;
      }
      MyGame::Zorvan_GameManager::LoadGam2({o.mode, level}, false, 1);
      eng.Step();
    }
    eng.Step(o.frames);
    target = eng.FindObject(o.object);
    if (target == nullptr) {
      std::fprintf(stderr, "zorvan_icon: the scene %s has no object named \"%s\"\n",
                   o.scene.c_str(), o.object.c_str());
      return 1;
    }
  }
  if (target == nullptr) return 1;  // the template's error is in the log

  int32_t mask = o.layers.value_or(1 << kIconLayer);
  if (!o.layers) SetLayerOfTree(target, kIconLayer);
  const std::string written =
      Zorvan_IconCreator::CreateIcon(target, {o.width, o.height}, mask, o.out);
  if (written.empty()) return 1;
  std::printf("%s\n", written.c_str());
  return 0;
}
