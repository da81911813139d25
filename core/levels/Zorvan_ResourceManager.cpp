#include "core/levels/Zorvan_ResourceManager.h"

#include "core/prefs/PrefKeys.h"
#include "core/prefs/Zorvan_PrefManager.h"
#include "platform/base/log.h"
#include "platform/world/text_asset.h"

void Zorvan_ResourceManager::Visit(engine::FieldVisitor& v) {
  v("_modeLvlAssets", _modeLvlAssets);
  v("_holderCapacity", engine::InRange(_limits.holderCapacity, 1, MAX_HOLDER_CAPACITY));
  v("_maxHolders", engine::InRange(_limits.maxHolders, 1, MAX_HOLDER_COUNT));
}

void Zorvan_ResourceManager::OnInit() {
  Zorvan_Singleton::OnInit();
  InitLevels();
}

void Zorvan_ResourceManager::InitLevels() {
  for (size_t i = 0; i < _modeLvlAssets.size(); ++i) {
    const auto mode = static_cast<GameMode>(i);
    std::shared_ptr<const engine::TextAsset> asset;
    try {
      asset = engine::TextAsset::Load(_modeLvlAssets[i]);
    } catch (const std::exception& e) {
      engine::LogError("cannot read the " + std::string(GameModeName(mode)) +
                       " levels: " + e.what());
      continue;
    }
    LevelFile read = ReadLevelFile(asset->Text(), asset->Path(), _limits);
    for (const auto& e : read.errors) engine::LogError("cannot read levels: " + e);
    if (read.leftOut > 0 && !read.levels.empty()) {
      const size_t kept = read.levels.size();
      engine::LogWarning(asset->Path() + ": " + std::string(GameModeName(mode)) +
                         " plays levels 1 to " + std::to_string(kept) + " and leaves out levels " +
                         std::to_string(kept + 1) + " to " + std::to_string(kept + read.leftOut));
    }
    _modeAndLevels[mode] = std::move(read.levels);
  }
}

const std::vector<Level>& Zorvan_ResourceManager::GetLevels(GameMode mode) {
  static const std::vector<Level> kNone;
  const auto* self = Instance();
  if (self == nullptr) return kNone;
  auto it = self->_modeAndLevels.find(mode);
  return it == self->_modeAndLevels.end() ? kNone : it->second;
}

Level Zorvan_ResourceManager::GetLevel(GameMode mode, int no) {
  const auto& levels = GetLevels(mode);
  if (no < 1 || no > static_cast<int>(levels.size())) return {};
  return levels[static_cast<size_t>(no - 1)];
}

Level Zorvan_ResourceManager::GetLevel(GameMode mode) {
  return GetLevel(mode, GetCompletedLevel(mode) + 1);
}

bool Zorvan_ResourceManager::HasLevel(GameMode mode, int lvl) {
  return static_cast<int>(GetLevels(mode).size()) >= lvl;
}

bool Zorvan_ResourceManager::IsLevelLocked(GameMode mode, int no) {
  return GetCompletedLevel(mode) + 1 < no;
}

int Zorvan_ResourceManager::GetCompletedLevel(GameMode mode) {
  return Zorvan_PrefManager::GetInt(PrefKeys::LevelCompleteKey(GameModeName(mode)),
                                    PrefKeys::LEVEL_COMPLETE_DEFAULT);
}

void Zorvan_ResourceManager::CompleteLevel(GameMode mode, int lvl) {
  const Level next = GetLevel(mode);
  if (next.IsEmpty()) return;
  if (lvl >= next.no)
    Zorvan_PrefManager::SetInt(PrefKeys::LevelCompleteKey(GameModeName(mode)), lvl);
}
