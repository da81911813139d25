#pragma once
// Frames the board: on the camera's object, it moves and zooms that camera so that the holders in
// use stand as large as they fit in the middle of the free part of the screen, between the game
// screen's top and bottom bars, whatever the window's shape. The level controller hands it the
// holders whenever they take their places; a resized or turned window is framed again with them.
//
// Scene fields: "_topBar", "_bottomBar" (the bars' objects on the game screen's canvas; a missing
// or hidden one leaves that edge of the screen free), "_margin" (world units kept clear around
// the holders), "_minViewSide" (world units the free area shows at least across its shorter side,
// so a board of two holders does not grow huge), "_wideColumns" (the grid's columns on a wide
// window; 0 keeps the controller's own), "_wideAspect" (width / height from which a window is
// wide).
#include <vector>

#include "core/board/Layout.h"
#include "core/board/Zorvan_Holder.h"
#include "platform/engine/component.h"
#include "platform/world/camera.h"

class Zorvan_BoardFraming : public engine::Component {
 public:
  void Visit(engine::FieldVisitor& v) override;

  // The holders took their places: the camera frames them now and after every change of the
  // screen's size.
  void Frame(const std::vector<engine::Ref<Zorvan_Holder>>& holders);
  // The grid's columns for the screen as it is: the wide ones on a wide window, else `columns`.
  int Columns(int columns) const;
  // The free band of a screen of that size: from `top` to `bottom`, pixels from the top edge.
  void FreeBand(engine::Vec2Int screen, float& top, float& bottom) const;

  // What a holder occupies on the board (world units): its touch box and the pictures on it.
  static engine::Bounds HolderBounds(const Zorvan_Holder& holder);

 protected:
  void OnCreate() override;
  void OnLateUpdate() override;

 private:
  void Apply();

  engine::Ref<engine::Object> _topBar;
  engine::Ref<engine::Object> _bottomBar;
  float _margin = 0.3f;
  float _minViewSide = 7.5f;
  int32_t _wideColumns = 0;
  float _wideAspect = 1;

  engine::Ref<engine::Camera> _camera;
  bool _haveBox = false;
  bool _again = false;  // framed once more at the end of the frame, with the bars laid out
  engine::Vec2 _boxMin, _boxMax;
  engine::Vec2Int _framedFor{0, 0};  // the screen size the camera was last framed for
};
