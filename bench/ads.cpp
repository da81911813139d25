// The ad network's cost per frame: idle (nothing due, nothing posted), with banners shown and
// drawn, and per event: a load answered on the network's thread, posted from there to the
// main-thread executor and run in the next frame.
//
// Global operator new and delete are replaced by counting versions; after the benchmarks the
// program checks that idle frames (also with banners drawn) allocate nothing, and exits with 1
// when they do or when the banners draw nothing.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "bench/support/counting_allocator.h"
#include "platform/ads_network/ad_network.h"
#include "platform/base/log.h"
#include "platform/world/draw_list.h"

namespace {

constexpr float kFrame = 1.0f / 60;
constexpr engine::Vec2Int kWindow{1080, 1920};

adnet::NetworkOptions Instant() {
  adnet::NetworkOptions o;
  o.profile = adnet::NetworkProfile::Filling(0);
  return o;
}

// A network with three banners loaded and shown.
struct BannerScreen {
  adnet::AdNetwork net{Instant()};
  std::vector<std::shared_ptr<adnet::Banner>> banners;
  engine::DrawList list;
  BannerScreen() {
    banners.push_back(
        net.NewBanner("b1", adnet::BannerSize::Standard(), adnet::BannerPosition::Top));
    banners.push_back(net.NewBanner("b2", adnet::BannerSize::MediumRectangle(),
                                    adnet::BannerPosition::BottomLeft));
    banners.push_back(net.NewBanner("b3", adnet::BannerSize::Adaptive(adnet::Orientation::Portrait),
                                    adnet::BannerPosition::Bottom));
    for (auto& b : banners) {
      b->Load({});
      b->Show();
    }
    Frame();
    Frame();
  }
  void Frame() {
    net.OnFrame(kFrame);
    list.ui.clear();
    net.Draw(list, kWindow);
  }
};

void BM_IdleFrame(benchmark::State& state) {
  adnet::AdNetwork net(Instant());
  net.OnFrame(kFrame);
  for (auto _ : state) net.OnFrame(kFrame);
}
BENCHMARK(BM_IdleFrame);

void BM_IdleFrameWithBannersDrawn(benchmark::State& state) {
  BannerScreen screen;
  for (auto _ : state) screen.Frame();
}
BENCHMARK(BM_IdleFrameWithBannersDrawn);

// One event: a load answered on the network's thread, whose listener posts to the executor;
// the frame hands the time over, waits for the delivery and runs the posted work.
void BM_PostedEvent(benchmark::State& state) {
  const int perFrame = static_cast<int>(state.range(0));
  adnet::AdNetwork net(Instant());
  int ran = 0;
  std::vector<std::shared_ptr<adnet::Interstitial>> ads;
  for (int i = 0; i < perFrame; ++i) {
    auto ad = net.NewInterstitial("unit");
    ad->Loaded.Add([&net, &ran] { net.MainThread().Post([&ran] { ++ran; }); });
    ads.push_back(ad);
  }
  for (auto _ : state) {
    for (auto& ad : ads) ad->Load({});
    net.OnFrame(kFrame);  // delivered, posted
    net.OnFrame(kFrame);  // run
  }
  if (ran != perFrame * static_cast<int>(state.iterations())) state.SkipWithError("events lost");
  state.counters["per_event"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * perFrame,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PostedEvent)->Arg(1)->Arg(16);

// The executor alone: post from this thread, run.
void BM_ExecutorPostAndRun(benchmark::State& state) {
  adnet::MainThreadExecutor executor;
  int ran = 0;
  for (auto _ : state) {
    executor.Post([&ran] { ++ran; });
    executor.RunPending();
  }
  benchmark::DoNotOptimize(ran);
}
BENCHMARK(BM_ExecutorPostAndRun);

bool CheckNoAllocations() {
  bool ok = true;
  {
    adnet::AdNetwork net(Instant());
    net.OnFrame(kFrame);
    const uint64_t before = g_allocations.load();
    for (int i = 0; i < 1000; ++i) net.OnFrame(kFrame);
    const uint64_t n = g_allocations.load() - before;
    std::printf("heap allocations in 1000 idle frames: %llu\n", static_cast<unsigned long long>(n));
    ok = ok && n == 0;
  }
  {
    BannerScreen screen;
    const uint64_t before = g_allocations.load();
    for (int i = 0; i < 1000; ++i) screen.Frame();
    const uint64_t n = g_allocations.load() - before;
    std::printf("heap allocations in 1000 idle frames with 3 banners drawn: %llu\n",
                static_cast<unsigned long long>(n));
    if (screen.list.ui.empty())
      std::fprintf(stderr, "zorvan_bench_ads: the banners drew nothing\n");
    ok = ok && n == 0 && !screen.list.ui.empty();
  }
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  engine::SetLogToStderr(false);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return CheckNoAllocations() ? 0 : 1;
}
