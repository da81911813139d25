#pragma once
// The base of every screen panel that is brought in and taken out. Four states tied to the
// panel object's own active flag; an optional "Show" / "Hide" animation state on the panel's
// animation player, waited for until it reaches 99 %; dependent objects switched with the panel;
// completion reported through OnShowCompleted / OnHideCompleted and then the caller's callback.
//
// While less motion is asked for (platform/base/reduce_motion.h) an animated show or hide puts
// the panel at its animation's last pose and completes at once, as an immediate one does.
//
// Showing a panel that is active, or hiding one that is inactive, is refused with an
// InvalidOperationError naming the panel and changes nothing. The guards read the active flag only.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/handle.h"
#include "platform/world/animator.h"

enum class Zorvan_ShowState : int32_t { ShowAnimation = 0, Show = 1, HideAnimation = 2, Hide = 3 };

class Zorvan_ShowHidable;

// What users of a panel see of it.
class Zorvan_IShowHideable {
 public:
  using Callback = std::function<void()>;
  virtual ~Zorvan_IShowHideable() = default;
  // Raised with the panel and the new value of Showing on every change of the active flag.
  engine::Event<Zorvan_ShowHidable*, bool> ShowStateChanged;
  virtual bool Showing() const = 0;
  virtual Zorvan_ShowState CurrentShowState() const = 0;
  virtual void Show(bool animate, Callback onFinished) = 0;
  virtual void Hide(bool animate, Callback onFinished) = 0;
};

class Zorvan_ShowHidable : public engine::Component, public Zorvan_IShowHideable {
 public:
  void Visit(engine::FieldVisitor& v) override;

  // The panel object's own active flag.
  bool Showing() const override;
  Zorvan_ShowState CurrentShowState() const override { return currentShowState; }

  // Returns at once when animated; the completion comes when the animation reached 99 % (at once
  // while less motion is asked for).
  void Show(bool animate, Callback completed) override;
  void Hide(bool animate, Callback completed) override;
  // Hide(animated, no callback) through the virtual Hide; for buttons set in scenes.
  void Exit();
  // Show(animated, no callback) through the virtual Show unless the panel is showing already;
  // for buttons set in scenes.
  void Open();

 protected:
  static const int32_t SHOW_HASH;
  static const int32_t HIDE_HASH;

  virtual void OnShowCompleted() {}
  void OnEnable() override;
  void OnDisable() override;
  virtual void OnHideCompleted() {}

  // The activity switch and the state switch.
  void Showing(bool b);
  void CurrentShowState(Zorvan_ShowState v);

  engine::Ref<engine::Animator> anim;
  std::vector<engine::Ref<engine::Object>> dependObjects;
  Zorvan_ShowState currentShowState = Zorvan_ShowState::Hide;

 private:
  // Starts the wait for the state to reach 99 %, on a task component of the panel's object.
  void WaitForState(int32_t stateHash, Callback completion);
  void SetDependentsActive(bool active);
};
