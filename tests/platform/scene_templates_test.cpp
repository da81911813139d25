/*
 * Checks how scene entries made from templates turn into objects, and what is logged when such an
 * entry is wrong. The fixture registers three templates, each built on the one before: a label, a
 * button that holds the label, and a wide one whose root is the button. The first test loads a
 * scene, compares its objects, fields and references with the changes its entries ask for, and
 * repeats part of this on a copy made at run time. The second loads bad scenes one by one over a
 * good one and reads the single line each leaves in the log.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/scene.h"
#include "support/engine_fixture.h"

namespace {

using engine::Object;
using testsupport::EngineTest;
using testsupport::Recorder;

class SceneTemplateTest : public EngineTest {
 protected:
  SceneTemplateTest() {
    Register("templates/t/label.json", R"({"objects": [
      {"id": "label", "name": "Label", "components": [{"type": "Recorder", "fields": {"value": 1}}]}]})");
    // The button refers to label although that entry comes later in the list. The label's value 1
    // is changed to 3 here, and a user of the button can change it again, as wide does with 4. tip
    // gives no name and is called by its id.
    Register("templates/t/button.json", R"({"objects": [
      {"id": "button", "name": "Button",
       "components": [{"type": "Recorder", "fields": {"value": 2, "other": {"ref": "label"}}}]},
      {"use": "templates/t/label.json", "id": "label", "parent": "button",
       "set": {"Recorder": {"value": 3}}},
      {"id": "tip", "parent": "button", "position": [0, 1, 0]}]})");
    // A template whose root is itself made from a template.
    Register("templates/t/wide.json", R"({"objects": [
      {"use": "templates/t/button.json", "id": "wide", "set": {"label": {"Recorder": {"value": 4}}},
       "components": [{"type": "Recorder", "fields": {"value": 9}}]}]})");
  }
  void Register(const std::string& path, const std::string& json) {
    eng.Scenes().RegisterText(path, json);
  }
  // The one error line of a scene that does not open.
  std::string RefusedLoad(const std::string& name, const std::string& json) {
    AddScene(name, json);
    // Begun after AddScene, so the count covers the load alone.
    engine::LogCapture log;
    EXPECT_FALSE(eng.LoadSceneNow(name)) << name;
    // A wrong count is reported without stopping, and an empty log gives an empty text, so the
    // caller's search fails instead of reading past the end.
    if (log.Lines().size() != 1) ADD_FAILURE() << name << ": " << log.Lines().size() << " lines";
    return log.Lines().empty() ? std::string() : log.Lines()[0].text;
  }
  static std::vector<std::string> ChildNames(const Object* o) {
    std::vector<std::string> names;
    for (const Object* c : o->Children()) names.push_back(c->Name());
    return names;
  }
};

// An entry names only what differs: the template's objects take its place with its id, name,
// parent and transform, the changes under "set" reach the root's components and the objects
// below it, references inside the template stay inside the copy, and the scene may refer to
// the copy's objects as "<id>/<name>".
TEST_F(SceneTemplateTest, AnEntryMadeFromATemplateGetsTheTemplatesObjectsWithItsChanges) {
  AddScene("menu", R"({"objects": [
    {"id": "menu", "name": "Menu"},
    {"use": "templates/t/button.json", "id": "play", "name": "Play", "parent": "menu",
     "position": [5, 6, 0],
     "set": {"Recorder": {"value": 7}, "label": {"name": "Play Label", "Recorder": {"value": 5}},
             "tip": {"active": false}}},
    {"use": "templates/t/wide.json", "id": "wide", "parent": "menu"},
    {"id": "watcher", "name": "Watcher",
     "components": [{"type": "Recorder", "fields": {"other": {"ref": "play/label"}}}]}]})");
  ASSERT_TRUE(eng.LoadSceneNow("menu"));
  const Object* menu = eng.FindObject("Menu");
  ASSERT_NE(menu, nullptr);
  // The second entry gives no name, so the name comes from the button template below wide; its id
  // wide is not used.
  EXPECT_EQ(ChildNames(menu), (std::vector<std::string>{"Play", "Button"}));

  const Object* play = menu->Children()[0];
  EXPECT_EQ(play->LocalPosition(), engine::Vec3(5, 6, 0));
  EXPECT_EQ(ChildNames(play), (std::vector<std::string>{"Play Label", "tip"}));
  const Object* label = play->Children()[0];
  EXPECT_EQ(play->GetComponent<Recorder>()->value, 7);
  EXPECT_EQ(play->GetComponent<Recorder>()->other.get(), label) << "the template's own reference";
  EXPECT_EQ(label->GetComponent<Recorder>()->value, 5);
  EXPECT_FALSE(play->Children()[1]->ActiveSelf());
  EXPECT_EQ(eng.FindObject("Watcher")->GetComponent<Recorder>()->other.get(), label);

  const Object* wide = menu->Children()[1];
  const auto recorders = wide->GetComponents<Recorder>();
  ASSERT_EQ(recorders.size(), 2u) << "components given are added after the template's";
  // 2 is the button template's own value and 9 that of the component added in wide.json; wide's
  // change to 4 goes to the label, not here.
  EXPECT_EQ(recorders[0]->value, 2);
  EXPECT_EQ(recorders[1]->value, 9);
  ASSERT_EQ(ChildNames(wide), (std::vector<std::string>{"Label", "tip"}));
  EXPECT_EQ(recorders[0]->other.get(), wide->Children()[0]);
  EXPECT_EQ(wide->Children()[0]->GetComponent<Recorder>()->value, 4);

  // The same through a copy made while the game runs.
  Object* copy = eng.Instantiate(eng.Scenes().LoadTemplate("templates/t/wide.json"));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(ChildNames(copy), (std::vector<std::string>{"Label", "tip"}));
  // The reference must lead to this copy's label and not to the one in the loaded scene, which was
  // made from the same template.
  EXPECT_EQ(copy->GetComponent<Recorder>()->other.get(), copy->Children()[0]);
}

TEST_F(SceneTemplateTest, BadUsesNameTheFileTheEntryAndTheMemberAndKeepTheOldScene) {
  // Two templates that use each other. The loop is expected to be reported when a scene uses one
  // of them, not when the texts are registered.
  Register("templates/t/loop.json",
           R"({"objects": [{"use": "templates/t/loop2.json", "id": "a"}]})");
  Register("templates/t/loop2.json",
           R"({"objects": [{"use": "templates/t/loop.json", "id": "b"}]})");
  Register(
      "templates/t/dangling.json",
      R"({"objects": [{"id": "x", "components": [{"type": "Recorder", "fields": {"other": {"ref": "y"}}}]}]})");
  // Puts the given members into an entry p made from the button. The closing brackets are added
  // afterwards, so a case may close p itself and open a further entry, as duplicate and after_use
  // do. The name ends in an underscore because using is a keyword.
  const auto using_ = [](const std::string& entry) {
    return R"({"objects": [{"id": "menu"}, {"use": "templates/t/button.json", "id": "p", )" +
           entry + "}]}";
  };
  struct Case {
    std::string name;
    std::string json;
    std::string message;
  };
  // Messages are looked for as a part of the line, so some leave out the file name. after_use
  // shows the counting: menu is 0, p is 1 and the bad entry is 2, although p becomes three
  // objects. duplicate clashes with the id that the copy's label gets.
  const std::vector<Case> cases = {
      {"unknown_member", using_(R"("set": {"Nope": 1})"),
       "scenes/unknown_member.json: at object 'p'.set.Nope: 'Nope' is no member, component or "
       "object of templates/t/button.json"},
      {"unknown_child_member", using_(R"("set": {"label": {"tip": {}}})"),
       "at object 'p'.set.label.tip: 'tip' is no member, component or object of "
       "templates/t/button.json"},
      {"unknown_field", using_(R"("set": {"label": {"Recorder": {"valu": 1}}})"),
       "scenes/unknown_field.json: at object 'p/label' (from templates/t/button.json > "
       "templates/t/label.json).Recorder: unknown field 'valu'"},
      {"fields_not_object", using_(R"("set": {"Recorder": 5})"),
       "at object 'p'.set.Recorder: expected an object of fields, got 5"},
      {"set_not_object", using_(R"("set": [1])"),
       "at object 'p'.set: expected an object of changes, got an array of 1"},
      {"entry_member", using_(R"("fields": {})"), "at objects[1]: unknown member 'fields'"},
      {"no_id", R"({"objects": [{"use": "templates/t/button.json"}]})",
       "scenes/no_id.json: at objects[0]: an object needs an \"id\""},
      {"missing", R"({"objects": [{"use": "templates/none.json", "id": "p"}]})",
       "scenes/missing.json: at object 'p'.use: templates/none.json: cannot read"},
      {"loop", R"({"objects": [{"use": "templates/t/loop.json", "id": "p"}]})",
       "the template uses itself (templates/t/loop.json > templates/t/loop2.json > "
       "templates/t/loop.json)"},
      {"dangling", R"({"objects": [{"use": "templates/t/dangling.json", "id": "p"}]})",
       "scenes/dangling.json: at object 'p'.use: templates/t/dangling.json: at object 'x': "
       "dangling reference: no object with id 'y'"},
      {"duplicate", using_("\"name\": \"P\"}, {\"id\": \"p/label\""),
       "duplicate object id 'p/label'"},
      // Entries are counted as written, not as the objects they become.
      {"after_use", using_("\"name\": \"P\"}, {\"id\": 7"),
       "scenes/after_use.json: at objects[2].id: an object id is a text, got 7"},
  };
  AddScene("old", R"({"objects": [{"id": "c", "name": "c"}]})");
  // This scene has one root, c; the checks in and after the loop compare with it.
  ASSERT_TRUE(eng.LoadSceneNow("old"));
  for (const auto& c : cases) {
    const std::string line = RefusedLoad(c.name, c.json);
    EXPECT_NE(line.find(c.message), std::string::npos) << c.name << ": " << line;
    EXPECT_EQ(eng.ActiveSceneName(), "old");
  }
  EXPECT_EQ(eng.Roots().size(), 1u) << "a failed load leaves nothing behind";
}

}  // namespace
