// zorvan_driver: the whole game headless, driven by commands on standard input (see driver.h).
//
//   zorvan_driver [--seed N]
//
// Progress and preferences live in the data folder ($ZORVAN_DATA_DIR, ...); log lines are
// written to standard output in order with the answers.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "apps/driver/driver.h"
#include "core/game/Zorvan_GameManager.h"
#include "platform/base/log.h"
#include "platform/base/paths.h"
#include "platform/base/random.h"
#include "platform/engine/engine.h"
#include "platform/prefs/pref_store.h"
#include "ui/Registration.h"

int main(int argc, char** argv) {
  uint64_t seed = 1;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--seed" && i + 1 < argc) {
      char* end = nullptr;
      seed = std::strtoull(argv[++i], &end, 10);
      if (end == nullptr || *end != '\0') {
        std::fprintf(stderr, "zorvan_driver: --seed needs a whole number\n");
        return 2;
      }
    } else {
      std::fprintf(stderr, "usage: zorvan_driver [--seed N] < commands\n");
      return 2;
    }
  }
  engine::SetLogStream(stdout);
  const auto dataDir = engine::DataDir();
  engine::OpenRunLogFile(dataDir);
  engine::OpenPrefs(dataDir / "prefs.sqlite3");
  engine::random::Seed(seed);

  engine::Engine eng;
  RegisterGameComponents();
  if (!eng.LoadSceneNow(MyGame::START_SCENE)) {
    std::cout << "error: cannot open the start scene" << std::endl;
    return 1;
  }
  // The first frame runs before the first command: the screen is as a player first sees it.
  eng.Step();
  driver::Driver d(eng);
  driver::RunScript(d, std::cin, std::cout);
  engine::ClosePrefs();
  return 0;
}
