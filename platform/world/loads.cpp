/*
 * Reads files in the background and turns PNG files into sprites on request. The constructor
 * starts the read, Done polls it, and Get collects the result once and keeps it for Bytes and
 * Error. TextureLoad builds its sprite from those bytes at the first call and remembers the
 * outcome.
 */
#include "platform/world/loads.h"

#include <fstream>
#include <sstream>

#include "platform/engine/fields.h"

namespace engine {

namespace {
FileLoad::Result Read(const std::filesystem::path& p) {
  FileLoad::Result r;
  std::ifstream in(p, std::ios::binary);
  if (!in) {
    r.error = "cannot read " + p.string();
    return r;
  }
  std::ostringstream s;
  // An empty file adds nothing here and ends as empty bytes with no error.
  s << in.rdbuf();
  r.bytes = s.str();
  return r;
}
}  // namespace

FileLoad::FileLoad(std::filesystem::path path) : path_(std::move(path)) {
#ifdef __EMSCRIPTEN__
  // The browser build has no threads; its files are in memory, so the read is done here. A
  // routine that waits on it still resumes in a later frame.
  result_ = Read(path_);
  have_ = true;
#else
  // The task gets its own copy of the path, so it never touches this object from the other thread.
  pending_ = std::async(std::launch::async, [p = path_] { return Read(p); });
#endif
}

bool FileLoad::Done() {
  // have_ must be tested first: once Get has emptied the future, wait_for may no longer be called
  // on it.
  return have_ || pending_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

bool FileLoad::KeepWaiting() {
  return !Done();
}

const FileLoad::Result& FileLoad::Get() {
  if (!have_) {
    // Blocks until the read has ended if called before Done.
    result_ = pending_.get();
    have_ = true;
  }
  return result_;
}

const std::string& FileLoad::Bytes() {
  return Get().bytes;
}
const std::string& FileLoad::Error() {
  return Get().error;
}

std::shared_ptr<const Sprite> TextureLoad::Texture() {
  if (!decoded_) {
    // Set before the attempt, so a failure is not tried again.
    decoded_ = true;
    if (!Error().empty()) {
      textureError_ = Error();
    } else {
      try {
        const Vec2Int size = ReadPngSize(Bytes(), Path().string());
        texture_ = std::make_shared<const Sprite>(
            Path().stem().string(), size, Sprite::kDefaultPixelsPerUnit, Vec2{0.5f, 0.5f}, Bytes());
      } catch (const DataError& e) {
        textureError_ = e.what();
      }
    }
  }
  return texture_;
}

const std::string& TextureLoad::TextureError() {
  // Makes sure the decoding has run, so the error is known even if nobody asked for the texture
  // yet.
  Texture();
  return textureError_;
}

std::shared_ptr<FileLoad> LoadFileAsync(const std::filesystem::path& path) {
  return std::make_shared<FileLoad>(path);
}

std::shared_ptr<TextureLoad> LoadTextureAsync(const std::filesystem::path& path) {
  return std::make_shared<TextureLoad>(path);
}

}  // namespace engine
