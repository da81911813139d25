#pragma once
// The icon renderer: photographs one scene object with a camera of its own and writes the
// picture as a PNG file; and the loader for such files.
//
//   std::string written = Zorvan_IconCreator::CreateIcon(ball, {2, 2}, 1 << 8, "ball.png");
//   if (written.empty()) ...   // the reason is an error line in the log
//
// The camera is a copy of the template "Zorvan_IconCreator" (templates/Zorvan_IconCreator.json,
// an orthographic camera with this component), placed 3 units in front of the object. The
// picture is as high as the camera's height in pixels (the screen's) and aspect times as wide;
// it shows the layers of the camera's culling mask only. Drawing goes through the engine's
// off-screen renderer (platform/world/offscreen.h); without one the icon fails with an error line.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/base/math.h"
#include "platform/engine/component.h"
#include "platform/engine/routine.h"
#include "platform/world/sprite.h"

namespace engine {
class Camera;
}

// A texture: a picture the engine can draw (its PNG bytes and pixel size).
using Zorvan_Texture = std::shared_ptr<const engine::Sprite>;

class Zorvan_IconCreator : public engine::Component {
 public:
  // The template's name among the app's resources.
  static constexpr const char* TEMPLATE_NAME = "Zorvan_IconCreator";
  static std::string TemplatePath() { return std::string("templates/") + TEMPLATE_NAME + ".json"; }

  // Renders `go` into the file `fileName`; the path written, or "" on failure (an error line
  // says why). The camera copy is destroyed at the end of the frame either way.
  static std::string CreateIcon(engine::Object* go, engine::Vec2 size, int32_t layerMask,
                                const std::string& fileName);

  // A routine that reads the picture file at `path` off the main thread and hands it to
  // `completed`, or nothing when it is missing or not a PNG (with an error line). A missing
  // callback is skipped.
  static engine::Routine LoadIconFromFileAsync(std::string path,
                                               std::function<void(Zorvan_Texture)> completed);

  // The camera on the same object (nothing when the template lacks one).
  engine::Camera* Camera() const;
  // World units: (2 x orthographic size x aspect, 2 x orthographic size). Setting it makes the
  // orthographic size y / 2 and the aspect x / y.
  engine::Vec2 Size() const;
  void SetSize(engine::Vec2 size);
  // The camera's culling mask.
  int32_t LayerMask() const;
  void SetLayerMask(int32_t mask);
  const std::string& FileName() const { return _fileName; }
  void SetFileName(std::string fileName) { _fileName = std::move(fileName); }

 private:
  // Renders the camera once into FileName; FileName, or "" after an error line.
  std::string TakeScreenShot();

  std::string _fileName;
};

// A wait object for routines: a routine waiting on it resumes once it is completed. Its fields
// are written only by Complete.
class IconCreateTask : public engine::WaitObject {
 public:
  bool Completed() const { return _completed; }
  const std::string& Error() const { return _error; }
  const Zorvan_Texture& Texture() const { return _texture; }
  const std::string& Path() const { return _path; }
  bool KeepWaiting() override { return !_completed; }

  void Complete(Zorvan_Texture texture, std::string path);
  void Complete(std::string error);

 private:
  bool _completed = false;
  std::string _error;
  Zorvan_Texture _texture;
  std::string _path;
};
