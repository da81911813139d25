#pragma once
// A text file shipped with the app (level files, settings), loaded once per path.
#include <memory>
#include <string>

namespace engine {

class TextAsset {
 public:
  TextAsset(std::string name, std::string text, std::string path = {})
      : name_(std::move(name)), text_(std::move(text)), path_(std::move(path)) {}
  // Path relative to the assets folder; a missing file is a DataError naming the path.
  static std::shared_ptr<const TextAsset> Load(const std::string& path);
  // What a scene's text field takes when its file cannot be read: nothing, as when the scene
  // names none (the component then goes on without it).
  static std::shared_ptr<const TextAsset> StandIn(const std::string&) { return nullptr; }
  static constexpr const char* kStandIn = "the field is left empty";

  const std::string& Name() const { return name_; }
  const std::string& Text() const { return text_; }
  // The path it was loaded from (relative to the assets folder), for messages.
  const std::string& Path() const { return path_.empty() ? name_ : path_; }

 private:
  std::string name_;
  std::string text_;
  std::string path_;
};

}  // namespace engine
