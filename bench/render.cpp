// Drawing costs of the desktop backend: one frame of the busiest shipped level (the most
// holders, then the most balls: Hard 681, 14 holders, 48 balls) with a heads-up display's worth
// of interface items, drawn by the software renderer at 540 x 960, with the heap allocations a
// steady frame makes; then, where a display is there, the time from starting the game's process
// to its first drawn frame. A benchmark fails (the program exits with 1) when its board is not
// that level's whole board or the drawn world holds fewer items than its holders and balls.
//
//   build/release/bench/zorvan_bench_render            (xvfb-run -a ... without a display)
//
// ZORVAN_BENCH_SHOT=frame.png saves the frame that is measured.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "apps/composition/Registration.h"
#include "bench/support/busiest_level.h"
#include "bench/support/counting_allocator.h"
#include "bench/support/game_bench_main.h"
#include "core/game/Zorvan_GameManager.h"
#include "core/levels/Zorvan_ResourceManager.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/prefs/pref_store.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/sdl/software_render.h"
#include "platform/world/draw_list.h"
#include "platform/world/sprite.h"

extern char** environ;

namespace {

constexpr engine::Vec2Int kWindow{540, 960};

// The game scene on the busiest Hard level; `problem` says why it is not (empty when it is).
struct BusiestFrame {
  engine::Engine eng{[] {
    auto b = std::make_unique<engine::HeadlessBackend>();
    b->SetScreenSize(kWindow);
    return b;
  }()};
  engine::DrawList list;
  std::shared_ptr<const engine::Sprite> button;
  std::vector<std::string> texts{"Level 137", "1250", "01:23", "Undo", "Skip", "Restart", "Menu"};
  Level level;
  size_t worldItems = 0;
  std::string problem;

  BusiestFrame() {
    const engine::LogCapture log;
    try {
      button = engine::Sprite::Load("sprites/tube.png");
    } catch (const std::exception& e) {
      problem = e.what();
      return;
    }
    RegisterGameComponents();
    eng.LoadSceneNow(MyGame::GAME_SCENE);  // the catalogue
    level = benchsupport::BusiestLevel(GameMode::Hard);
    MyGame::Zorvan_GameManager::LoadGameData = {GameMode::Hard, level};
    eng.LoadSceneNow(MyGame::GAME_SCENE);
    eng.Step(120);  // settled
    Build();
    worldItems = list.items.size();
    problem = benchsupport::BoardProblem(GameMode::Hard, level, log);
    const size_t wanted = level.map.size() + benchsupport::BallCount(level);
    if (problem.empty() && worldItems < wanted)
      problem = "the drawn world holds " + std::to_string(worldItems) + " items, fewer than the " +
                std::to_string(wanted) + " holders and balls of " +
                benchsupport::Describe(GameMode::Hard, level);
  }
  // The world's items and a heads-up display: a bar, level, coins and timer texts, four
  // buttons with pictures and labels.
  void Build() {
    engine::BuildDrawList(list);
    list.ui.clear();
    engine::UiDraw bar;
    bar.w = 540, bar.h = 90, bar.color = {0, 0, 0, 0.35f};
    list.ui.push_back(bar);
    for (int i = 0; i < 3; ++i) {
      engine::UiDraw t;
      t.kind = engine::UiDraw::Kind::Text;
      t.x = 20 + 180.0f * static_cast<float>(i), t.y = 20, t.w = 160, t.h = 50, t.fontSize = 30,
      t.bold = i == 0;
      t.text = &texts[i];
      list.ui.push_back(t);
    }
    for (int i = 0; i < 4; ++i) {
      engine::UiDraw img;
      img.kind = engine::UiDraw::Kind::Image;
      img.x = 20 + 130.0f * static_cast<float>(i), img.y = 860, img.w = 110, img.h = 70,
      img.sprite = button.get();
      list.ui.push_back(img);
      engine::UiDraw label = img;
      label.kind = engine::UiDraw::Kind::Text;
      label.sprite = nullptr, label.text = &texts[3 + i], label.fontSize = 22;
      label.color = {0.1f, 0.1f, 0.2f, 1};
      list.ui.push_back(label);
    }
  }
};

void BM_DrawBusiestFrameSoftware(benchmark::State& state) {
  engine::SetLogToStderr(false);
  BusiestFrame frame;
  if (!frame.problem.empty()) return FailBenchmark(state, frame.problem);
  engine::sdl::SoftwareRenderer renderer(kWindow);
  renderer.Draw(frame.list);  // pictures decoded, texts rendered
  if (const char* shot = std::getenv("ZORVAN_BENCH_SHOT")) renderer.SavePng(shot, nullptr);
  uint64_t allocations = 0;
  for (auto _ : state) {
    const uint64_t before = g_allocations.load();
    renderer.Draw(frame.list);
    allocations += g_allocations.load() - before;
  }
  state.SetLabel(benchsupport::Describe(GameMode::Hard, frame.level));
  state.counters["world_items"] = static_cast<double>(frame.worldItems);
  state.counters["hud_items"] = static_cast<double>(frame.list.ui.size());
  state.counters["allocs_per_frame"] =
      static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_DrawBusiestFrameSoftware)->Unit(benchmark::kMillisecond);

// A fresh renderer's first frame: every picture decoded and scaled, every text rendered.
void BM_FirstFrameSoftware(benchmark::State& state) {
  engine::SetLogToStderr(false);
  BusiestFrame frame;
  if (!frame.problem.empty()) return FailBenchmark(state, frame.problem);
  for (auto _ : state) {
    engine::sdl::SoftwareRenderer renderer(kWindow);
    renderer.Draw(frame.list);
  }
}
BENCHMARK(BM_FirstFrameSoftware)->Unit(benchmark::kMillisecond);

// The same with the draw list gathered from the world each frame, as the window does.
void BM_GatherAndDrawBusiestFrameSoftware(benchmark::State& state) {
  engine::SetLogToStderr(false);
  BusiestFrame frame;
  if (!frame.problem.empty()) return FailBenchmark(state, frame.problem);
  engine::sdl::SoftwareRenderer renderer(kWindow);
  renderer.Draw(frame.list);
  for (auto _ : state) {
    frame.Build();
    renderer.Draw(frame.list);
  }
}
BENCHMARK(BM_GatherAndDrawBusiestFrameSoftware)->Unit(benchmark::kMillisecond);

// Milliseconds from starting `zorvan --frames 1` to its "first frame drawn" line; -1 when it
// does not come.
double StartToFirstFrame(const std::string& game, const std::string& renderer) {
  int out[2];
  if (pipe2(out, O_CLOEXEC) != 0) return -1;
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_adddup2(&files, out[1], STDERR_FILENO);
  posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) env.emplace_back(*e);
  if (!renderer.empty()) env.push_back("SDL_RENDER_DRIVER=" + renderer);
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string a0 = game, a1 = "--frames", a2 = "1";
  char* argv[] = {a0.data(), a1.data(), a2.data(), nullptr};
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, game.c_str(), &files, nullptr, argv, envp.data());
  posix_spawn_file_actions_destroy(&files);
  close(out[1]);
  double ms = -1;
  std::string seen;
  char buf[4096];
  while (rc == 0 && ms < 0) {
    const ssize_t n = read(out[0], buf, sizeof buf);
    if (n <= 0) break;
    seen.append(buf, static_cast<size_t>(n));
    if (seen.find("first frame drawn") != std::string::npos)
      ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
               .count();
  }
  close(out[0]);
  if (rc == 0) waitpid(pid, nullptr, 0);
  return ms;
}

// False when a run drew no first frame: its figure would measure nothing.
bool ReportStartToFirstFrame() {
  if (!engine::sdl::DisplayAvailable()) {
    std::printf("start to first frame: no display (run under xvfb-run -a)\n");
    return true;
  }
  bool ok = true;
  for (const char* renderer : {"", "software"}) {
    const char* name = *renderer ? renderer : "default";
    std::vector<double> runs;
    for (int i = 0; i < 15; ++i) runs.push_back(StartToFirstFrame(ZORVAN_GAME_PATH, renderer));
    const auto failed = std::count(runs.begin(), runs.end(), -1.0);
    if (failed > 0) {
      std::fprintf(stderr,
                   "zorvan_bench_render: %s --frames 1 (%s renderer) drew no first frame in %zu "
                   "of %zu runs\n",
                   ZORVAN_GAME_PATH, name, static_cast<size_t>(failed), runs.size());
      ok = false;
      continue;
    }
    std::sort(runs.begin(), runs.end());
    std::printf(
        "start to first frame (%s renderer): median %.1f ms, fastest %.1f ms, of %zu runs\n", name,
        runs[runs.size() / 2], runs.front(), runs.size());
  }
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  const int failed = RunGameBenchmarks(argc, argv, "zorvan_bench_render");
  if (failed != 0) return failed;
  return ReportStartToFirstFrame() ? 0 : 1;
}
