#pragma once
// A fresh headless engine per test, and a component that records its hooks.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/random.h"
#include "platform/engine/engine.h"
#include "platform/engine/event.h"
#include "platform/engine/registry.h"
#include "platform/engine/scene.h"
#include "support/test_seed.h"

namespace testsupport {

// Every hook call of every Recorder, as "<object>.<hook>", in order.
inline std::vector<std::string>& HookTrace() {
  static std::vector<std::string> trace;
  return trace;
}

class Recorder : public engine::Component {
 public:
  int value = 0;
  engine::Ref<engine::Object> other;
  void Visit(engine::FieldVisitor& v) override {
    v("value", value);
    v("other", other);
  }

 protected:
  void Note(const char* hook) { HookTrace().push_back(GetObject()->Name() + "." + hook); }
  void OnCreate() override { Note("create"); }
  void OnEnable() override { Note("enable"); }
  void OnStart() override { Note("start"); }
  void OnUpdate() override { Note("update"); }
  void OnLateUpdate() override { Note("late"); }
  void OnDisable() override { Note("disable"); }
  void OnDestroy() override { Note("destroy"); }
};

// The seed every test engine's random source starts from (a game the test plays repeats); printed
// once per program, ZORVAN_TEST_SEED gives another.
inline uint64_t EngineSeed() {
  static const uint64_t seed = TestSeed(1);
  return seed;
}

class EngineTest : public ::testing::Test {
 protected:
  EngineTest() {
    engine::random::Seed(EngineSeed());
    HookTrace().clear();
    engine::ComponentRegistry::Get().Register<Recorder>("Recorder");
  }
  // Drops the hook trace lines of per-frame hooks, which most tests do not care about.
  static std::vector<std::string> LifecycleTrace() {
    std::vector<std::string> out;
    for (const auto& s : HookTrace()) {
      if (s.find(".update") == std::string::npos && s.find(".late") == std::string::npos)
        out.push_back(s);
    }
    return out;
  }
  void AddScene(const std::string& name, const std::string& json) {
    eng.Scenes().RegisterText(engine::SceneLibrary::ScenePath(name), json);
  }

 public:
  engine::Engine eng;
};

}  // namespace testsupport
