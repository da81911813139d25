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
#include <type_traits>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/world/audio_clip.h"

struct Zorvan_ClickArgs {
  int32_t argument = 0;
  engine::Object* objectArgument = nullptr;
};

class Zorvan_ClickAction : public engine::Component {
 public:
  // Plays a button's click at the one volume every button's click has, while the sound switch
  // is on (clickables that are no click action use it too: the dialog's buttons, level tiles).
  static void PlayClick(const std::shared_ptr<const engine::AudioClip>& clip);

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
  // A handler that calls the operation `op` of T with what it takes: nothing, the button's
  // `argument` or its `objectArgument` (ZV_HANDLER below names it once).
  template <class T, auto op>
  static void AddOperation(const std::string& name) {
    AddHandler<T>(name, [](T& c, const Zorvan_ClickArgs& args) {
      if constexpr (std::is_invocable_v<decltype(op), T&>) {
        (c.*op)();
      } else if constexpr (std::is_invocable_v<decltype(op), T&, int32_t>) {
        (c.*op)(args.argument);
      } else {
        static_assert(std::is_invocable_v<decltype(op), T&, engine::Object*>,
                      "a click handler takes nothing, a number or an object");
        (c.*op)(args.objectArgument);
      }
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

// A click handler named "<type>.<operation>" that runs the operation on the target's component
// of that type, each name written once. For a type in a namespace, _IN leaves the namespace out
// of the text and _SCOPED puts it in:
//   ZV_HANDLER(Zorvan_GamePlayPanel, OnClickUndo)     "Zorvan_GamePlayPanel.OnClickUndo"
//   ZV_HANDLER_IN(MainMenu, Zorvan_MenuPanel, OnClickPlay)     "Zorvan_MenuPanel.OnClickPlay"
//   ZV_HANDLER_SCOPED(Game, Zorvan_UIManager, OnClickCloseTutorial)
//       "Game.Zorvan_UIManager.OnClickCloseTutorial"
#define ZV_HANDLER(Type, Op) Zorvan_ClickAction::AddOperation<Type, &Type::Op>(#Type "." #Op)
#define ZV_HANDLER_IN(Space, Type, Op) \
  Zorvan_ClickAction::AddOperation<Space::Type, &Space::Type::Op>(#Type "." #Op)
#define ZV_HANDLER_SCOPED(Space, Type, Op) \
  Zorvan_ClickAction::AddOperation<Space::Type, &Space::Type::Op>(#Space "." #Type "." #Op)
