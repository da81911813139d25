#include "platform/ui/canvas.h"

#include "platform/engine/fields.h"
#include "platform/world/camera.h"
#include "platform/world/draw_list.h"

namespace engine {

Camera* Canvas::WorldCamera() const {
  return camera_ ? camera_.get() : Camera::Main();
}
void Canvas::SetWorldCamera(Camera* c) {
  camera_ = c;
}
float Canvas::ScaleFactorFor(Vec2Int) const {
  return 1;
}
Vec2 Canvas::SizeFor(Vec2Int) const {
  return reference_;
}
float Canvas::ScaleFactor() const {
  return 1;
}
Vec2 Canvas::Size() const {
  return reference_;
}
Vec2 Canvas::ReferenceToScreen(Vec2 r) const {
  return r;
}
Vec2 Canvas::ScreenToReference(Vec2 s) const {
  return s;
}
bool Canvas::IsRoot() const {
  return true;
}
void Canvas::Visit(FieldVisitor& v) {
  v("referenceResolution", reference_);
  v("sortOrder", sortOrder_);
}
void Canvas::OnEnable() {
  RosterComponent<Canvas>::OnEnable();
}
void RectTransform::Stretch() {}
void RectTransform::Visit(FieldVisitor& v) {
  v("anchorMin", anchorMin_);
  v("anchorMax", anchorMax_);
  v("pivot", pivot_);
  v("position", position_);
  v("size", size_);
}
void CanvasGroup::Visit(FieldVisitor& v) {
  v("alpha", alpha_);
  v("blocksInput", blocksInput_);
  v("interactable", interactable_);
}
bool UiLayoutRect(const Object&, Vec2Int, UiRect&) {
  return false;
}
void BuildUiDrawList(DrawList& out, Vec2Int) {
  out.ui.clear();
}

}  // namespace engine
