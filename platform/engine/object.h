#pragma once
// Scene objects: a name, an own active flag, a layer, a transform and owned components.
#include <memory>
#include <string>
#include <vector>

#include "platform/base/math.h"
#include "platform/engine/handle.h"

namespace engine {

class Component;
class Engine;

class Object final : public Entity {
 public:
  ~Object() override;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  Handle handle() const { return handle_; }
  Ref<Object> GetRef() const { return Ref<Object>::FromHandle(handle_); }
  bool IsDestroyed() const { return destroyed_; }

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  int Layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }

  // The own flag, and the flag through the parents. Changing it runs the enable and disable
  // hooks of every affected component during the call; deactivation stops their routines.
  bool ActiveSelf() const { return active_; }
  bool ActiveInHierarchy() const;
  void SetActive(bool active);

  // Survives scene changes (with its children). Applies to the root of the object's tree.
  void KeepAcrossScenes();
  bool SurvivesSceneChange() const;

  // --- transform (world units, degrees) ---
  Vec3 LocalPosition() const { return localPosition_; }
  void SetLocalPosition(Vec3 p) { localPosition_ = p; }
  Quat LocalRotation() const { return localRotation_; }
  void SetLocalRotation(Quat r) { localRotation_ = r; }
  Vec3 LocalScale() const { return localScale_; }
  void SetLocalScale(Vec3 s) { localScale_ = s; }
  Mat4 LocalToWorld() const;
  Mat4 WorldToLocal() const { return LocalToWorld().InverseAffine(); }
  Vec3 Position() const;
  void SetPosition(Vec3 world);
  Quat Rotation() const;
  void SetRotation(Quat world);
  Vec3 LossyScale() const;
  Vec3 TransformPoint(Vec3 local) const { return LocalToWorld().MultiplyPoint(local); }
  Vec3 InverseTransformPoint(Vec3 world) const { return WorldToLocal().MultiplyPoint(world); }

  Object* Parent() const { return parent_; }
  const std::vector<Object*>& Children() const { return children_; }
  // Re-parents; by default the world position, rotation and scale stay as they were.
  void SetParent(Object* parent, bool keepWorld = true);

  // --- components ---
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    return static_cast<T*>(AddComponent(std::make_unique<T>(std::forward<Args>(args)...)));
  }
  Component* AddComponent(std::unique_ptr<Component> c);
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

  // The first live component of type T (derived types included) on this object.
  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  // This object first, then its children depth-first; inactive ones only when asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;

  Object* FindChild(std::string_view name) const;

 private:
  friend class Engine;
  Object(Engine& engine, std::string name);

  Engine& engine_;
  Handle handle_;
  std::string name_;
  int layer_ = 0;
  bool active_ = true;
  bool destroyed_ = false;
  bool keep_ = false;
  bool staged_ = false;  // built by a scene or template load that has not been committed yet
  Vec3 localPosition_;
  Quat localRotation_;
  Vec3 localScale_ = Vec3::One();
  Object* parent_ = nullptr;
  std::vector<Object*> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine
