/*
 * Photographs one scene object into a PNG file, and reads such files back as textures. CreateIcon
 * places a copy of the camera template by the object, sets up the component on that copy and has
 * it draw once. Size and layer mask live in the camera beside the component; the file name is kept
 * in the component itself. Failures in the drawing steps are thrown, caught in the same method,
 * logged and turned into an empty path. IconCreateTask stands apart: its Complete overloads store
 * a result or an error and release the waiting routine.
 */
#include "tools/Zorvan_IconCreator.h"

#include <fmt/format.h>

#include <stdexcept>

#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene.h"
#include "platform/world/camera.h"
#include "platform/world/draw_list.h"
#include "platform/world/loads.h"
#include "platform/world/offscreen.h"

namespace {

// The camera stands this far in front of the object, looking along the depth axis at it.
constexpr float kCameraDistance = 3;

void Fail(const std::string& what) {
  throw std::runtime_error(what);
}

}  // namespace

std::string Zorvan_IconCreator::CreateIcon(engine::Object* go, engine::Vec2 size, int32_t layerMask,
                                           const std::string& fileName) {
  engine::Engine& eng = engine::Engine::Get();
  // Declared outside the try, so the clean-up at the end reaches the copy however far the work
  // got.
  engine::Object* copy = nullptr;
  std::string result;
  try {
    if (go == nullptr || go->IsDestroyed()) Fail("no object to photograph");
    // Written as "not above 0" rather than "0 or below", so a NaN is refused as well.
    if (!(size.x > 0 && size.y > 0))
      Fail(fmt::format("an icon's size must be above 0, got {} x {}", size.x, size.y));
    const engine::Template tpl = eng.Scenes().LoadTemplate(TemplatePath());
    // The world's forward direction is +z: the camera stands behind the object and, without a
    // turn, already looks straight at it.
    copy = eng.Instantiate(tpl, go->Position() - engine::Vec3{0, 0, 1} * kCameraDistance, {});
    if (copy == nullptr) Fail("cannot copy " + TemplatePath());
    auto* creator = copy->GetComponent<Zorvan_IconCreator>();
    if (creator == nullptr || creator->Camera() == nullptr)
      Fail(TemplatePath() + " has no camera with a Zorvan_IconCreator");
    creator->SetSize(size);
    creator->SetLayerMask(layerMask);
    creator->SetFileName(fileName);
    // TakeScreenShot catches and logs its own failures; an empty result from it passes through
    // here without a second error line.
    result = creator->TakeScreenShot();
  } catch (const std::exception& e) {
    engine::LogError(std::string("Zorvan_IconCreator: ") + e.what());
    result.clear();
  }
  if (copy != nullptr) eng.Destroy(copy);
  return result;
}

std::string Zorvan_IconCreator::TakeScreenShot() {
  try {
    engine::Camera* camera = Camera();
    if (camera == nullptr) Fail("no camera on " + GetObject()->Name());
    const int height = static_cast<int>(engine::Camera::ScreenPixels().y);
    // The fraction is cut off: a size of {3, 2} gives aspect 1.5, so a screen 1080 pixels high
    // makes a picture 1620 x 1080.
    const int width = static_cast<int>(camera->Aspect() * static_cast<float>(height));
    engine::OffscreenRenderer* renderer = engine::Offscreen();
    if (renderer == nullptr) Fail("this build has no off-screen renderer to draw " + _fileName);
    engine::DrawList list;
    engine::BuildDrawList(list, camera);
    engine::PixelBuffer pixels;
    std::string error;
    // WritePng runs only once Render has succeeded, so the shared error text belongs to the step
    // that failed.
    if (!renderer->Render(list, {width, height}, &pixels, &error) ||
        !renderer->WritePng(pixels, _fileName, &error))
      Fail(error);
    return _fileName;
  } catch (const std::exception& e) {
    engine::LogError(std::string("Zorvan_IconCreator: ") + e.what());
    return {};
  }
}

// The parameters are taken by value because the routine goes on after its caller has returned.
engine::Routine Zorvan_IconCreator::LoadIconFromFileAsync(
    std::string path, std::function<void(Zorvan_Texture)> completed) {
  auto request = engine::LoadTextureAsync(path);
  co_await engine::WaitFor(request);
  Zorvan_Texture texture = request->Texture();
  if (!texture) {
    engine::LogError("Zorvan_IconCreator: " +
                     (path.empty() ? std::string("no icon file named") : request->TextureError()));
  }
  // The callback runs after a failure too, with an empty texture, so it must test what it gets.
  if (completed) completed(std::move(texture));
}

engine::Camera* Zorvan_IconCreator::Camera() const {
  return GetComponent<engine::Camera>();
}

engine::Vec2 Zorvan_IconCreator::Size() const {
  const engine::Camera* c = Camera();
  if (c == nullptr) return {};
  const float h = 2 * c->OrthographicSize();
  return {h * c->Aspect(), h};
}

void Zorvan_IconCreator::SetSize(engine::Vec2 size) {
  engine::Camera* c = Camera();
  if (c == nullptr) return;
  c->SetOrthographicSize(size.y * 0.5f);
  // A height of 0 gives aspect 0 instead of a division by zero.
  c->SetAspect(size.y != 0 ? size.x / size.y : 0);
}

int32_t Zorvan_IconCreator::LayerMask() const {
  const engine::Camera* c = Camera();
  return c ? c->CullingMask() : 0;
}

void Zorvan_IconCreator::SetLayerMask(int32_t mask) {
  if (engine::Camera* c = Camera()) c->SetCullingMask(mask);
}

void IconCreateTask::Complete(Zorvan_Texture texture, std::string path) {
  _texture = std::move(texture);
  _path = std::move(path);
  _completed = true;
}

void IconCreateTask::Complete(std::string error) {
  _error = std::move(error);
  _completed = true;
}
