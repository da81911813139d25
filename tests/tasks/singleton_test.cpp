/*
 * Checks that Zorvan_Singleton keeps one live copy per deriving type: the first copy to initialise
 * takes the slot, and a later one is removed together with its whole object. Copies come from
 * scenes loaded by name or from objects built in code. A static log in each test type counts the
 * initialisations and notes what OnInit saw, and the hook trace shows whether a losing object's
 * other components ever ran.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/engine_fixture.h"
#include "tasks/Zorvan_Singleton.h"

namespace {

using engine::Object;
using engine::Ref;
using testsupport::HookTrace;

// What OnInit saw, per type.
struct InitLog {
  // Counts winners only, as a losing copy never reaches OnInit.
  int inits = 0;
  bool wasInstance = false;
  bool survives = false;
};

// The number only makes distinct types out of one body, so that each has its own slot and its own
// log.
template <int N>
class Service : public Zorvan_Singleton<Service<N>> {
 public:
  // Static, so it outlives the instances; the fixture has to reset it for every test.
  static inline InitLog log;
  int state = 0;

 protected:
  void OnInit() override {
    // The base runs first, so the lines below record the state it leaves behind.
    Zorvan_Singleton<Service<N>>::OnInit();
    ++log.inits;
    log.wasInstance = Service::Instance() == this;
    // this-> is needed because GetObject comes from a base that depends on N.
    log.survives = this->GetObject()->SurvivesSceneChange();
  }
};
using Audio = Service<1>;
using Resources = Service<2>;

class SingletonTest : public testsupport::EngineTest {
 protected:
  SingletonTest() {
    // Lets scene data name the type. Resources is only added from code and needs no entry.
    engine::ComponentRegistry::Get().Register<Audio>("Audio");
    // Both objects carry Audio and "first" is listed first, so it wins; "child" is there to show
    // that the loser's children go too.
    AddScene("start", R"({"objects": [
      {"id": "first", "components": [{"type": "Audio"}, {"type": "Recorder"}]},
      {"id": "second", "components": [{"type": "Audio"}, {"type": "Recorder"}]},
      {"id": "child", "parent": "second"}]})");
    AddScene("other", R"({"objects": [{"id": "plain", "components": [{"type": "Recorder"}]}]})");
    Audio::log = {};
    Resources::log = {};
  }

  static std::vector<std::string> TraceOf(const std::string& object) {
    std::vector<std::string> out;
    for (const auto& line : HookTrace()) {
      // The dot ends the object name, so an object whose name merely starts the same way is not
      // matched.
      if (line.rfind(object + ".", 0) == 0) out.push_back(line);
    }
    return out;
  }
};

TEST_F(SingletonTest, TheFirstCopyWinsAndALaterCopyTakesItsWholeObjectWithIt) {
  EXPECT_EQ(Audio::Instance(), nullptr) << "nothing before the first copy";
  ASSERT_TRUE(eng.LoadSceneNow("start"));
  Object* first = eng.FindObject("first");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(Audio::Instance(), first->GetComponent<Audio>());
  EXPECT_EQ(Audio::log.inits, 1);
  EXPECT_TRUE(Audio::log.wasInstance) << "the slot is set before OnInit runs";
  EXPECT_TRUE(Audio::log.survives);
  EXPECT_EQ(eng.FindObject("second"), nullptr);
  EXPECT_EQ(eng.FindObject("child"), nullptr) << "children go with the losing copy's object";
  EXPECT_TRUE(TraceOf("second").empty()) << "none of the loser's other components ran a hook";
  EXPECT_EQ(Resources::Instance(), nullptr) << "each deriving type has a slot of its own";
}

TEST_F(SingletonTest, ReopeningTheSceneKeepsTheFirstCopyWithItsState) {
  ASSERT_TRUE(eng.LoadSceneNow("start"));
  Audio* winner = Audio::Instance();
  winner->state = 42;
  eng.Step();
  ASSERT_TRUE(eng.LoadSceneNow("other"));
  EXPECT_EQ(Audio::Instance(), winner) << "the winner survives the scene change";
  ASSERT_TRUE(eng.LoadSceneNow("start"));
  eng.Step();
  EXPECT_EQ(Audio::Instance(), winner);
  EXPECT_EQ(winner->state, 42);
  // The second load of "start" brings two more copies, and neither may initialise.
  EXPECT_EQ(Audio::log.inits, 1);
  EXPECT_EQ(eng.FindObjectsOfType<Audio>().size(), 1u);
}

TEST_F(SingletonTest, ADestroyedInstanceReadsAsNothingAndTheNextCopyTakesTheSlot) {
  Resources* a = eng.CreateObject("a")->AddComponent<Resources>();
  EXPECT_EQ(Resources::Instance(), a);
  EXPECT_EQ(Audio::Instance(), nullptr);
  // Held by Ref because adding the component destroys this object before AddComponent returns.
  Ref<Object> b = eng.CreateObject("b");
  b->AddComponent<Resources>();
  EXPECT_FALSE(b) << "a second copy added at run time removes its object at once";
  eng.DestroyNow(a->GetObject());
  EXPECT_EQ(Resources::Instance(), nullptr);
  Resources* c = eng.CreateObject("c")->AddComponent<Resources>();
  EXPECT_EQ(Resources::Instance(), c);
  // Only a and c were initialised; the rejected copy on b does not count.
  EXPECT_EQ(Resources::log.inits, 2);
}

TEST_F(SingletonTest, ACopyOnAnInactiveObjectDecidesWhenItsObjectFirstBecomesActive) {
  Object* off = eng.CreateObject("off");
  off->SetActive(false);
  // Nothing is decided while the object is off, so the slot stays free; activation then
  // initialises the copy and fills it.
  auto* late = off->AddComponent<Resources>();
  EXPECT_EQ(Resources::Instance(), nullptr);
  off->SetActive(true);
  EXPECT_EQ(Resources::Instance(), late);
  EXPECT_EQ(Resources::log.inits, 1);
}

}  // namespace
