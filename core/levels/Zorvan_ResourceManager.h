#pragma once
// The level catalogue: reads every level file once and answers every question about levels.
// Progress is the highest completed level number per mode, kept by Zorvan_PlayerState.
// Each file is checked when it is read (see ReadLevelFile): every problem is one error line
// naming the file and place, a refused level is left out with the levels after it, a file that
// cannot be read leaves its mode without levels, and the other modes play.
#include <map>
#include <memory>
#include <vector>

#include "core/levels/LevelData.h"
#include "platform/engine/fields.h"
#include "platform/world/text_asset.h"
#include "tasks/Zorvan_Singleton.h"

class Zorvan_ResourceManager : public Zorvan_Singleton<Zorvan_ResourceManager> {
 public:
  void Visit(engine::FieldVisitor& v) override;
  // What a level may hold: `_holderCapacity` and `_maxHolders`, set in the scene.
  const LevelLimits& Limits() const { return _limits; }

  // The mode's levels in file order; empty without a catalogue or a file.
  static const std::vector<Level>& GetLevels(GameMode mode);
  // The level with number `no` (by position), or the empty record when there is none.
  static Level GetLevel(GameMode mode, int no);
  // The next level to play.
  static Level GetLevel(GameMode mode);
  static bool HasLevel(GameMode mode, int lvl);
  static bool IsLevelLocked(GameMode mode, int no);
  static int GetCompletedLevel(GameMode mode);
  // Stores `lvl` as the mode's progress when it is at or past the next level to play.
  static void CompleteLevel(GameMode mode, int lvl);
  // The level's par: the length of its stored shortest solution, when `level` is the
  // catalogue's level of its number; 0 otherwise, or when the mode's solutions file (the level
  // file's name with ".solutions.json", read on first use) cannot be read, which one error line
  // says, naming the file and place.
  static int GetPar(GameMode mode, const Level& level);

 protected:
  void OnInit() override;

 private:
  void InitLevels();
  const std::vector<int32_t>& Pars(GameMode mode);

  // Position i holds the level file of the mode whose value is i.
  // One level file per mode (paths under the assets folder), read when the catalogue starts: a
  // file that is missing or broken leaves its own mode empty.
  std::vector<std::string> _modeLvlAssets;
  LevelLimits _limits;
  std::map<GameMode, std::vector<Level>> _modeAndLevels;
  std::map<GameMode, std::vector<int32_t>> _modePars;  // stored solution lengths, read on first use
};
