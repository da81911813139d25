#pragma once
// The level timer. For now only its process-wide halt flag exists: while it is true the
// countdown is halted. The win, the pop-up dialog and the game-scene screen manager set it.
class TimeManager {
 public:
  static inline bool Timeover = true;
};
