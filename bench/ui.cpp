// The user interface's frame: a canvas full of panels (veil, card, title, message, three buttons
// with labels), laid out and turned into the UI draw list, with the pointer moving over it and the
// panels' Show animation playing; and a scrolling grid of 1000 level tiles. Timed per frame;
// the heap allocations of such frames counted.
//
// Global operator new and delete are replaced by counting versions; after the benchmarks the
// program checks that steady frames (the draw list built, the pointer routed, the animations
// stepped) allocate nothing, and exits with 1 when they do or when a screen draws nothing.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/counting_allocator.h"
#include "platform/engine/engine.h"
#include "platform/ui/widgets.h"
#include "platform/world/draw_list.h"
#include "platform/world/world.h"

namespace {

constexpr int kPanels = 8;
constexpr engine::Vec2Int kWindow{540, 960};

// A headless engine at the window's size with one canvas; Step runs a frame and builds both
// draw lists.
class UiScreen {
 public:
  UiScreen() {
    engine::SetLogToStderr(false);
    engine::RegisterWorldComponents();
    engine::RegisterUiComponents();
    static_cast<engine::HeadlessBackend&>(eng.GetBackend()).SetScreenSize(kWindow);
    canvasObject_ = eng.CreateObject("canvas");
    canvas_ = canvasObject_->AddComponent<engine::Canvas>();
  }
  engine::Engine eng;
  engine::DrawList list;

 protected:
  void Step() {
    eng.Step();
    engine::BuildDrawList(list);
    engine::BuildUiDrawList(list, kWindow);
    ++frame_;
  }
  engine::Object* canvasObject_;
  engine::Canvas* canvas_;
  int frame_ = 0;
};

class PanelScreen : public UiScreen {
 public:
  PanelScreen() {
    auto picture = std::make_shared<engine::Sprite>("card", engine::Vec2Int{256, 256});
    engine::Object* canvas = canvasObject_;
    for (int p = 0; p < kPanels; ++p) {
      engine::Object* panel = eng.CreateObject("panel", canvas);
      panel->AddComponent<engine::RectTransform>()->Stretch();
      panel->AddComponent<engine::CanvasGroup>();
      panel->AddComponent<engine::Image>()->SetColor({0, 0, 0, 0.6f});
      auto* anim = panel->AddComponent<engine::Animator>();
      anim->SetStates({{"Show", engine::AnimationClip::Load("anim/PanelShow.json")}});
      animators_.push_back(anim);
      engine::Object* card = eng.CreateObject("card", panel);
      card->AddComponent<engine::RectTransform>()->SetSize({900, 700});
      card->AddComponent<engine::Image>()->SetSprite(picture);
      AddText(card, "Level Complete", {0, -250}, 72, true);
      AddText(card, "You earned 25 coins. Well played!", {0, -60}, 40, false);
      for (int b = 0; b < 3; ++b) {
        engine::Object* button = eng.CreateObject("button", card);
        auto* rt = button->AddComponent<engine::RectTransform>();
        rt->SetSize({260, 130});
        rt->SetPosition({static_cast<float>(b - 1) * 290, 230});
        button->AddComponent<engine::Image>()->SetSprite(picture);
        button->AddComponent<engine::Button>()->SetInteractable(b != 0);
        AddText(button, b == 2 ? "Next" : "Menu", {0, 0}, 48, false);
      }
    }
    eng.Step(3);  // warm-up: every list has reached its size
    Frame();
  }

  // One frame: the pointer moves over the buttons, the engine steps (routing, animations), the
  // draw lists are built; every 15 frames the panels' Show starts again.
  void Frame() {
    const float x = 100 + static_cast<float>(frame_ % 7) * 50;
    eng.GetInput().QueuePointerMove(canvas_->ReferenceToScreen({x, 1190}));
    if (frame_ % 15 == 0) {
      for (engine::Animator* a : animators_) a->Play("Show");
    }
    Step();
  }

 private:
  void AddText(engine::Object* parent, const char* text, engine::Vec2 at, float size, bool bold) {
    engine::Object* o = eng.CreateObject("text", parent);
    auto* rt = o->AddComponent<engine::RectTransform>();
    rt->SetSize({800, size * 1.5f});
    rt->SetPosition(at);
    auto* t = o->AddComponent<engine::Text>();
    t->SetText(text);
    t->SetFontSize(size);
    t->SetBold(bold);
    t->SetWrap(!bold);
  }

  std::vector<engine::Animator*> animators_;
};

// A levels panel: 1000 tiles (picture, number, mark) in a scroll view, five a row, scrolled by
// the wheel every frame; the tiles outside the viewport are skipped with their children.
class LevelGrid : public UiScreen {
 public:
  static constexpr int kTiles = 1000;
  LevelGrid() {
    auto picture = std::make_shared<engine::Sprite>("tile", engine::Vec2Int{170, 170});
    engine::Object* view = eng.CreateObject("view", canvasObject_);
    auto* vr = view->AddComponent<engine::RectTransform>();
    vr->SetAnchors({0, 0}, {1, 1});
    vr->SetSize({-96, -600});
    auto* scroll = view->AddComponent<engine::ScrollRect>();
    engine::Object* content = eng.CreateObject("content", view);
    auto* cr = content->AddComponent<engine::RectTransform>();
    cr->SetAnchors({0, 0}, {1, 0});
    cr->SetPivot({0, 0});
    cr->SetSize({0, kTiles / 5 * 200.0f});
    scroll->SetContent(cr);
    for (int i = 0; i < kTiles; ++i) {
      engine::Object* tile = eng.CreateObject("tile", content);
      auto* tr = tile->AddComponent<engine::RectTransform>();
      tr->SetAnchors({0, 0}, {0, 0});
      tr->SetPivot({0, 0});
      tr->SetPosition({static_cast<float>(i % 5) * 196 + 10, static_cast<float>(i / 5) * 200});
      tr->SetSize({170, 170});
      tile->AddComponent<engine::Image>()->SetSprite(picture);
      tile->AddComponent<engine::Button>();
      engine::Object* number = eng.CreateObject("number", tile);
      number->AddComponent<engine::Text>()->SetText(std::to_string(i + 1));
      engine::Object* mark = eng.CreateObject("mark", tile);
      mark->AddComponent<engine::RectTransform>()->SetSize({48, 48});
      mark->AddComponent<engine::Image>()->SetSprite(picture);
    }
    eng.GetInput().QueuePointerMove(canvas_->ReferenceToScreen({540, 960}));
    eng.Step(3);
    Frame();
  }
  // One frame: a wheel notch (down the list for 40 frames, then back up), a step, the lists.
  void Frame() {
    eng.GetInput().QueueWheel(frame_ / 40 % 2 == 0 ? -1.0f : 1.0f);
    Step();
  }
};

void BM_UiDrawList(benchmark::State& state) {
  PanelScreen screen;
  for (auto _ : state) {
    engine::BuildUiDrawList(screen.list, kWindow);
    benchmark::DoNotOptimize(screen.list.ui.data());
  }
  state.counters["elements"] = static_cast<double>(screen.list.ui.size());
}
BENCHMARK(BM_UiDrawList)->Unit(benchmark::kMicrosecond);

void BM_UiFrame(benchmark::State& state) {
  PanelScreen screen;
  for (auto _ : state) screen.Frame();
}
BENCHMARK(BM_UiFrame)->Unit(benchmark::kMicrosecond);

void BM_LevelGridFrame(benchmark::State& state) {
  LevelGrid grid;
  for (auto _ : state) grid.Frame();
  state.counters["drawn"] = static_cast<double>(grid.list.ui.size());
}
BENCHMARK(BM_LevelGridFrame)->Unit(benchmark::kMicrosecond);

void BM_LevelGridDrawList(benchmark::State& state) {
  LevelGrid grid;
  for (auto _ : state) {
    engine::BuildUiDrawList(grid.list, kWindow);
    benchmark::DoNotOptimize(grid.list.ui.data());
  }
}
BENCHMARK(BM_LevelGridDrawList)->Unit(benchmark::kMicrosecond);

template <class Screen>
bool NoAllocations(const char* what) {
  Screen screen;
  const uint64_t before = g_allocations.load();
  for (int i = 0; i < 1000; ++i) screen.Frame();
  const uint64_t allocations = g_allocations.load() - before;
  std::printf("heap allocations in 1000 frames of %s (%zu UI elements drawn): %llu\n", what,
              screen.list.ui.size(), static_cast<unsigned long long>(allocations));
  if (screen.list.ui.empty()) std::fprintf(stderr, "zorvan_bench_ui: %s drew nothing\n", what);
  return allocations == 0 && !screen.list.ui.empty();
}

bool CheckNoAllocations() {
  const bool panels = NoAllocations<PanelScreen>("a canvas of panels");
  const bool grid = NoAllocations<LevelGrid>("1000 scrolling tiles");
  return panels && grid;
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return CheckNoAllocations() ? 0 : 1;
}
