/*
 * Checks the object model through recorded hooks: creation, activation, destruction, lookup,
 * transforms, errors and events. Adding a component or changing the active flag runs hooks at
 * once, while start and update hooks wait for a step. The recorders append "object.hook" names to
 * a shared trace, so the order of the calls in each test is what gets compared.
 */
#include <gtest/gtest.h>

#include "support/engine_fixture.h"

namespace {

using engine::Object;
using engine::Quat;
using engine::Ref;
using engine::Vec3;
using testsupport::EngineTest;
using testsupport::HookTrace;
using testsupport::Recorder;
using Strings = std::vector<std::string>;

class Derived : public Recorder {};

TEST_F(EngineTest, HooksRunInLifecycleOrderAcrossFrames) {
  Object* a = eng.CreateObject("a");
  a->AddComponent<Recorder>();
  // Create and enable run inside AddComponent, before any frame. Start then comes once, ahead of
  // the first update.
  EXPECT_EQ(HookTrace(), (Strings{"a.create", "a.enable"}));
  eng.Step(2);
  EXPECT_EQ(HookTrace(), (Strings{"a.create", "a.enable", "a.start", "a.update", "a.late",
                                  "a.update", "a.late"}));
}

TEST_F(EngineTest, ActiveFlagRunsHooksDuringTheChangeThroughChildren) {
  Object* parent = eng.CreateObject("p");
  Object* child = eng.CreateObject("c", parent);
  parent->SetActive(false);
  child->AddComponent<Recorder>();
  EXPECT_TRUE(HookTrace().empty()) << "no creation hook while the object is inactive";
  EXPECT_FALSE(child->ActiveInHierarchy());
  // The object's own flag stays set; only the parent's flag makes it inactive in the hierarchy.
  EXPECT_TRUE(child->ActiveSelf());
  parent->SetActive(true);
  // The creation hook held back earlier runs now, on the first activation, followed by enable.
  EXPECT_EQ(HookTrace(), (Strings{"c.create", "c.enable"}));
  parent->SetActive(false);
  EXPECT_EQ(HookTrace().back(), "c.disable");
  eng.Step();
  EXPECT_EQ(HookTrace().back(), "c.disable") << "no per-frame hooks while inactive";
}

TEST_F(EngineTest, RefsToDestroyedThingsReadAsNothing) {
  Object* a = eng.CreateObject("a");
  Object* child = eng.CreateObject("child", a);
  auto* rec = child->AddComponent<Recorder>();
  Ref<Object> ra = a;
  Ref<Recorder> rr = rec;
  eng.Destroy(a);
  EXPECT_TRUE(ra && rr) << "a plain destroy waits for the end of the frame";
  eng.Step();
  EXPECT_FALSE(ra);
  EXPECT_FALSE(rr);
  EXPECT_EQ(LifecycleTrace(), (Strings{"child.create", "child.enable", "child.start",
                                       "child.disable", "child.destroy"}));

  Object* b = eng.CreateObject("b");
  auto* rb = b->AddComponent<Recorder>();
  Ref<Recorder> refB = rb;
  eng.DestroyNow(rb);
  EXPECT_FALSE(refB) << "destroyed at once";
  EXPECT_EQ(b->GetComponent<Recorder>(), nullptr);
  // Destroying a component leaves its object alive.
  EXPECT_TRUE(Ref<Object>(b));
}

TEST_F(EngineTest, FindsComponentsOnObjectsChildrenAndScene) {
  Object* root = eng.CreateObject("root");
  Object* kid = eng.CreateObject("kid", root);
  auto* d = kid->AddComponent<Derived>();
  EXPECT_EQ(root->GetComponent<Recorder>(), nullptr);
  EXPECT_EQ(root->GetComponentInChildren<Recorder>(), d);
  EXPECT_EQ(eng.FindObjectOfType<Recorder>(), d) << "derived types count";
  // Searches pass over inactive objects unless the extra argument is true.
  kid->SetActive(false);
  EXPECT_EQ(eng.FindObjectOfType<Recorder>(), nullptr);
  EXPECT_EQ(eng.FindObjectOfType<Recorder>(true), d);
  EXPECT_EQ(root->GetComponentInChildren<Recorder>(true), d);
}

void ExpectNear(Vec3 a, Vec3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-5);
  EXPECT_NEAR(a.y, b.y, 1e-5);
  EXPECT_NEAR(a.z, b.z, 1e-5);
}

TEST_F(EngineTest, LocalToWorldIncludesParentsRotationAndScale) {
  Object* p = eng.CreateObject("p");
  p->SetLocalPosition({10, 0, 0});
  p->SetLocalRotation(Quat::Euler(0, 0, 90));
  p->SetLocalScale({2, 2, 2});
  Object* c = eng.CreateObject("c", p);
  c->SetLocalPosition({1, 0, 0});
  // The child's point goes through scale, rotation and then position: (1,0,0) doubles to (2,0,0),
  // turns 90 degrees to (0,2,0) and moves to (10,2,0). The point (1,0,0) in the child lies at
  // (2,0,0) in the parent, which gives (10,4,0).
  ExpectNear(c->Position(), {10, 2, 0});
  ExpectNear(c->TransformPoint({1, 0, 0}), {10, 4, 0});

  // Re-parenting keeps the world position.
  Object* q = eng.CreateObject("q");
  q->SetLocalPosition({-3, 5, 0});
  c->SetParent(q);
  ExpectNear(c->Position(), {10, 2, 0});
  // The local position is recomputed against q: 10 - (-3) = 13 and 2 - 5 = -3.
  ExpectNear(c->LocalPosition(), {13, -3, 0});
  c->SetParent(nullptr);
  ExpectNear(c->Position(), {10, 2, 0});
  ExpectNear(c->LossyScale(), {2, 2, 2});
}

TEST_F(EngineTest, HookErrorsGoToTheLogAndTheFrameGoesOn) {
  struct Throws : engine::Component {
    int updates = 0;
    void OnUpdate() override {
      // Counted before the throw, so two updates show that a component that threw is still called
      // in the next frame.
      ++updates;
      throw std::runtime_error("boom");
    }
  };
  engine::LogCapture log;
  auto* t = eng.CreateObject("t")->AddComponent<Throws>();
  auto* r = eng.CreateObject("r")->AddComponent<Recorder>();
  eng.Step(2);
  EXPECT_EQ(t->updates, 2);
  EXPECT_EQ(log.Count("boom"), 2u);
  EXPECT_EQ(log.Lines()[0].level, engine::LogLevel::Error);
  EXPECT_TRUE(Ref<Recorder>(r));
}

TEST_F(EngineTest, EventsCallSnapshotsAndSkipDestroyedTargets) {
  struct Listener : engine::Component {
    int calls = 0;
    void On(int v) { calls += v; }
  };
  engine::Event<int> ev;
  auto* a = eng.CreateObject("a")->AddComponent<Listener>();
  auto* b = eng.CreateObject("b")->AddComponent<Listener>();
  ev.Add(a, &Listener::On);
  ev.Add(a, &Listener::On);
  ev.Add(b, &Listener::On);
  ev.Raise(1);
  EXPECT_EQ(a->calls, 2) << "added twice, called twice";
  // Removes one of the two equal subscriptions, so the next raise adds 1 to the count of 2.
  ev.Remove(a, &Listener::On);
  ev.Raise(1);
  EXPECT_EQ(a->calls, 3);
  int lambdaCalls = 0;
  const int id = ev.Add([&](int) {
    ++lambdaCalls;
    // The raise in progress works on a snapshot, so Clear only affects later raises.
    ev.Clear();  // changes during a raise do not affect it
  });
  // b is still subscribed when its object goes; the raise has to skip it rather than call into a
  // destroyed component.
  eng.DestroyNow(b->GetObject());
  ev.Raise(1);
  EXPECT_EQ(a->calls, 4);
  EXPECT_EQ(lambdaCalls, 1);
  EXPECT_FALSE(ev.HasSubscribers());
  // The id was already dropped by Clear; removing it again must do no harm.
  ev.Remove(id);
}

}  // namespace

// Shutting down: destroy hooks that make objects (enough to move the engine's object list) are
// safe, and what they made is destroyed with its hooks too.
TEST(EngineShutdown, ObjectsMadeByDestroyHooksAreDestroyedToo) {
  // Each root makes 64 more objects while the engine shuts down. Those keep litter at 0, so their
  // own destroy hooks make nothing and the shutdown ends.
  struct Litter : engine::Component {
    int* destroyed = nullptr;
    int litter = 0;
    void OnDestroy() override {
      ++*destroyed;
      for (int i = 0; i < litter; ++i) {
        auto* l = engine::Engine::Get().CreateObject("litter")->AddComponent<Litter>();
        // Has to be set on each new component, as its destroy hook writes through this pointer.
        l->destroyed = destroyed;
      }
    }
  };
  int destroyed = 0;
  {
    // The engine is destroyed at the end of this block, while the counter it reports to is still
    // alive.
    engine::Engine eng;
    for (int i = 0; i < 4; ++i) {
      auto* l = eng.CreateObject("root")->AddComponent<Litter>();
      l->destroyed = &destroyed;
      l->litter = 64;
    }
  }
  // Four roots and 4 * 64 = 256 made objects give 260 destroy hooks.
  EXPECT_EQ(destroyed, 4 + 4 * 64);
}
