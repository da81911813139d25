/*
 * Keeps a stack of balls in step with where they are drawn: a slot's point follows from its index,
 * and a ball that joins the stack is sent or set to the point of its new index. One ball at most,
 * the top one, is lifted, and _isPending and PendingBall_ track it together. A move between
 * holders is RemoveTopBall on one and Move on the other; neither checks capacity or colour, so the
 * caller must have approved the move.
 */
#include "core/board/Zorvan_Holder.h"

#include "core/board/BoardSound.h"
#include "platform/base/reduce_motion.h"
#include "platform/engine/engine.h"
#include "platform/engine/fields.h"
#include "tasks/InvalidOperation.h"

void Zorvan_Holder::Visit(engine::FieldVisitor& v) {
  v("Ballpos", Ballpos);
  v("_hintMark", _hintMark);
  v("_hintTarget", _hintTarget);
  v("_hintSource", _hintSource);
  v("_maxBalls", _maxBalls);
  v("_ballRadius", _ballRadius);
  v("_popClip", _popClip);
  v("_putClip", _putClip);
  v("Holdercompletesound", Holdercompletesound);
  v("whoosh", whoosh);
}

std::vector<int> Zorvan_Holder::Groups() const {
  std::vector<int> out;
  out.reserve(_balls.size());
  for (const auto& b : _balls) {
    if (b) out.push_back(b->GroupId());
  }
  return out;
}

// Slots lie along the anchor's local x axis, one ball diameter apart: with a radius of 0.3, index
// 2 is 1.2 units from the anchor. The index is not limited to the slots in use.
engine::Vec2 Zorvan_Holder::GetBallPosition(int index) const {
  const engine::Object* anchor = Ballpos ? Ballpos.get() : GetObject();
  const engine::Vec3 local{2 * _ballRadius * static_cast<float>(index), 0, 0};
  return anchor->TransformPoint(local).XY();
}

// Index _maxBalls is one place past the last slot, so the hover point clears even a full holder.
engine::Vec2 Zorvan_Holder::PendingPoint() const {
  return GetBallPosition(_maxBalls) + engine::Vec2{0, 0.5f};
}

void Zorvan_Holder::IsPending(bool v) {
  // A repeated request changes nothing, so the ball is not sent off again and the pop sound does
  // not repeat.
  if (v == _isPending) return;
  if (_balls.empty()) {
    _isPending = false;
    return;
  }
  if (v) {
    PendingBall_ = TopBall();
    PendingBall_->Move({PendingPoint()});
    PlayClipIfCan(_popClip, 0.5f);
  } else if (PendingBall_) {
    PendingBall_->Move({GetBallPosition(static_cast<int>(_balls.size()) - 1)});
    PendingBall_ = nullptr;
    PlayClipIfCan(_popClip, 0.5f);
  }
  _isPending = v;
}

Zorvan_Ball* Zorvan_Holder::RemoveTopBall() {
  if (_balls.empty()) throw InvalidOperationError("RemoveTopBall on an empty holder");
  Zorvan_Ball* b = TopBall();
  _balls.pop_back();
  // Cleared before deselecting: otherwise IsPending(false) would send the departing ball back to a
  // slot, with a pop sound.
  PendingBall_ = nullptr;
  IsPending(false);
  return b;
}

void Zorvan_Holder::Move(Zorvan_Ball* ball) {
  // A lifted ball must sink back before the new one is added, because IsPending finds its slot
  // from the stack's size.
  if (_isPending) IsPending(false);
  PlayClipIfCan(_putClip, 0.5f);
  _balls.emplace_back(ball);
  ball->Move({PendingPoint() + engine::Vec2{0, 0.1f},
              GetBallPosition(static_cast<int>(_balls.size()) - 1)});
  ball->SetOutlineHidden(true);
  ball->PlayState("Scaledown");
}

void Zorvan_Holder::Place(Zorvan_Ball* ball) {
  _balls.emplace_back(ball);
  const engine::Vec2 p = GetBallPosition(static_cast<int>(_balls.size()) - 1);
  ball->GetObject()->SetPosition({p.x, p.y, 0});
}

void Zorvan_Holder::SetHintMark(bool shown) {
  if (_hintMark) _hintMark->SetActive(shown);
  if (_hintTarget) _hintTarget->SetActive(shown);
}

bool Zorvan_Holder::HintMarkShown() const {
  return _hintMark && _hintMark->ActiveSelf();
}

void Zorvan_Holder::SetHintSource(bool shown) {
  if (_hintSource) _hintSource->SetActive(shown);
}

bool Zorvan_Holder::HintSourceShown() const {
  return _hintSource && _hintSource->ActiveSelf();
}

void Zorvan_Holder::Init(std::vector<Zorvan_Ball*> balls) {
  if (Initialized_) return;
  for (Zorvan_Ball* b : balls) {
    const engine::Vec2 p = GetBallPosition(static_cast<int>(_balls.size()));
    b->GetObject()->SetPosition({p.x, p.y, 0});
    _balls.emplace_back(b);
  }
  Initialized_ = true;
}

void Zorvan_Holder::Ballstatus(bool /*_val*/) {
  for (const auto& b : _balls) {
    if (b) b->GetObject()->SetParent(GetObject(), true);
  }
}

void Zorvan_Holder::OnUpdate() {
  if (!FinalEffect) return;
  engine::Object* o = GetObject();
  if (engine::ReduceMotion()) {
    // Less motion asked for: the holder is gone at once.
    o->SetPosition(Finaltargetpos);
    return;
  }
  // Each frame covers a share of the distance left, about 7% at 60 frames a second, so the glide
  // slows towards its end. The clamp keeps a frame longer than a quarter second from overshooting.
  const float f = engine::Clamp01(engine::Engine::Get().DeltaTime() * 4);
  const engine::Vec3 p = o->Position();
  o->SetPosition(p + (Finaltargetpos - p) * f);
  // It converges on a resting place (the target, or a point a rounding step away): frames are
  // wanted until a step moves it no more.
  if (!(o->Position() == p)) engine::Engine::Get().KeepAwake();
}

void Zorvan_Holder::PlayClipIfCan(const std::shared_ptr<const engine::AudioClip>& clip,
                                  float volume) const {
  board::PlayClipIfCan(clip, volume);
}
