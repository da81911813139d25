#pragma once
// One ball: its colour group, its look, and its flights between waypoints.
#include <memory>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/world/animator.h"
#include "platform/world/outline.h"
#include "platform/world/sprite.h"
#include "platform/world/sprite_renderer.h"

class Zorvan_Ball : public engine::Component {
 public:
  void Visit(engine::FieldVisitor& v) override;

  int GroupId() const { return _groupId; }
  // Stores the group and shows it by picture and scale, or by colour.
  void GroupId(int g);
  // Another look: the picture per group id in place of the template's (before GroupId).
  void SetGroupSprites(std::vector<std::shared_ptr<const engine::Sprite>> sprites) {
    _groupSprites = std::move(sprites);
  }

  // Flies along the waypoints (world points), replacing a flight under way; an empty path
  // leaves a running flight alone. While less motion is asked for it lands at the path's end at
  // once.
  void Move(const std::vector<engine::Vec2>& targetPath);

  // The selection outline around the ball's picture.
  bool OutlineHidden() const;
  void SetOutlineHidden(bool hidden);
  // Plays an animation state ("Scaleup", "Scaledown", "Shake").
  void PlayState(const char* state);
  // The holder was completed: sparkles on and "Shake".
  void Celebrate();

 private:
  engine::Routine MoveBallEnumerator(std::vector<engine::Vec2> targetPath);
  engine::Routine MoveBallEnumerator(engine::Vec2 target);

  int32_t _groupId = 0;
  engine::Ref<engine::SpriteRenderer> _renderer;
  std::vector<engine::Color> _groupColors;
  std::vector<std::shared_ptr<const engine::Sprite>> _groupSprites;
  std::vector<engine::Vec3> _scaleSprites;
  engine::Ref<engine::Object> Sparkparticle;
  engine::Ref<engine::Animator> _anim;
  engine::Ref<engine::Outline> _outline;
  bool _useSprites = true;
  bool _outlineHidden = true;  // kept when the template has no outline
};
