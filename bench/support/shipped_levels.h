#pragma once
// The shipped level files with their stored solutions, read from the assets folder
// (ZORVAN_ASSETS_DIR when set, as for the game; else the source tree's), in mode order (Easy,
// Normal, Hard) and level order.
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/solver/solver.h"

namespace benchsupport {

struct ShippedLevel {
  std::string name;  // "Hard 681"
  zorvan::solver::Board board;
  std::vector<zorvan::solver::Move> solution;
  int storedLength = 0;
};

inline std::string ShippedAssetsDir() {
  const char* dir = std::getenv("ZORVAN_ASSETS_DIR");
  return dir != nullptr && *dir != '\0' ? std::string(dir)
                                        : std::string(ZORVAN_SOURCE_DIR) + "/assets";
}

// The file's "levels" array; throws std::runtime_error naming the file when it cannot be read,
// is not JSON or has no levels.
inline nlohmann::json ReadLevels(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error(path + ": cannot be read");
  std::stringstream text;
  text << in.rdbuf();
  nlohmann::json levels;
  try {
    levels = nlohmann::json::parse(text.str()).at("levels");
  } catch (const nlohmann::json::exception& e) {
    throw std::runtime_error(path + ": " + e.what());
  }
  if (!levels.is_array() || levels.empty())
    throw std::runtime_error(path + ": \"levels\" holds no level");
  return levels;
}

// Every shipped level; throws std::runtime_error naming the file and place when a file cannot
// be read, holds no level, or a level or its stored solution is not as written.
inline std::vector<ShippedLevel> ReadShippedLevels() {
  std::vector<ShippedLevel> all;
  for (const char* mode : {"Easy", "Normal", "Hard"}) {
    const std::string base = ShippedAssetsDir() + "/levels/" + mode;
    const auto levels = ReadLevels(base + ".json");
    const auto solutions = ReadLevels(base + ".solutions.json");
    if (solutions.size() != levels.size())
      throw std::runtime_error(base + ".solutions.json: " + std::to_string(solutions.size()) +
                               " solutions for the " + std::to_string(levels.size()) +
                               " levels of " + base + ".json");
    for (size_t i = 0; i < levels.size(); ++i) {
      try {
        ShippedLevel s{std::string(mode) + " " + std::to_string(i + 1),
                       {4, {}},
                       {},
                       solutions[i].at("length").get<int>()};
        for (const auto& c : levels[i].at("map"))
          s.board.holders.push_back(c.at("values").get<std::vector<int>>());
        for (const auto& m : solutions[i].at("moves"))
          s.solution.push_back({m.at(0).get<int>(), m.at(1).get<int>()});
        all.push_back(std::move(s));
      } catch (const nlohmann::json::exception& e) {
        throw std::runtime_error(base + ".json or its solutions: levels[" + std::to_string(i) +
                                 "]: " + e.what());
      }
    }
  }
  return all;
}

}  // namespace benchsupport
