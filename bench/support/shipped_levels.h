#pragma once
// The shipped level files with their stored solutions, read straight from the source tree, in
// mode order (Easy, Normal, Hard) and level order.
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "core/solver/solver.h"

namespace benchsupport {

struct ShippedLevel {
  std::string name;  // "Hard 139"
  zorvan::solver::Board board;
  std::vector<zorvan::solver::Move> solution;
  int storedLength = 0;
};

inline nlohmann::json ReadLevels(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return nlohmann::json::parse(text.str()).at("levels");
}

inline std::vector<ShippedLevel> ReadShippedLevels() {
  std::vector<ShippedLevel> all;
  for (const char* mode : {"Easy", "Normal", "Hard"}) {
    const std::string base = std::string(ZORVAN_SOURCE_DIR) + "/assets/levels/" + mode;
    const auto levels = ReadLevels(base + ".json");
    const auto solutions = ReadLevels(base + ".solutions.json");
    for (size_t i = 0; i < levels.size(); ++i) {
      ShippedLevel s{std::string(mode) + " " + std::to_string(i + 1),
                     {4, {}},
                     {},
                     solutions[i].at("length").get<int>()};
      for (const auto& c : levels[i].at("map"))
        s.board.holders.push_back(c.at("values").get<std::vector<int>>());
      for (const auto& m : solutions[i].at("moves"))
        s.solution.push_back({m[0].get<int>(), m[1].get<int>()});
      all.push_back(std::move(s));
    }
  }
  return all;
}

}  // namespace benchsupport
