// Fuzz target: one level file through the reader the catalogue uses. Whatever the bytes, the
// reader returns levels or throws the project's DataError naming the file; anything else (a
// crash, a sanitizer report, another exception) is a finding.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/levels/LevelData.h"
#include "platform/engine/fields.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string kFile = "levels/Fuzz.json";
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    const auto group = engine::ReadJsonRecord<LevelGroup>(text, kFile);
    size_t balls = 0;
    for (const Level& level : group)
      for (const LevelColumn& column : level.map) balls += column.values.size();
    (void)balls;
  } catch (const engine::DataError& e) {
    if (std::string_view(e.what()).substr(0, kFile.size()) != kFile) {
      std::fprintf(stderr, "level error without the file name: %s\n", e.what());
      std::abort();
    }
  }
  return 0;
}
