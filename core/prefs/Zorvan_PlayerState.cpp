/*
 * Keeps the player's progress, stars, coins, ball looks and half-played moves in the preference
 * store, with no copy in memory, so queries read the store anew. Actions that change several keys
 * open a PrefBatch and commit as their last step; leaving earlier, by a return or an exception,
 * undoes the writes together. Winning and skipping a catalogue level share EndLevel, while outside
 * boards have their own Win, which pays no coins. The batched actions log a failure and report it
 * in their result where they have one; CompleteLevel, RewardCoins and ChooseBallLook let it reach
 * the caller.
 */
#include "core/prefs/Zorvan_PlayerState.h"

#include <limits>

#include "core/prefs/PrefKeys.h"
#include "core/prefs/Zorvan_PrefManager.h"
#include "platform/base/log.h"
#include "platform/prefs/pref_store.h"

namespace {

// Looks run from 0 to 30, since the next bit of the signed 32-bit value is its sign.
constexpr int MOST_BALL_LOOKS = 31;  // one bit each of the owned looks

std::string LevelName(GameMode mode, int no) {
  return std::string(GameModeName(mode)) + " level " + std::to_string(no);
}

// The writes of the actions, for use inside a batch.
void WriteCompletion(GameMode mode, int no, int modeLevels) {
  const int next = Zorvan_PlayerState::Progress(mode, modeLevels) + 1;
  if (next > modeLevels) return;  // no next level to play
  // With progress 4 of 10 the next level is 5: finishing 3 again changes nothing, finishing 5
  // stores 5, and finishing 7 stores 7.
  if (no >= next) Zorvan_PrefManager::SetInt(PrefKeys::LevelCompleteKey(GameModeName(mode)), no);
}

void DeleteKey(const std::string& key) {
  if (engine::Prefs().Has(key)) engine::Prefs().Delete(key);
}

void DeleteMoves(GameMode mode, int no) {
  // There is no catch here, unlike in ForgetMovesUnder: a failure has to reach EndLevel so that
  // its whole batch is undone.
  DeleteKey(PrefKeys::LevelMovesKey(GameModeName(mode), no));
}

std::string BoardName(const OutsideBoard& board) {
  return "the board " + board.kind + " " + board.key;
}

// The stored moves of a level or board under `key`; `name` says which in an error line.
void StoreMovesUnder(const std::string& key, const std::string& text, const std::string& name) {
  try {
    Zorvan_PrefManager::SetString(key, text);
  } catch (const std::exception& e) {
    // The level plays on; only bringing it back after leaving is lost.
    engine::LogError("cannot store the moves of " + name + ": " + e.what());
  }
}

void ForgetMovesUnder(const std::string& key, const std::string& name) {
  try {
    DeleteKey(key);
  } catch (const std::exception& e) {
    engine::LogError("cannot forget the stored moves of " + name + ": " + e.what());
  }
}

int PayFor(const Zorvan_PlayerState::StarCoins& pay, int stars) {
  // The star count is the index into pay, and a count without an entry pays 0.
  return stars >= 0 && static_cast<size_t>(stars) < pay.size() ? pay[static_cast<size_t>(stars)]
                                                               : 0;
}

// A won or skipped level (`what` says which): its completion, its stars when better than the
// stored ones (a skip earns none) with the coins the better stars pay, and its stored moves
// forgotten. Returns the coins paid.
int EndLevel(GameMode mode, int no, int modeLevels, int stars,
             const Zorvan_PlayerState::StarCoins& pay, const char* what) {
  try {
    engine::PrefBatch batch(engine::Prefs());
    WriteCompletion(mode, no, modeLevels);
    DeleteMoves(mode, no);
    // The old best is read before the new stars are written, because the coins are paid on the
    // difference.
    const int best = Zorvan_PlayerState::Stars(mode, no);
    int paid = 0;
    if (stars > best) {
      Zorvan_PrefManager::SetInt(PrefKeys::LevelStarsKey(GameModeName(mode), no), stars);
      // If pay is 0, 10, 20, 30, going from 1 star to 3 pays 20, and winning with 3 again pays
      // nothing.
      const int earned = PayFor(pay, stars) - PayFor(pay, best);
      if (earned > 0) {
        const int coins = Zorvan_PlayerState::Coins();
        const int held = PrefKeys::AddWithin(PrefKeys::COINS, coins, earned);
        PrefKeys::Write(PrefKeys::COINS, held);
        // With the balance 5 below the top and 20 earned, 5 is returned, so the caller hears of
        // the coins really added.
        paid = held - coins;  // what the key's range let in
      }
    }
    batch.Commit();
    return paid;
  } catch (const std::exception& e) {
    // The level's end goes on; the level will be offered again next time.
    engine::LogError("cannot store the " + std::string(what) + " of " + LevelName(mode, no) + ": " +
                     e.what());
    return 0;
  }
}

}  // namespace

int Zorvan_PlayerState::Progress(GameMode mode, int modeLevels) {
  // The 1 taken off leaves room for code that adds 1 to the progress to get the next level. A
  // known level count is the cap itself: a stored 12 in a mode of 10 levels reads as 10.
  const int most = modeLevels <= 0 ? std::numeric_limits<int32_t>::max() - 1 : modeLevels;
  return PrefKeys::ReadInRange(PrefKeys::LevelCompleteKey(GameModeName(mode)),
                               PrefKeys::LEVEL_COMPLETE_DEFAULT, 0, most);
}

int Zorvan_PlayerState::Stars(GameMode mode, int no) {
  return PrefKeys::ReadInRange(PrefKeys::LevelStarsKey(GameModeName(mode), no), 0, 0,
                               PrefKeys::MAX_STARS);
}

int Zorvan_PlayerState::Coins() {
  return PrefKeys::Read(PrefKeys::COINS);
}

bool Zorvan_PlayerState::OwnsBallLook(int look) {
  // Look 0 is owned whatever the store holds, and negative numbers are never owned.
  if (look <= 0) return look == 0;
  // This test guards the shift below, which is undefined for counts of 32 or more.
  if (look >= MOST_BALL_LOOKS) return false;
  return (PrefKeys::Read(PrefKeys::BALL_LOOKS_OWNED) >> look & 1) != 0;
}

std::string Zorvan_PlayerState::StoredMoves(GameMode mode, int no) {
  return Zorvan_PrefManager::GetString(PrefKeys::LevelMovesKey(GameModeName(mode), no), "");
}

void Zorvan_PlayerState::CompleteLevel(GameMode mode, int no, int modeLevels) {
  // Only the completion is written: stars, coins and stored moves stay as they are.
  WriteCompletion(mode, no, modeLevels);
}

int Zorvan_PlayerState::Win(GameMode mode, int no, int modeLevels, int stars,
                            const StarCoins& pay) {
  return EndLevel(mode, no, modeLevels, stars, pay, "completion");
}

void Zorvan_PlayerState::Skip(GameMode mode, int no, int modeLevels) {
  // Stored stars read as 0 or more, so 0 stars never beat them and the star and coin step is
  // passed over; the empty pay is not used.
  EndLevel(mode, no, modeLevels, 0, {}, "skip");
}

bool Zorvan_PlayerState::Pay(int price, const std::function<bool()>& grant) {
  try {
    engine::PrefBatch batch(engine::Prefs());
    const int coins = Coins();
    if (coins < price) return false;
    // The price is taken before grant runs. With 50 coins and a price of 20, 30 is written, and a
    // grant that returns false or throws brings back the 50.
    PrefKeys::Write(PrefKeys::COINS, PrefKeys::AddWithin(PrefKeys::COINS, coins, -price));
    if (!grant()) return false;  // the batch is undone: the coins stay
    batch.Commit();
    return true;
  } catch (const std::exception& e) {
    engine::LogError(std::string("cannot spend coins: ") + e.what());
    return false;
  }
}

void Zorvan_PlayerState::RewardCoins(int coins) {
  // A single write needs no batch, and a reward beyond the key's range is cut to its top.
  PrefKeys::Write(PrefKeys::COINS, PrefKeys::AddWithin(PrefKeys::COINS, Coins(), coins));
}

bool Zorvan_PlayerState::BuyBallLook(int look, int price) {
  try {
    engine::PrefBatch batch(engine::Prefs());
    const int coins = Coins();
    // Every refusal comes before the first write, and the range test also keeps the shift below
    // within the value's bits.
    if (coins < price || OwnsBallLook(look) || look < 0 || look >= MOST_BALL_LOOKS) return false;
    // Paid, owned and chosen together.
    PrefKeys::Write(PrefKeys::COINS, PrefKeys::AddWithin(PrefKeys::COINS, coins, -price));
    // The new bit is added to those already set: with only look 0 owned (1), buying look 3 stores
    // 1 | 8 = 9.
    PrefKeys::Write(PrefKeys::BALL_LOOKS_OWNED,
                    PrefKeys::Read(PrefKeys::BALL_LOOKS_OWNED) | 1 << look);
    PrefKeys::Write(PrefKeys::BALL_LOOK, look);
    batch.Commit();
    return true;
  } catch (const std::exception& e) {
    engine::LogError(std::string("cannot store the ball look bought: ") + e.what());
    return false;
  }
}

void Zorvan_PlayerState::ChooseBallLook(int look) {
  PrefKeys::Write(PrefKeys::BALL_LOOK, look);
}

void Zorvan_PlayerState::StoreMoves(GameMode mode, int no, const std::string& text) {
  StoreMovesUnder(PrefKeys::LevelMovesKey(GameModeName(mode), no), text, LevelName(mode, no));
}

void Zorvan_PlayerState::ForgetMoves(GameMode mode, int no) {
  ForgetMovesUnder(PrefKeys::LevelMovesKey(GameModeName(mode), no), LevelName(mode, no));
}

int Zorvan_PlayerState::Stars(const OutsideBoard& board) {
  return PrefKeys::ReadInRange(PrefKeys::OutsideStarsKey(board.kind, board.key), 0, 0,
                               PrefKeys::MAX_STARS);
}

int Zorvan_PlayerState::BestMoves(const OutsideBoard& board) {
  return PrefKeys::ReadInRange(PrefKeys::OutsideBestKey(board.kind, board.key), 0, 0,
                               PrefKeys::INT_MAX_VALUE);
}

std::string Zorvan_PlayerState::StoredMoves(const OutsideBoard& board) {
  return Zorvan_PrefManager::GetString(PrefKeys::OutsideMovesKey(board.kind, board.key), "");
}

bool Zorvan_PlayerState::Win(const OutsideBoard& board, int stars, int moves) {
  try {
    engine::PrefBatch batch(engine::Prefs());
    DeleteKey(PrefKeys::OutsideMovesKey(board.kind, board.key));
    if (stars > Stars(board))
      Zorvan_PrefManager::SetInt(PrefKeys::OutsideStarsKey(board.kind, board.key), stars);
    const int best = BestMoves(board);
    // A best of 0 means no win is stored, so it is tested apart; no count could be below it. With
    // a best of 12, a win in 9 moves stores 9 and one in 14 changes nothing. Stars are judged
    // separately, so the two records may come from different wins.
    if (moves > 0 && (best == 0 || moves < best))
      Zorvan_PrefManager::SetInt(PrefKeys::OutsideBestKey(board.kind, board.key), moves);
    // The day's win is recorded inside the same batch, so an exception there also undoes the
    // stars, the best and the deletion of the moves.
    if (board.kind == PrefKeys::DAILY_KIND) WinDailyDay(board.key);
    batch.Commit();
    return true;
  } catch (const std::exception& e) {
    engine::LogError("cannot store the completion of " + BoardName(board) + ": " + e.what());
    return false;
  }
}

void Zorvan_PlayerState::StoreMoves(const OutsideBoard& board, const std::string& text) {
  StoreMovesUnder(PrefKeys::OutsideMovesKey(board.kind, board.key), text, BoardName(board));
}

void Zorvan_PlayerState::ForgetMoves(const OutsideBoard& board) {
  ForgetMovesUnder(PrefKeys::OutsideMovesKey(board.kind, board.key), BoardName(board));
}
