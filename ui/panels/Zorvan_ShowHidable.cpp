/*
 * Moves a panel through its show and hide states and keeps the object's active flag in step with
 * them. Show and Hide have the same shape: check the flag, enter the animation state, then run a
 * finish step that sets the final state, calls the hook and calls the caller's callback. That step
 * runs at once or after a wait on the animator. The flag is switched through Showing(bool), which
 * raises the event, while the enable and disable hooks switch the dependent objects.
 */
#include "ui/panels/Zorvan_ShowHidable.h"

#include "platform/base/reduce_motion.h"
#include "platform/engine/fields.h"
#include "tasks/InvalidOperation.h"
#include "tasks/Zorvan_SimpleCoroutine.h"

const int32_t Zorvan_ShowHidable::SHOW_HASH = engine::Animator::StringToHash("Show");
const int32_t Zorvan_ShowHidable::HIDE_HASH = engine::Animator::StringToHash("Hide");

void Zorvan_ShowHidable::Visit(engine::FieldVisitor& v) {
  v("anim", anim);
  v("dependObjects", dependObjects);
}

bool Zorvan_ShowHidable::Showing() const {
  return GetObject()->ActiveSelf();
}

void Zorvan_ShowHidable::Showing(bool b) {
  // An unchanged flag returns early, so subscribers hear of real changes only.
  if (GetObject()->ActiveSelf() == b) return;
  GetObject()->SetActive(b);
  if (ShowStateChanged.HasSubscribers()) ShowStateChanged.Raise(this, b);
}

void Zorvan_ShowHidable::CurrentShowState(Zorvan_ShowState v) {
  if (v == currentShowState) return;
  // ShowAnimation activates the object before its animation is played, and HideAnimation leaves it
  // active so the animation can be seen; the final Hide state switches it off.
  const bool showing = v == Zorvan_ShowState::ShowAnimation || v == Zorvan_ShowState::Show;
  if (showing && !Showing()) {
    Showing(true);
  } else if (v == Zorvan_ShowState::Hide && Showing()) {
    Showing(false);
  }
  // Stored after the flag is switched, so a ShowStateChanged subscriber called during the switch
  // still reads the previous state.
  currentShowState = v;
}

void Zorvan_ShowHidable::Show(bool animate, Callback completed) {
  if (Showing())
    throw InvalidOperationError("cannot show " + GetObject()->Name() + ": it is still active");
  CurrentShowState(Zorvan_ShowState::ShowAnimation);
  // The closure owns the callback, because with an animation it is called after Show has returned.
  auto finish = [this, completed = std::move(completed)] {
    CurrentShowState(Zorvan_ShowState::Show);
    OnShowCompleted();
    if (completed) completed();
  };
  if (animate && anim && engine::ReduceMotion()) {
    // Less motion asked for: the animation's last pose, and done at once.
    anim->PlayAtEnd(SHOW_HASH);
    finish();
  } else if (animate && anim) {
    anim->Play(SHOW_HASH);
    WaitForState(SHOW_HASH, std::move(finish));
  } else {
    finish();
  }
}

void Zorvan_ShowHidable::Hide(bool animate, Callback completed) {
  if (!Showing())
    throw InvalidOperationError("cannot hide " + GetObject()->Name() + ": it is not active");
  CurrentShowState(Zorvan_ShowState::HideAnimation);
  auto finish = [this, completed = std::move(completed)] {
    // Deactivates the object first, so the hook and the callback both find the panel inactive.
    CurrentShowState(Zorvan_ShowState::Hide);
    OnHideCompleted();
    if (completed) completed();
  };
  if (animate && anim && engine::ReduceMotion()) {
    // Less motion asked for: the animation's last pose, and done at once.
    anim->PlayAtEnd(HIDE_HASH);
    finish();
  } else if (animate && anim) {
    anim->Play(HIDE_HASH);
    WaitForState(HIDE_HASH, std::move(finish));
  } else {
    finish();
  }
}

void Zorvan_ShowHidable::Exit() {
  Hide(true, nullptr);
}

void Zorvan_ShowHidable::Open() {
  // Show throws on an active panel, so the flag is tested here and a repeated press does nothing.
  if (!Showing()) Show(true, nullptr);
}

void Zorvan_ShowHidable::WaitForState(int32_t stateHash, Callback completion) {
  // The task lives on the panel's own object, so it ends unfinished when the panel goes inactive.
  engine::Ref<engine::Animator> player = anim;
  Zorvan_SimpleCoroutine::Create(GetObject(), true)
      ->WaitUntil(
          [player, stateHash] {
            // The state is compared as well as the time, since a time past 0.99 could belong to
            // another state the animator is still in.
            return player && player->CurrentStateHash() == stateHash &&
                   player->NormalizedTime() >= 0.99f;
          },
          std::move(completion));
}

void Zorvan_ShowHidable::OnEnable() {
  SetDependentsActive(true);
}

void Zorvan_ShowHidable::OnDisable() {
  SetDependentsActive(false);
}

void Zorvan_ShowHidable::SetDependentsActive(bool active) {
  for (const auto& o : dependObjects) {
    if (engine::Object* obj = o.get()) obj->SetActive(active);
  }
}
