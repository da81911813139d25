// The ad service's own cost: a frame of the game with the service idle (it has no per-frame
// work: the network's executor check is the network's figure), and one network report handled:
// posted from the network's side, run in the next frame, its lines and event written.
//
// After the benchmarks the program checks that idle frames with the service allocate nothing
// (exit status 1 otherwise, or when there was nothing to report on).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

#include "ads/service/AdNetworkPort.h"
#include "ads/service/AdmobAdsManagerZV.h"
#include "bench/support/counting_allocator.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/object.h"

namespace {

// Objects that report when the benchmark says; posts go to the engine's executor.
class BenchObject : public adsvc::NetworkAd {
 public:
  void Load(const adsvc::AdRequest&) override {}
  bool IsLoaded() const override { return false; }
  void Show() override {}
  void Destroy() override {}
  void Connect(std::function<void(const adsvc::AdReport&)> s) override { sink = std::move(s); }
  std::function<void(const adsvc::AdReport&)> sink;
};

class BenchNetwork : public adsvc::AdNetworkPort {
 public:
  void Start(std::function<void(std::vector<adsvc::AdapterStatus>)>) override {}
  bool Online() override { return true; }
  void PostToMain(std::function<void()> fn) override { engine::Engine::Get().Post(std::move(fn)); }
  void RegisterUnit(adsvc::AdFormat, EcpmTier, const std::string&) override {}
  adsvc::NetworkAdPtr NewInterstitial(const std::string&) override {
    last = std::make_shared<BenchObject>();
    return last;
  }
  adsvc::NetworkAdPtr NewRewarded(const std::string& u) override { return NewInterstitial(u); }
  adsvc::NetworkAdPtr NewBanner(const std::string& u, adsvc::BannerSize, BannerPosition) override {
    return NewInterstitial(u);
  }
  void LoadRewardedInterstitial(const std::string&, const adsvc::AdRequest&,
                                std::function<void(adsvc::LoadResult)>) override {}
  void LoadAppOpen(const std::string&, const adsvc::AdRequest&,
                   std::function<void(adsvc::LoadResult)>) override {}
  std::shared_ptr<BenchObject> last;
};

struct Game {
  engine::Engine eng;
  std::shared_ptr<BenchNetwork> net = std::make_shared<BenchNetwork>();
  AdmobAdsManagerZV* ads = nullptr;
  Game() {
    engine::SetLogToStderr(false);
    AdmobAdsManagerZV::ResetProcessState();
    AdmobAdsManagerZV::MakeNetwork = [n = net] { return n; };
    ads = eng.CreateObject("Ads")->AddComponent<AdmobAdsManagerZV>();
    ads->MediationAdapterConsent("ExampleClass");  // the gates open, no objects
    ads->LoadInterstitial();                       // makes the High object and binds it
    for (int i = 0; i < 10; ++i) eng.Step();
  }
  ~Game() { AdmobAdsManagerZV::MakeNetwork = nullptr; }
};

uint64_t g_idleAllocations = 0;
const char* g_problem = nullptr;

void BM_IdleFrameWithTheService(benchmark::State& state) {
  Game g;
  for (int i = 0; i < 100; ++i) g.eng.Step();
  const uint64_t before = g_allocations.load();
  for (auto _ : state) g.eng.Step();
  g_idleAllocations += g_allocations.load() - before;
}
BENCHMARK(BM_IdleFrameWithTheService);

// An interstitial's opening report: one post, then in the next frame its status, event and line.
void BM_OneReportHandled(benchmark::State& state) {
  Game g;
  if (!g.net->last) {
    g_problem = "the ad service made no interstitial to report on";
    return state.SkipWithError(g_problem);
  }
  adsvc::AdReport opening;
  opening.kind = adsvc::AdEventKind::Opening;
  for (auto _ : state) {
    g.net->last->sink(opening);
    g.eng.Step();
  }
}
BENCHMARK(BM_OneReportHandled);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (g_problem != nullptr) {
    std::fprintf(stderr, "zorvan_bench_ad_service: %s\n", g_problem);
    return 1;
  }
  if (g_idleAllocations != 0) {
    std::fprintf(stderr, "idle frames with the ad service allocated %llu times\n",
                 static_cast<unsigned long long>(g_idleAllocations));
    return 1;
  }
  return 0;
}
