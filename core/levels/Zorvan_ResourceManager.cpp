/*
 * Loads one level list per game mode when the catalogue starts and answers later queries from
 * memory. OnInit runs InitLevels, which fills _modeAndLevels; the static queries reach it through
 * GetLevels and get an empty list when there is no instance. Progress is not held here: it is read
 * from and written to Zorvan_PlayerState, with the mode's level count passed along as the upper
 * bound. Pars take a separate path: the first GetPar that needs a mode's pars reads its solutions
 * file and caches the outcome.
 */
#include "core/levels/Zorvan_ResourceManager.h"

#include "core/prefs/Zorvan_PlayerState.h"
#include "platform/base/log.h"
#include "platform/engine/fields.h"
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
      // The mode gets no map entry, which GetLevels treats like an empty list, and the loop goes
      // on with the other modes.
      continue;
    }
    LevelFile read = ReadLevelFile(asset->Text(), asset->Path(), _limits);
    for (const auto& e : read.errors) engine::LogError("cannot read levels: " + e);
    // With 8 levels kept and 2 left out, the line names 1 to 8 as played and 9 to 10 as left out.
    // With none kept there is no playable range to name.
    if (read.leftOut > 0 && !read.levels.empty()) {
      const size_t kept = read.levels.size();
      engine::LogWarning(asset->Path() + ": " + std::string(GameModeName(mode)) +
                         " plays levels 1 to " + std::to_string(kept) + " and leaves out levels " +
                         std::to_string(kept + 1) + " to " + std::to_string(kept + read.leftOut));
    }
    if (read.errors.empty() && read.levels.empty()) {
      engine::LogWarning(asset->Path() + ": the file lists no levels, so " +
                         std::string(GameModeName(mode)) + " has none to play");
    }
    // The move comes last because the counts above are taken from read.levels.
    _modeAndLevels[mode] = std::move(read.levels);
  }
}

const std::vector<Level>& Zorvan_ResourceManager::GetLevels(GameMode mode) {
  // Being static, this list outlives the call, so the returned reference stays valid without an
  // instance or an entry.
  static const std::vector<Level> kNone;
  const auto* self = Instance();
  if (self == nullptr) return kNone;
  auto it = self->_modeAndLevels.find(mode);
  return it == self->_modeAndLevels.end() ? kNone : it->second;
}

Level Zorvan_ResourceManager::GetLevel(GameMode mode, int no) {
  const auto& levels = GetLevels(mode);
  // Numbers start at 1, so level 3 is element 2. The check precedes the cast because 0 - 1 would
  // become a huge unsigned index.
  if (no < 1 || no > static_cast<int>(levels.size())) return {};
  return levels[static_cast<size_t>(no - 1)];
}

Level Zorvan_ResourceManager::GetLevel(GameMode mode) {
  // With 4 of 10 levels completed this gives level 5; with all 10 completed it asks for 11 and
  // gets the empty record.
  return GetLevel(mode, GetCompletedLevel(mode) + 1);
}

bool Zorvan_ResourceManager::HasLevel(GameMode mode, int lvl) {
  return static_cast<int>(GetLevels(mode).size()) >= lvl;
}

bool Zorvan_ResourceManager::IsLevelLocked(GameMode mode, int no) {
  // With 4 completed, level 5 is open and level 6 is the first locked one.
  return GetCompletedLevel(mode) + 1 < no;
}

int Zorvan_ResourceManager::GetCompletedLevel(GameMode mode) {
  return Zorvan_PlayerState::Progress(mode, static_cast<int>(GetLevels(mode).size()));
}

void Zorvan_ResourceManager::CompleteLevel(GameMode mode, int lvl) {
  Zorvan_PlayerState::CompleteLevel(mode, lvl, static_cast<int>(GetLevels(mode).size()));
}

namespace {

struct StoredSolution {
  // Neither default passes the check in Pars, so an entry that keeps one of them ends the list of
  // pars.
  int32_t no = 0;
  int32_t length = -1;
  template <class V>
  void Visit(V& v) {
    v("no", no);
    v("length", length);
  }
};

struct StoredSolutions {
  std::vector<StoredSolution> levels;
  template <class V>
  void Visit(V& v) {
    v("levels", levels);
  }
};

std::string SolutionsPath(const std::string& levelFile) {
  const std::string ext = ".json";
  // "a.json" gives "a.solutions.json"; a name with another ending gets the whole suffix appended.
  // The size test comes first so that the subtraction cannot wrap.
  const bool json = levelFile.size() >= ext.size() &&
                    levelFile.compare(levelFile.size() - ext.size(), ext.size(), ext) == 0;
  return (json ? levelFile.substr(0, levelFile.size() - ext.size()) : levelFile) +
         ".solutions.json";
}

}  // namespace

const std::vector<int32_t>& Zorvan_ResourceManager::Pars(GameMode mode) {
  auto found = _modePars.find(mode);
  if (found != _modePars.end()) return found->second;
  // The entry is made before the file is read, so a failed read is cached too, as the pars
  // gathered so far, and is not tried again.
  std::vector<int32_t>& pars = _modePars[mode];
  const auto index = static_cast<size_t>(mode);
  if (index >= _modeLvlAssets.size()) return pars;
  const std::string path = SolutionsPath(_modeLvlAssets[index]);
  try {
    const auto asset = engine::TextAsset::Load(path);
    const auto read = engine::ReadJsonRecord<StoredSolutions>(asset->Text(), asset->Path());
    for (size_t k = 0; k < read.levels.size(); ++k) {
      const StoredSolution& s = read.levels[k];
      // GetPar looks pars up by position, so a gap would shift later pars onto the wrong levels.
      // Entries numbered 1, 2, 4 give pars for levels 1 and 2 only.
      if (s.no != static_cast<int32_t>(k + 1) || s.length < 0) {
        // The pars up to here hold; the rest are unknown.
        engine::LogError(path + ": levels[" + std::to_string(k) + "]: \"no\" " +
                         std::to_string(s.no) + " and \"length\" " + std::to_string(s.length) +
                         " (wanted no " + std::to_string(k + 1) +
                         " and a length of 0 or more); levels from here on have no par");
        break;
      }
      pars.push_back(s.length);
    }
  } catch (const std::exception& e) {
    engine::LogError("cannot read the " + std::string(GameModeName(mode)) + " pars: " + e.what());
  }
  return pars;
}

int Zorvan_ResourceManager::GetPar(GameMode mode, const Level& level) {
  auto* self = Instance();
  if (self == nullptr || level.no < 1) return 0;
  const auto& levels = GetLevels(mode);
  const auto at = static_cast<size_t>(level.no - 1);
  if (at >= levels.size()) return 0;
  const Level& known = levels[at];
  // The number alone is not enough: a board from elsewhere may carry the same one, so the contents
  // must match holder by holder.
  if (known.map.size() != level.map.size()) return 0;
  for (size_t i = 0; i < known.map.size(); ++i) {
    if (known.map[i].values != level.map[i].values) return 0;
  }
  const auto& pars = self->Pars(mode);
  // The list of pars may be shorter than the list of levels; a level past its end has par 0.
  return at < pars.size() ? pars[at] : 0;
}
