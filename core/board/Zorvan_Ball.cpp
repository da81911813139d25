/*
 * Shows a ball's group and moves the ball along waypoints. Move starts one routine for the whole
 * path, which awaits a shorter routine for each leg, so the legs run in order. The renderer,
 * animator, outline and sparkles are optional, and each is tested before use.
 */
#include "core/board/Zorvan_Ball.h"

#include "platform/base/log.h"
#include "platform/base/reduce_motion.h"
#include "platform/engine/fields.h"
#include "tasks/Zorvan_SimpleCoroutine.h"

void Zorvan_Ball::Visit(engine::FieldVisitor& v) {
  v("_groupId", _groupId);
  v("_renderer", _renderer);
  v("_groupColors", _groupColors);
  v("_groupSprites", _groupSprites);
  v("_scaleSprites", _scaleSprites);
  v("Sparkparticle", Sparkparticle);
  v("_anim", _anim);
  v("_outline", _outline);
  v("_useSprites", _useSprites);
}

void Zorvan_Ball::GroupId(int g) {
  // Stored before the range check, so an id without a picture is still reported by the getter
  // while the look stays as it was.
  _groupId = g;
  // A negative id has no picture either; it must not index the tables.
  if (g < 0 || static_cast<size_t>(g) >= _groupSprites.size()) {
    engine::LogWarning("No Color Found for Id");
    return;
  }
  const auto i = static_cast<size_t>(g);
  if (_useSprites) {
    if (_renderer) {
      _renderer->SetSprite(_groupSprites[i]);
      // The scale table may be shorter than the picture table; a group beyond its end keeps the
      // current scale.
      if (i < _scaleSprites.size()) _renderer->GetObject()->SetLocalScale(_scaleSprites[i]);
    }
  } else if (_renderer && i < _groupColors.size()) {
    _renderer->SetColor(_groupColors[i]);
  }
}

bool Zorvan_Ball::OutlineHidden() const {
  // A present outline is the authority; the stored flag answers only in its absence.
  return _outline ? _outline->Hidden() : _outlineHidden;
}

void Zorvan_Ball::SetOutlineHidden(bool hidden) {
  _outlineHidden = hidden;
  if (_outline) _outline->SetHidden(hidden);
}

void Zorvan_Ball::PlayState(const char* state) {
  if (_anim) _anim->Play(state);
}

void Zorvan_Ball::Celebrate() {
  if (Sparkparticle) Sparkparticle->SetActive(true);
  PlayState("Shake");
}

void Zorvan_Ball::Move(const std::vector<engine::Vec2>& targetPath) {
  if (targetPath.empty()) return;
  // Stopped before the reduced-motion branch as well, or an old flight would go on moving the ball
  // after it had been placed.
  StopAllRoutines();
  if (engine::ReduceMotion()) {
    // Less motion asked for: the ball is where the path ends, at once.
    const engine::Vec2 end = targetPath.back();
    GetObject()->SetPosition({end.x, end.y, 0});
    return;
  }
  StartRoutine(MoveBallEnumerator(targetPath));
}

// The path is taken by value because the routine outlives the call to Move, and the caller's
// vector may be gone by a later leg.
engine::Routine Zorvan_Ball::MoveBallEnumerator(std::vector<engine::Vec2> targetPath) {
  for (const engine::Vec2 p : targetPath) co_await MoveBallEnumerator(p);
}

engine::Routine Zorvan_Ball::MoveBallEnumerator(engine::Vec2 target) {
  engine::Object* self = GetObject();
  // Read as the leg begins, so each leg sets out from where the previous one ended.
  const engine::Vec2 start = self->Position().XY();
  co_await Zorvan_SimpleCoroutine::LerpNormalizedEnumerator(
      [self, start, target](float n) {
        // Clamping holds the ball between start and target even if n runs outside 0 to 1.
        const engine::Vec2 p = start + (target - start) * engine::Clamp01(n);
        self->SetPosition({p.x, p.y, 0});
      },
      {}, 8, 0, 1.5f);
  // Ends the leg exactly on the waypoint, whatever the last step left, so no error carries into
  // the next leg.
  self->SetPosition({target.x, target.y, 0});
}
