/*
 * Checks the data side of the engine: scene and template texts become objects, scenes are
 * exchanged, asset paths are confined to their folder, and plain records are read from JSON.
 * SceneTest registers a component type, a template and two scenes; its tests load them and compare
 * hook order, bound fields and references. Wrong input comes as tables of cases: a bad scene must
 * leave one log line and the old scene in place, while a bad path or record must throw a DataError
 * whose text names the problem. Component types and templates are registered before the scenes
 * that use them are loaded.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "support/engine_fixture.h"
#include "support/scoped_env.h"

namespace {

using engine::Object;
using testsupport::EngineTest;
using testsupport::Recorder;
using Strings = std::vector<std::string>;

struct Spawner : engine::Component {
  engine::Template item;
  // Data gives an object id here; the reference is bound to that object's Recorder, and an object
  // without one is refused.
  engine::Ref<Recorder> target;
  std::vector<int32_t> numbers;
  float speed = 1;
  // The names given here are the keys looked up under fields in the data, so renaming one breaks
  // the scene texts that use it.
  void Visit(engine::FieldVisitor& v) override {
    v("item", item);
    v("target", target);
    v("numbers", numbers);
    v("speed", speed);
  }
};

class SceneTest : public EngineTest {
 protected:
  SceneTest() {
    // The constructor runs once per test, so the same name may be registered several times in one
    // process.
    engine::ComponentRegistry::Get().Register<Spawner>("Spawner");
    eng.Scenes().RegisterText("templates/item.json", R"({"objects": [
      {"id": "item", "components": [{"type": "Recorder", "fields": {"value": 7, "other": {"ref": "tip"}}}]},
      {"id": "tip", "parent": "item", "position": [0, 1, 0]}]})");
    // a and b refer to each other, so references lead forward as well as back, and binding has to
    // wait until the objects exist. off and keeper are there for the active and keep members.
    AddScene("first", R"({"objects": [
      {"id": "a", "components": [{"type": "Recorder", "fields": {"value": 1, "other": {"ref": "b"}}}]},
      {"id": "b", "parent": "a", "position": [2, 0, 0],
       "components": [{"type": "Recorder"},
                      {"type": "Spawner", "fields": {"item": "templates/item.json", "target": {"ref": "a"},
                                                     "numbers": [1, 2], "speed": 2.5}}]},
      {"id": "off", "active": false, "components": [{"type": "Recorder"}]},
      {"id": "keeper", "keep": true, "components": [{"type": "Recorder"}]}]})");
    AddScene("second", R"({"objects": [{"id": "c", "components": [{"type": "Recorder"}]}]})");
  }
};

TEST_F(SceneTest, LoadingCreatesObjectsBindsFieldsAndRunsEachComponentsHooksInDescriptionOrder) {
  ASSERT_TRUE(eng.LoadSceneNow("first"));
  // off has no entries, since the hooks of an inactive object do not run at load. Starts are
  // absent too: no frame has been stepped yet.
  EXPECT_EQ(LifecycleTrace(), (Strings{"a.create", "a.enable", "b.create", "b.enable",
                                       "keeper.create", "keeper.enable"}));
  Object* a = eng.FindObject("a");
  Object* b = eng.FindObject("b");
  auto* rec = a->GetComponent<Recorder>();
  EXPECT_EQ(rec->value, 1);
  EXPECT_EQ(rec->other.get(), b);
  EXPECT_EQ(b->Parent(), a);
  auto* sp = b->GetComponent<Spawner>();
  EXPECT_EQ(sp->target.get(), rec);
  EXPECT_EQ(sp->numbers, (std::vector<int32_t>{1, 2}));
  EXPECT_FLOAT_EQ(sp->speed, 2.5f);
  EXPECT_FALSE(eng.FindObject("off")->ActiveInHierarchy());

  // Two copies of a template, each with its references inside its own copy.
  Object* one = eng.Instantiate(sp->item, {5, 5, 0});
  Object* two = eng.Instantiate(sp->item, {-5, 0, 0});
  ASSERT_TRUE(one && two);
  EXPECT_EQ(one->GetComponent<Recorder>()->other.get(), one->Children()[0]);
  EXPECT_EQ(two->GetComponent<Recorder>()->other.get(), two->Children()[0]);
  EXPECT_FLOAT_EQ(two->Children()[0]->Position().y, 1);
  EXPECT_EQ(one->GetComponent<Recorder>()->value, 7);
}

TEST_F(SceneTest, ASceneChangeHappensAtTheStartOfTheNextFrameAndKeepsSurvivors) {
  ASSERT_TRUE(eng.LoadSceneNow("first"));
  eng.Step();
  // A Ref and not a plain pointer: a is destroyed by the second step below, and the Ref then tests
  // false where a pointer would dangle.
  engine::Ref<Object> keeper = eng.FindObject("keeper");
  engine::Ref<Object> a = eng.FindObject("a");
  eng.LoadScene("second");
  EXPECT_TRUE(a) << "nothing changes until the next frame";
  testsupport::HookTrace().clear();
  eng.Step();
  EXPECT_FALSE(a);
  EXPECT_TRUE(keeper);
  EXPECT_EQ(eng.ActiveSceneName(), "second");
  // Both disables come before the first destroy, and the new scene is created, enabled and started
  // in that same frame. keeper stays, and off had not run its create hook, so neither has an
  // entry.
  EXPECT_EQ(LifecycleTrace(), (Strings{"a.disable", "b.disable", "a.destroy", "b.destroy",
                                       "c.create", "c.enable", "c.start"}));
}

// A value nested `depth` arrays deep: messages that print it whole overflow the stack.
std::string Nested(size_t depth) {
  // Nested(2) is [[]], so the outermost value is an array of 1, as the expected messages say.
  return std::string(depth, '[') + std::string(depth, ']');
}

TEST_F(SceneTest, BadDescriptionsNameTheFileObjectAndFieldAndKeepTheOldScene) {
  struct Case {
    std::string name;
    std::string json;
    std::string message;
  };
  eng.Scenes().RegisterText("templates/empty.json", "{}");
  eng.Scenes().RegisterText("templates/array.json", R"([{"id": "a"}])");
  eng.Scenes().RegisterText("templates/five.json", R"({"objects": [5]})");
  // The item is pasted in as raw JSON, so a path must bring its own quotes, and a case can give an
  // array or an object instead.
  const auto spawning = [](const std::string& item) {
    return R"({"objects": [{"id": "x", "components": [{"type": "Spawner", "fields": {"item": )" +
           item + "}}]}]}";
  };
  // Places are line:column, both counted from 1. On the second line of bad_json the entry opens at
  // column 3 and the brace after the stray comma is at 14; in twice the second "id" begins at 15.
  // The number in too_big is 2 to the power 32, which would become 0 if cut to 32 bits.
  const std::vector<Case> cases = {
      {"unknown_type", R"({"objects": [{"id": "x", "components": [{"type": "Nope"}]}]})",
       "scenes/unknown_type.json: at object 'x'.components[0]: unknown component type 'Nope'"},
      {"unknown_field",
       R"({"objects": [{"id": "x", "components": [{"type": "Recorder", "fields": {"valu": 1}}]}]})",
       "scenes/unknown_field.json: at object 'x'.Recorder: unknown field 'valu'"},
      {"wrong_type",
       R"({"objects": [{"id": "x", "components": [{"type": "Recorder", "fields": {"value": "1"}}]}]})",
       "scenes/wrong_type.json: at object 'x'.Recorder.value: expected an integer, got string"},
      {"too_big",
       R"({"objects": [{"id": "x", "components": [{"type": "Recorder", "fields": {"value": 4294967296}}]}]})",
       "at object 'x'.Recorder.value: number 4294967296 is out of 32-bit range"},
      {"dangling",
       R"({"objects": [{"id": "x", "components": [{"type": "Recorder", "fields": {"other": {"ref": "y"}}}]}]})",
       "scenes/dangling.json: at object 'x'.Recorder.other: dangling reference: no object with id "
       "'y'"},
      {"wrong_component",
       R"({"objects": [{"id": "x", "components": [{"type": "Spawner", "fields": {"target": {"ref": "x"}}}]}]})",
       "at object 'x'.Spawner.target: object 'x' has no component of the field's type"},
      {"missing_template",
       R"({"objects": [{"id": "x", "components": [{"type": "Spawner", "fields": {"item": "templates/none.json"}}]}]})",
       "at object 'x'.Spawner.item: templates/none.json: cannot read"},
      {"bad_json", "{\"objects\": [\n  {\"id\": \"x\",}\n]}",
       "scenes/bad_json.json:2:14: invalid JSON"},
      {"bad_parent", R"({"objects": [{"id": "x", "parent": "nobody"}]})",
       "at object 'x'.parent: dangling parent: no object with id 'nobody'"},
      {"id_null", R"({"objects": [{"id": null}]})",
       "scenes/id_null.json: at objects[0].id: an object id is a text, got null"},
      {"id_number", R"({"objects": [{"id": "a"}, {"id": 7}]})",
       "scenes/id_number.json: at objects[1].id: an object id is a text, got 7"},
      {"template_empty", spawning(R"("templates/empty.json")"),
       "scenes/template_empty.json: at object 'x'.Spawner.item: templates/empty.json: a template "
       "is an object with a non-empty \"objects\" array, got an empty object"},
      {"template_array", spawning(R"("templates/array.json")"),
       "at object 'x'.Spawner.item: templates/array.json: a template is an object with a "
       "non-empty \"objects\" array, got an array of 1"},
      {"template_root", spawning(R"("templates/five.json")"),
       "at object 'x'.Spawner.item: templates/five.json: at objects[0]: expected an object, got 5"},
      {"deep_reference",
       R"({"objects": [{"id": "x", "components": [{"type": "Recorder", "fields": {"other": )" +
           Nested(200000) + "}}]}]}",
       "scenes/deep_reference.json: at object 'x'.Recorder.other: expected a reference "
       "{\"ref\": \"<object id>\"}, got an array of 1"},
      {"deep_template", spawning(Nested(200000)),
       "at object 'x'.Spawner.item: expected a template path, got an array of 1"},
      {"long_text", spawning("{\"template\": 5, \"x\": \"" + std::string(100000, 'a') + "\"}"),
       "expected a template path, got an object of 2 members"},
      {"number_overflow", "{\"objects\": [\n  {\"id\": \"x\", \"layer\": 1e400}]}",
       "scenes/number_overflow.json:2:24: invalid JSON: number overflow parsing '1e400'"},
      {"twice", "{\"objects\": [\n  {\"id\": \"x\", \"id\": \"y\"}]}",
       "scenes/twice.json:2:15: invalid JSON: the member \"id\" is given twice in one object"},
  };
  ASSERT_TRUE(eng.LoadSceneNow("second"));
  for (const auto& c : cases) {
    AddScene(c.name, c.json);
    // A new capture for each case, begun after the text is added, so a line left by an earlier
    // case cannot count.
    engine::LogCapture log;
    EXPECT_FALSE(eng.LoadSceneNow(c.name)) << c.name;
    ASSERT_EQ(log.Lines().size(), 1u) << c.name;
    EXPECT_NE(log.Lines()[0].text.find(c.message), std::string::npos)
        << engine::Excerpt(log.Lines()[0].text, 400);
    // The longest inputs hold 400000 brackets, so a message that quoted its value whole would fail
    // here.
    EXPECT_LT(log.Lines()[0].text.size(), 400u) << c.name << ": a message shows no whole value";
    EXPECT_EQ(eng.ActiveSceneName(), "second");
    EXPECT_NE(eng.FindObject("c"), nullptr);
  }
  EXPECT_EQ(eng.Roots().size(), 1u) << "a failed load leaves nothing behind";
}

// Copies its template as soon as it is created.
struct Cloner : engine::Component {
  engine::Template item;
  void Visit(engine::FieldVisitor& v) override { v("item", item); }
  // Runs inside the Instantiate that makes this component's object, so a template naming itself
  // leads back into the same call before the first has returned. Without a check on the templates
  // being copied this would not end.
  void OnCreate() override { engine::Engine::Get().Instantiate(item); }
};

TEST_F(SceneTest, ATemplateThatCopiesItselfIsStoppedWithAnErrorLine) {
  engine::ComponentRegistry::Get().Register<Cloner>("Cloner");
  const auto cloning = [](const std::string& id, const std::string& item) {
    return R"({"objects": [{"id": ")" + id +
           R"(", "components": [{"type": "Cloner", "fields": {"item": ")" + item + R"("}}]}]})";
  };
  eng.Scenes().RegisterText("templates/self.json", cloning("self", "templates/self.json"));
  eng.Scenes().RegisterText("templates/ping.json", cloning("ping", "templates/pong.json"));
  eng.Scenes().RegisterText("templates/pong.json", cloning("pong", "templates/ping.json"));
  struct Case {
    const char* path;
    // Copies made before the loop is stopped: self makes one, ping makes itself and then pong.
    size_t objects;
    const char* message;
  };
  for (const Case& c : {
           Case{"templates/self.json", 1,
                "templates/self.json: the template is copied again while its own copy is being "
                "made (templates/self.json > templates/self.json)"},
           Case{"templates/ping.json", 2,
                "(templates/ping.json > templates/pong.json > templates/ping.json)"},
       }) {
    // Loading again clears the last case's copies, so the count starts from one root, c: for ping
    // it is then 1 + 2 = 3.
    ASSERT_TRUE(eng.LoadSceneNow("second"));
    engine::LogCapture log;
    Object* copy = eng.Instantiate(eng.Scenes().LoadTemplate(c.path));
    EXPECT_NE(copy, nullptr) << "the outer copy stands";
    EXPECT_EQ(eng.Roots().size(), 1 + c.objects) << c.path;
    ASSERT_EQ(log.Lines().size(), 1u) << c.path;
    EXPECT_NE(log.Lines()[0].text.find(c.message), std::string::npos) << log.Lines()[0].text;
  }
  // The guard ends with the copy: one more copy is made and stopped the same way.
  engine::LogCapture log;
  EXPECT_NE(eng.Instantiate(eng.Scenes().LoadTemplate("templates/self.json")), nullptr);
  EXPECT_EQ(log.Lines().size(), 1u);
}

// Asset paths from data files resolve inside the assets folder only.
TEST(AssetPaths, EveryPathThatLeadsOutsideTheAssetsFolderIsRefused) {
  namespace fs = std::filesystem;
  const fs::path top = fs::path(::testing::TempDir()) / "zorvan_asset_paths";
  // The folder's name is fixed, so leftovers of an earlier run are removed; creating a link that
  // already exists would throw.
  fs::remove_all(top);
  fs::create_directories(top / "assets" / "sprites");
  fs::create_directories(top / "outside");
  std::ofstream(top / "outside" / "secret.txt") << "secret";
  std::ofstream(top / "assets" / "sprites" / "a.txt") << "inside";
  // Two links lead out of assets, one to a file and one to a folder; the third stays inside and
  // must still be readable.
  fs::create_symlink(top / "outside" / "secret.txt", top / "assets" / "sprites" / "out.txt");
  fs::create_directory_symlink(top / "outside", top / "assets" / "linked");
  fs::create_symlink(top / "assets" / "sprites" / "a.txt", top / "assets" / "alias.txt");
  // Set before the engine is built; locals are destroyed in reverse order, so the setting also
  // outlasts the engine.
  const testsupport::ScopedEnv assets("ZORVAN_ASSETS_DIR", (top / "assets").string());
  engine::Engine eng;

  EXPECT_EQ(eng.Scenes().ReadText("sprites/a.txt"), "inside");
  EXPECT_EQ(eng.Scenes().ReadText("alias.txt"), "inside") << "a link that stays inside is fine";
  EXPECT_EQ(eng.Scenes().ReadText("./sprites/a.txt"), "inside");
  // The refused paths are absolute ones, climbs with .. at the start and in the middle, a linked
  // file, a file below a linked folder, an empty path, and one with a NUL byte. The length 15
  // counts 13 characters, the NUL and x; a call that stops at the NUL would open sprites/a.txt.
  for (const std::string& path :
       {(top / "outside" / "secret.txt").string(), std::string("/etc/hostname"),
        std::string("../outside/secret.txt"), std::string("sprites/../../outside/secret.txt"),
        std::string("sprites/out.txt"), std::string("linked/secret.txt"), std::string(""),
        std::string("sprites/a.txt\0x", 15)}) {
    try {
      eng.Scenes().ReadText(path);
      ADD_FAILURE() << "read " << path;
    } catch (const engine::DataError& e) {
      EXPECT_TRUE(std::string(e.what()).find("asset") != std::string::npos) << e.what();
    }
  }
}

// Plain records read with the level-file rules.
struct Column {
  std::vector<int32_t> values;
  // Records take the visitor as a template parameter and need no base class, where components
  // override a Visit that takes a FieldVisitor.
  template <class V>
  void Visit(V& v) {
    v("values", values);
  }
};
struct Lvl {
  int32_t no = 0;
  std::vector<Column> map;
  template <class V>
  void Visit(V& v) {
    v("no", no);
    v("map", map);
  }
};
struct Group {
  std::vector<Lvl> levels;
  template <class V>
  void Visit(V& v) {
    v("levels", levels);
  }
};

TEST(JsonRecords, FollowTheLevelFileRules) {
  // extra and other match no member and are passed over, where a component's unknown field is
  // refused. No differs from no by case, so the second level keeps its default 0.
  const auto g = engine::ReadJsonRecord<Group>(
      R"({"levels": [{"no": 1, "map": [{"values": [2, 2, 0]}, {}], "extra": true}, {"No": 5}], "other": 1})",
      "Easy.json");
  ASSERT_EQ(g.levels.size(), 2u);
  EXPECT_EQ(g.levels[0].map[0].values, (std::vector<int32_t>{2, 2, 0}));
  EXPECT_TRUE(g.levels[0].map[1].values.empty()) << "a missing member takes its empty value";
  EXPECT_EQ(g.levels[1].no, 0) << "names are case-sensitive";
  EXPECT_TRUE(engine::ReadJsonRecord<Group>("{}", "f").levels.empty());

  struct Bad {
    // A std::string and not a char pointer, because two cases hold a NUL byte; the s suffix keeps
    // the characters after it.
    std::string json;
    const char* message;
  };
  using namespace std::string_literals;
  // 2147483648 and -2147483649 lie one step outside the signed 32-bit range at either end. For the
  // member given twice, the place is that of the second name, which begins at column 34.
  for (const Bad& b : std::vector<Bad>{
           {R"({"levels": [{"no": 1}, {"no": 2147483648}]})",
            "Easy.json: at levels[1].no: number 2147483648 is out of 32-bit range"},
           {R"({"levels": [{"no": -2147483649}]})", "out of 32-bit range"},
           {R"({"levels": [{"map": [{"values": [1, "x"]}]}]})",
            "Easy.json: at levels[0].map[0].values[1]: expected an integer, got string"},
           {R"({"levels": {"no": 1}})", "Easy.json: at levels: expected an array, got object"},
           {R"({"levels": [{"no": 1.5}]})", "expected an integer, got 1.5"},
           {"{\"levels\": [\n{\"no\": 1]}", "Easy.json:2:9: invalid JSON"},
           {"", "Easy.json:1:1: invalid JSON"},
           // Errors the JSON library gives without a place get one too.
           {"{\"levels\": [\n{\"no\": 1e400}]}",
            "Easy.json:2:8: invalid JSON: number overflow parsing '1e400'"},
           {"{\"levels\": [{\"map\": [], \"no\": 1, \"no\": 2}]}",
            "Easy.json:1:34: invalid JSON: the member \"no\" is given twice in one object"},
           // JSON text has no NUL byte; the library would take one as the end of the text.
           {"{\"levels\": []}\n\0{\"levels\": 5}"s, "Easy.json:2:1: invalid JSON: a NUL byte"},
           {"{\"levels\": [\0]}"s, "Easy.json:1:13: invalid JSON: a NUL byte"},
       }) {
    try {
      engine::ReadJsonRecord<Group>(b.json, "Easy.json");
      ADD_FAILURE() << "accepted " << b.json;
    } catch (const engine::DataError& e) {
      EXPECT_NE(std::string(e.what()).find(b.message), std::string::npos) << e.what();
    }
  }
}

}  // namespace
