#pragma once
// The animation clips as JSON text: a ball grows a little when it is picked, shrinks back when it
// is put down, and shakes when its tube is completed; a panel's "Show" and "Hide"; the loading
// curtain's fade in and out; a star of the level-complete card coming in.
#include <string>
#include <vector>

namespace assetgen {

struct ClipFile {
  std::string path;  // under the assets folder
  std::string json;
};

std::vector<ClipFile> WriteClips();

}  // namespace assetgen
