#pragma once
// The player's saved state: progress per mode, the best stars per level, coins, the ball looks
// bought and the moves of a level left half-played. Everything the game stores of a player goes
// through here, one operation per player action; an action of several writes lands in one
// batch, all of them or none (a single write is a transaction of its own). A store that refuses
// is one error line, and the game goes on, unless an operation says otherwise.
// Reads give the key's default while it is absent; errors of the store reach the caller.
#include <array>
#include <functional>
#include <string>

#include "core/levels/LevelData.h"
#include "core/solver/daily.h"

class Zorvan_PlayerState {
 public:
  Zorvan_PlayerState() = delete;

  // Coins a won level pays by its stars: entry s for s stars (0 to 3).
  using StarCoins = std::array<int, 4>;

  // --- reading ---

  // The highest level completed in the mode (0 while none), at most `modeLevels`, the mode's
  // level count; a mode without levels reads below the largest number, so that the next
  // level's number exists.
  static int Progress(GameMode mode, int modeLevels);
  // The best stars earned on a level (0 while none), 0 to PrefKeys::MAX_STARS.
  static int Stars(GameMode mode, int no);
  static int Coins();
  // Look `look` has been bought (look 0 is always owned; there are at most 31 looks).
  static bool OwnsBallLook(int look);
  // The stored moves of a level as their text, "" while none (see Zorvan_LevelManager).
  static std::string StoredMoves(GameMode mode, int no);

  // A day of the daily puzzle as stored: won or not, won on its own day, its best stars (those of
  // its outside board).
  struct DailyDay {
    bool won = false;
    bool onItsDay = false;
    int stars = 0;  // 0 to PrefKeys::MAX_STARS
  };
  static DailyDay Daily(const zorvan::solver::CalendarDate& date);
  // Days in a row, each won on its own day, ending `today`, or yesterday while today is not won
  // on its day; read as stored, whatever the dates of the stored days (a clock set back shows
  // the days as they were stored). Counts at most MAX_DAILY_STREAK days.
  static int DailyStreak(const zorvan::solver::CalendarDate& today);
  static constexpr int MAX_DAILY_STREAK = 100000;

  // --- one player action each ---

  // Level `no` completed: stored as the mode's progress when it is at or past the next level to
  // play, and that level exists. A store that refuses reaches the caller.
  static void CompleteLevel(GameMode mode, int no, int modeLevels);
  // A won level: its completion, its stars when better than the stored ones, its stored moves
  // forgotten, and its coins: what `pay` gives for the new stars beyond what it gives for the
  // stored best, so a level pays at most once for each star however often it is won. Returns
  // the coins paid (0 when the store refuses: then nothing of the win is stored).
  static int Win(GameMode mode, int no, int modeLevels, int stars, const StarCoins& pay = {});
  // A skipped level: its completion, and its stored moves forgotten.
  static void Skip(GameMode mode, int no, int modeLevels);
  // Takes `price` coins and runs `grant`, the two stored together: true when granted; false
  // (nothing taken) when the coins do not reach, the grant does not happen or the store refuses.
  static bool Pay(int price, const std::function<bool()>& grant);
  // `coins` more, held within the key's range. A store that refuses reaches the caller.
  static void RewardCoins(int coins);
  // Look `look` bought for `price` coins and chosen: false (nothing changed) when the coins do
  // not reach, it is owned already, or the store refuses.
  static bool BuyBallLook(int look, int price);
  // A store that refuses reaches the caller.
  static void ChooseBallLook(int look);
  // The moves of a level left half-played, as their text; forgotten on a restart, a skip or
  // the win. A store that refuses loses only bringing the level back, which one line says.
  static void StoreMoves(GameMode mode, int no, const std::string& text);
  static void ForgetMoves(GameMode mode, int no);

  // --- a board from outside the catalogue, by its kind and key (the catalogue's keys and the
  // modes' progress are never touched) ---

  // The best stars earned on it (0 while none), 0 to PrefKeys::MAX_STARS.
  static int Stars(const OutsideBoard& board);
  // The fewest moves of a win on it (0 while none).
  static int BestMoves(const OutsideBoard& board);
  static std::string StoredMoves(const OutsideBoard& board);
  // A won outside board: its stars when better, its moves when fewer than the stored best, its
  // stored moves forgotten, all in one batch. It pays no coins: anyone can make a board, so a
  // board from outside would be coins without end. Returns false when the store refuses (then
  // nothing of the win is stored, which one error line says).
  // A board of kind PrefKeys::DAILY_KIND whose key is a date is that day's daily puzzle: its
  // day is stored as won in the same batch, on its own day when the device's date (the daily
  // puzzle's Today) is that date.
  static bool Win(const OutsideBoard& board, int stars, int moves);
  static void StoreMoves(const OutsideBoard& board, const std::string& text);
  static void ForgetMoves(const OutsideBoard& board);

 private:
  // Inside the batch of a daily board's win: its day won, on its own day when the device's date
  // is the key's; nothing for a key that is not a date.
  static void WinDailyDay(std::string_view dateText);
};
