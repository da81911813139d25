#pragma once
// The hint's path from its source tube to its target: a row of dashes along a curve bowed away
// from the board and a head at the target, drawn over the tubes and balls. It keeps below the
// top bar (the object `_ceiling`, when the scene names one; else the camera's view), flattening
// its bow and then lowering its ends where the room above the tubes is short.
//
// Scene fields: "_dash", "_head" (pictures), "_dashCount" (dashes, 2 to 64), "_dashScale",
// "_headScale", "_sortingOrder", "_endLift" (world units from a tube's hover point up to the
// path's end), "_bow" (the bow's height as a share of the path's length), "_minBow" (world
// units), "_ceiling" (a screen object whose lower edge the path keeps under), "_ceilingMargin"
// (world units).
#include <memory>
#include <vector>

#include "platform/base/math.h"
#include "platform/engine/component.h"
#include "platform/world/sprite.h"

class Zorvan_HintArrow : public engine::Component {
 public:
  void Visit(engine::FieldVisitor& v) override;

  // Shows the path from the hover point of the source tube to that of the target (world).
  void Show(engine::Vec2 from, engine::Vec2 to);
  void Hide();
  bool Shown() const { return _shown; }

  // The pieces, for whoever checks the picture: the dashes from the source on, then the head.
  const std::vector<engine::Ref<engine::Object>>& Pieces() const { return _pieces; }
  // The highest the path may reach (world y), as of now.
  float Ceiling() const;

 protected:
  void OnCreate() override;

 private:
  void MakePieces();
  // How far a piece's picture reaches from its centre (world units).
  float Reach() const;

  std::shared_ptr<const engine::Sprite> _dash;
  std::shared_ptr<const engine::Sprite> _head;
  int32_t _dashCount = 9;
  float _dashScale = 1;
  float _headScale = 1;
  int32_t _sortingOrder = 6;
  float _endLift = 0.7f;
  float _bow = 0.25f;
  float _minBow = 0.5f;
  engine::Ref<engine::Object> _ceiling;  // may be absent
  float _ceilingMargin = 0.15f;

  std::vector<engine::Ref<engine::Object>> _pieces;
  bool _shown = false;
};
