#pragma once
// Which handler a button calls, as scene data: on a click of the button on this object, the
// handler named `handler` ("Zorvan_GamePlayPanel.OnClickUndo") runs on that type's component of
// the `target` object, with `argument` (a mode number) or `objectArgument` (a panel) where the
// handler takes one; `clickSound`, when set, plays first (while the sound switch is on). The
// handlers are one table (ui/Registration.cpp).
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/world/audio_clip.h"

struct Zorvan_ClickArgs {
  int32_t argument = 0;
  engine::Object* objectArgument = nullptr;
};

class Zorvan_ClickAction : public engine::Component {
 public:
  // Runs the handler on a target object; false when the object lacks the handler's component.
  using Handler = std::function<bool(engine::Object& target, const Zorvan_ClickArgs& args)>;

  template <class T, class F>
  static void AddHandler(const std::string& name, F call) {
    Add(name, [call](engine::Object& target, const Zorvan_ClickArgs& args) {
      T* c = target.GetComponent<T>();
      if (c == nullptr) return false;
      call(*c, args);
      return true;
    });
  }
  static bool HasHandler(std::string_view name);

  void Visit(engine::FieldVisitor& v) override;
  // What a click does.
  void Run();

 protected:
  void OnCreate() override;

 private:
  static void Add(std::string name, Handler h);

  engine::Ref<engine::Object> target;
  std::string handler;
  int32_t argument = 0;
  engine::Ref<engine::Object> objectArgument;
  std::shared_ptr<const engine::AudioClip> clickSound;
};
