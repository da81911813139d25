#pragma once
// A second, deliberately plain reading of the board rules, written apart from core/solver so
// that replayed solutions and brute-force answers do not share a fault with the solver.
#include <algorithm>
#include <map>
#include <queue>
#include <set>
#include <vector>

namespace rule_checker {

using Holders = std::vector<std::vector<int>>;

inline bool CanMove(const Holders& h, int capacity, int from, int to) {
  const int n = static_cast<int>(h.size());
  if (from < 0 || to < 0 || from >= n || to >= n || from == to || h[from].empty()) return false;
  if (h[to].empty()) return true;
  return h[to].back() == h[from].back() && static_cast<int>(h[to].size()) < capacity;
}

inline void DoMove(Holders& h, int from, int to) {
  h[to].push_back(h[from].back());
  h[from].pop_back();
}

inline bool Won(const Holders& h) {
  std::map<int, int> holders_of_group;
  for (const auto& balls : h) {
    std::set<int> groups(balls.begin(), balls.end());
    if (groups.size() > 1) return false;
    if (groups.size() == 1 && ++holders_of_group[*groups.begin()] > 1) return false;
  }
  return true;
}

// Fewest moves to a won board by breadth-first search over every legal move, or -1 when none
// wins. For small boards only.
inline int ShortestByBfs(const Holders& start, int capacity) {
  auto canon = [](Holders h) {
    std::sort(h.begin(), h.end());
    return h;
  };
  std::map<Holders, int> depth{{canon(start), 0}};
  std::queue<Holders> open;
  open.push(canon(start));
  while (!open.empty()) {
    const Holders cur = open.front();
    open.pop();
    const int d = depth[cur];
    if (Won(cur)) return d;
    for (int f = 0; f < static_cast<int>(cur.size()); ++f) {
      for (int t = 0; t < static_cast<int>(cur.size()); ++t) {
        if (!CanMove(cur, capacity, f, t)) continue;
        Holders next = cur;
        DoMove(next, f, t);
        if (depth.emplace(canon(next), d + 1).second) open.push(canon(next));
      }
    }
  }
  return -1;
}

// Distinct boards reachable from `start` (itself included), holder order ignored. For small
// boards only.
inline size_t CountReachable(const Holders& start, int capacity) {
  auto canon = [](Holders h) {
    std::sort(h.begin(), h.end());
    return h;
  };
  std::set<Holders> seen{canon(start)};
  std::queue<Holders> open;
  open.push(canon(start));
  while (!open.empty()) {
    const Holders cur = open.front();
    open.pop();
    for (int f = 0; f < static_cast<int>(cur.size()); ++f) {
      for (int t = 0; t < static_cast<int>(cur.size()); ++t) {
        if (!CanMove(cur, capacity, f, t)) continue;
        Holders next = cur;
        DoMove(next, f, t);
        if (seen.insert(canon(next)).second) open.push(canon(next));
      }
    }
  }
  return seen.size();
}

}  // namespace rule_checker
