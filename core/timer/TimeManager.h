#pragma once
// The level timer. For now only its halt flag exists (one per thread, as each thread runs its
// own game): while it is true the countdown is halted. The win sets it.
class TimeManager {
 public:
  static inline thread_local bool Timeover = true;
};
