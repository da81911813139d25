#pragma once
// Loading files off the main thread, for routines to wait on:
//
//   auto load = engine::LoadFileAsync(path);
//   co_await engine::WaitFor(load);
//   if (load->Error().empty()) use(load->Bytes());
//
// The read runs on a thread of its own (in the browser build, which has no threads, at once); the
// routine resumes in the first frame after it ended.
#include <filesystem>
#include <future>
#include <memory>
#include <string>

#include "platform/engine/routine.h"
#include "platform/world/sprite.h"

namespace engine {

class FileLoad : public WaitObject {
 public:
  explicit FileLoad(std::filesystem::path path);
  bool KeepWaiting() override;
  bool Done();
  const std::filesystem::path& Path() const { return path_; }
  // After Done(): the bytes, or an error text (empty on success).
  const std::string& Bytes();
  const std::string& Error();

  // What a read gives.
  struct Result {
    std::string bytes;
    std::string error;
  };

 protected:
  const Result& Get();

 private:
  std::filesystem::path path_;
  std::future<Result> pending_;
  Result result_;
  bool have_ = false;
};

// A picture file (PNG) read into a texture the engine can draw.
class TextureLoad : public FileLoad {
 public:
  using FileLoad::FileLoad;
  // After Done(): the picture, or nothing when the file is missing or not a PNG (see Error()).
  std::shared_ptr<const Sprite> Texture();
  const std::string& TextureError();

 private:
  std::shared_ptr<const Sprite> texture_;
  std::string textureError_;
  bool decoded_ = false;
};

std::shared_ptr<FileLoad> LoadFileAsync(const std::filesystem::path& path);
std::shared_ptr<TextureLoad> LoadTextureAsync(const std::filesystem::path& path);

}  // namespace engine
