#pragma once
// Every key the game keeps in the preference store, each with the value its readers get while
// the key is absent. Features name their keys through these constants only.
#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

// How the integer stored under a key is read.
enum class PrefType {
  Int,      // a number
  Bool,     // true only when it equals 1 (written as 1 or 0)
  NonZero,  // true when it is not 0
};

struct PrefKey {
  std::string_view Name;
  PrefType Type;
  int32_t Default;  // while absent; for a flag, 1 is true and 0 false
  // The values that mean something; Read gives a stored value outside them as the nearest end.
  int32_t Min = std::numeric_limits<int32_t>::min();
  int32_t Max = std::numeric_limits<int32_t>::max();
};

namespace PrefKeys {

// The highest level completed in a game mode, under "{0}_Level_Complete" with the mode's name.
inline constexpr std::string_view LEVEL_COMPLETE_PATTERN = "{0}_Level_Complete";
inline constexpr int32_t LEVEL_COMPLETE_DEFAULT = 0;
// "Normal" gives "Normal_Level_Complete".
std::string LevelCompleteKey(std::string_view modeName);

inline constexpr int32_t INT_MAX_VALUE = std::numeric_limits<int32_t>::max();
inline constexpr PrefKey COINS{"Coins", PrefType::Int, 0, 0, INT_MAX_VALUE};
inline constexpr PrefKey IS_SOUND_ENABLE{"IsSoundEnable", PrefType::Bool, 1};
inline constexpr PrefKey TOTAL_GAME_COUNT{"TOTAL_GAME_COUNT", PrefType::Int, 0, 0, INT_MAX_VALUE};
inline constexpr PrefKey RATING_NEXT_MIN_COUNT{"Rating_NEXT_MIN_COUNT", PrefType::Int, 5, 0,
                                               INT_MAX_VALUE};
inline constexpr PrefKey RATED{"Rated", PrefType::Bool, 0};
inline constexpr PrefKey HAVE_SETUP_CONSENT{"HaveSetupConsent", PrefType::NonZero, 0};
inline constexpr PrefKey IS_FIRST_TIME{"IsFirstTime", PrefType::Bool, 1};

// The keys above with fixed names (the progress keys are built per mode).
inline constexpr std::array<PrefKey, 7> FIXED_KEYS{
    COINS, IS_SOUND_ENABLE,    TOTAL_GAME_COUNT, RATING_NEXT_MIN_COUNT,
    RATED, HAVE_SETUP_CONSENT, IS_FIRST_TIME};

// The keys of the player's help: the timer switch, the chosen ball look and the looks bought (one
// bit per look; look 0 is always owned).
inline constexpr PrefKey TIMER_ENABLED{"TimerEnabled", PrefType::Bool, 1};
inline constexpr PrefKey BALL_LOOK{"BallLook", PrefType::Int, 0};
inline constexpr PrefKey BALL_LOOKS_OWNED{"BallLooksOwned", PrefType::Int, 1};
inline constexpr std::array<PrefKey, 3> HELP_KEYS{TIMER_ENABLED, BALL_LOOK, BALL_LOOKS_OWNED};

// The language the player chose in the settings (a text: its code, "de"); none until chosen.
inline constexpr std::string_view LANGUAGE = "Language";

// Per level, built from the mode's name and the level's number: the best stars earned (an
// integer, 0 while none), and the moves of a level left half-played (a text, see
// Zorvan_LevelManager), under "{0}_Level_{1}_Stars" and "{0}_Level_{1}_Moves".
std::string LevelStarsKey(std::string_view modeName, int no);
std::string LevelMovesKey(std::string_view modeName, int no);
inline constexpr int32_t MAX_STARS = 3;

// Per day of the daily puzzle, built from the date's text ("2027-01-31"): how it was won (0 not
// yet, 1 won on a later day, 2 won on its own day; the best of them is kept), under
// "Daily_{0}_Won". Its stars and moves are those of the outside board of kind DAILY_KIND and the
// date's text as its key ("Daily_Board_2027-01-31_Stars").
std::string DailyWonKey(std::string_view dateText);
inline constexpr std::string_view DAILY_KIND = "Daily";
inline constexpr int32_t DAILY_WON_LATE = 1;
inline constexpr int32_t DAILY_WON_ON_ITS_DAY = 2;

// Per board from outside the catalogue (see OutsideBoard), built from its kind and key: the best
// stars, the fewest moves of a win (0 while none) and the moves of the board left half-played,
// under "{kind}_Board_{key}_Stars", "{kind}_Board_{key}_Best" and "{kind}_Board_{key}_Moves".
// No catalogue key has "_Board_" in it, so the two never meet.
std::string OutsideStarsKey(std::string_view kind, std::string_view key);
std::string OutsideBestKey(std::string_view kind, std::string_view key);
std::string OutsideMovesKey(std::string_view kind, std::string_view key);

// The stored integer under `name` (`def` while absent) within [min, max]: a value outside is
// read as the nearest end, and one warning line per key and value says so.
int32_t ReadInRange(std::string_view name, int32_t def, int32_t min, int32_t max);
// a + b held within the key's range (no overflow): 100 more coins at the top stay at the top.
int32_t AddWithin(const PrefKey& key, int32_t a, int32_t b);

// The stored integer within the key's range (see ReadInRange), or the key's default while absent.
int32_t Read(const PrefKey& key);
// The key as a flag by its own rule: Bool keys are true only at 1, the others when not 0.
bool ReadFlag(const PrefKey& key);
void Write(const PrefKey& key, int32_t value);
// Stores 1 or 0.
void WriteFlag(const PrefKey& key, bool value);

}  // namespace PrefKeys
