// zorvan_assetgen [assets folder]: writes the game's pictures (PNG), sounds (16-bit mono WAV)
// and the animation clips into the assets folder (by default the source tree's). The
// output is the same, byte for byte, on every run.
// zorvan_assetgen --hicolor FOLDER NAME [SIZE...]: writes only the app's icon at the given sizes
// of the desktop's icon theme (all of them when none is given) as FOLDER/<n>x<n>/apps/NAME.png;
// the build does, for the install.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "apps/assetgen/clips.h"
#include "apps/assetgen/colour_vision.h"
#include "apps/assetgen/pictures.h"
#include "apps/assetgen/png.h"
#include "apps/assetgen/sounds.h"
#include "apps/assetgen/wav.h"

namespace {

bool Write(const std::filesystem::path& root, const std::string& path, const std::string& bytes) {
  const auto full = root / path;
  std::error_code ec;
  std::filesystem::create_directories(full.parent_path(), ec);
  std::ofstream out(full, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) {
    std::fprintf(stderr, "zorvan_assetgen: cannot write %s\n", full.string().c_str());
    return false;
  }
  std::printf("%-32s %8zu bytes\n", path.c_str(), bytes.size());
  return true;
}

int Usage() {
  std::fprintf(stderr,
               "usage: zorvan_assetgen [assets folder]\n"
               "       zorvan_assetgen --hicolor FOLDER NAME [SIZE...]\n");
  return 2;
}

// The icons of `--hicolor FOLDER NAME [SIZE...]` (argc >= 4).
int WriteHicolorIcons(int argc, char** argv) {
  const std::string name = argv[3];
  if (name.empty() || name.find('/') != std::string::npos) return Usage();
  std::vector<int> sizes;
  for (int i = 4; i < argc; ++i) {
    const auto known =
        std::find_if(std::begin(assetgen::kHicolorSizes), std::end(assetgen::kHicolorSizes),
                     [&](int n) { return std::to_string(n) == argv[i]; });
    if (known == std::end(assetgen::kHicolorSizes)) return Usage();
    sizes.push_back(*known);
  }
  if (sizes.empty())
    sizes.assign(std::begin(assetgen::kHicolorSizes), std::end(assetgen::kHicolorSizes));
  bool ok = true;
  for (const auto& p : assetgen::PaintHicolorIcons(name, sizes)) {
    ok &= Write(argv[2], p.path,
                assetgen::EncodePng(p.canvas.Width(), p.canvas.Height(), p.canvas.Bytes()));
  }
  return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && std::string(argv[1]) == "--hicolor") {
    return argc >= 4 ? WriteHicolorIcons(argc, argv) : Usage();
  }
  if (argc > 2 || (argc == 2 && std::string(argv[1]).rfind('-', 0) == 0)) return Usage();
  const std::filesystem::path root = argc == 2 ? argv[1] : ZORVAN_ASSETS_SOURCE_DIR;
  bool ok = true;
  for (const auto& p : assetgen::PaintPictures()) {
    ok &= Write(root, p.path,
                assetgen::EncodePng(p.canvas.Width(), p.canvas.Height(), p.canvas.Bytes()));
  }
  for (const auto& s : assetgen::SynthesiseSounds()) {
    ok &= Write(root, s.path, assetgen::EncodeWav(s.samples, assetgen::kSampleRate));
  }
  for (const auto& c : assetgen::WriteClips()) ok &= Write(root, c.path, c.json);
  std::printf("\nBall colours with colour-vision deficiencies:\n%s",
              assetgen::VisionReport().c_str());
  return ok ? 0 : 1;
}
