/*
 * Keeps scene objects in a tree of plain pointers and works out world values on demand by walking
 * up the parents, with nothing cached. Changes of the active state are reported to the engine,
 * which also attaches components. An object holds one handle from construction to destruction.
 */
#include "platform/engine/object.h"

#include <algorithm>

#include "platform/engine/component.h"
#include "platform/engine/engine.h"

namespace engine {

Object::Object(Engine& engine, std::string name) : engine_(engine), name_(std::move(name)) {
  handle_ = HandleTable::Get().Add(this);
}

Object::~Object() {
  // The handle must go back to the table that issued it. If another table is current on this
  // thread, the ids differ and Remove does nothing.
  HandleTable::Get().Remove(handle_);
}

bool Object::ActiveInHierarchy() const {
  for (const Object* o = this; o != nullptr; o = o->parent_) {
    if (!o->active_ || o->destroyed_ || o->staged_) return false;
  }
  return true;
}

void Object::SetActive(bool active) {
  if (active_ == active || destroyed_) return;
  active_ = active;
  // A staged object only records the flag, since ActiveInHierarchy stays false while it or a
  // parent is staged.
  if (!staged_) engine_.OnActiveChanged(this);
}

void Object::KeepAcrossScenes() {
  Object* root = this;
  while (root->parent_ != nullptr) root = root->parent_;
  root->keep_ = true;
}

bool Object::SurvivesSceneChange() const {
  const Object* root = this;
  while (root->parent_ != nullptr) root = root->parent_;
  return root->keep_;
}

Mat4 Object::LocalToWorld() const {
  Mat4 m = Mat4::TRS(localPosition_, localRotation_, localScale_);
  for (const Object* p = parent_; p != nullptr; p = p->parent_) {
    // Each parent goes on the left, so a point passes through the object's own transform first and
    // the root's last.
    m = Mat4::TRS(p->localPosition_, p->localRotation_, p->localScale_) * m;
  }
  return m;
}

Vec3 Object::Position() const {
  return parent_ == nullptr ? localPosition_ : parent_->TransformPoint(localPosition_);
}

void Object::SetPosition(Vec3 world) {
  localPosition_ = parent_ == nullptr ? world : parent_->InverseTransformPoint(world);
}

Quat Object::Rotation() const {
  Quat r = localRotation_;
  for (const Object* p = parent_; p != nullptr; p = p->parent_) r = p->localRotation_ * r;
  return r;
}

void Object::SetRotation(Quat world) {
  // World rotation is parent * local, so the parent's inverse on the left leaves the local part.
  localRotation_ = parent_ == nullptr ? world : parent_->Rotation().Inverse() * world;
}

Vec3 Object::LossyScale() const {
  Vec3 s = localScale_;
  for (const Object* p = parent_; p != nullptr; p = p->parent_) s = Scale(s, p->localScale_);
  return s;
}

void Object::SetParent(Object* parent, bool keepWorld) {
  if (parent == parent_ || parent == this) return;
  for (const Object* p = parent; p != nullptr; p = p->parent_) {
    if (p == this) return;  // would make a cycle
  }
  // World values and the active state are read before parent_ changes, because they are computed
  // through the current parents.
  const Vec3 worldPos = Position();
  const Quat worldRot = Rotation();
  const Vec3 worldScale = LossyScale();
  const bool wasActive = ActiveInHierarchy();
  if (parent_ != nullptr) {
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  parent_ = parent;
  if (parent_ != nullptr) parent_->children_.push_back(this);
  if (keepWorld) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    const Vec3 ps = parent_ == nullptr ? Vec3::One() : parent_->LossyScale();
    // A world scale of 6 under a parent scale of 2 gives a local 3. An axis where the parent's
    // scale is 0 gets 0 instead of a division by zero.
    localScale_ = {ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                   ps.z != 0 ? worldScale.z / ps.z : 0};
  }
  // Moving between two active parents, or two inactive ones, leaves the effective state alone, so
  // the engine is not called.
  if (!staged_ && !destroyed_ && wasActive != ActiveInHierarchy()) engine_.OnActiveChanged(this);
}

Component* Object::AddComponent(std::unique_ptr<Component> c) {
  Component* out = nullptr;
  engine_.Attach(this, std::move(c), out);
  return out;
}

// Looks at direct children only and returns the first match in child order; destroyed ones still
// in the list are skipped.
Object* Object::FindChild(std::string_view name) const {
  for (Object* c : children_) {
    if (!c->destroyed_ && c->name_ == name) return c;
  }
  return nullptr;
}

}  // namespace engine
