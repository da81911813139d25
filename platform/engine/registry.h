#pragma once
// Component types by name: each type registers a factory once, so scene descriptions can
// create it and set its fields (through its Visit).
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>

// A component type registered under its own name, written once in a layer's list. For a type
// in a namespace, _IN leaves the namespace out of the name and _SCOPED puts it in:
//   ZV_COMPONENT(r, Zorvan_Ball)                      "Zorvan_Ball"
//   ZV_COMPONENT_IN(r, MyGame, Zorvan_GameManager)    "Zorvan_GameManager"
//   ZV_COMPONENT_SCOPED(r, Game, Zorvan_UIManager)    "Game.Zorvan_UIManager"
#define ZV_COMPONENT(registry, Type) (registry).Register<Type>(#Type)
#define ZV_COMPONENT_IN(registry, Space, Type) (registry).Register<Space::Type>(#Type)
#define ZV_COMPONENT_SCOPED(registry, Space, Type) \
  (registry).Register<Space::Type>(#Space "." #Type)

namespace engine {

class Component;

class ComponentRegistry {
 public:
  // The registry of the current game run (each engine has its own, see services.h).
  static ComponentRegistry& Get();

  template <class T>
  void Register(const std::string& name) {
    Add(name, typeid(T), [] { return std::unique_ptr<Component>(new T()); });
  }
  bool Has(std::string_view name) const { return factories_.count(std::string(name)) > 0; }
  // Nothing when the name is unknown.
  std::unique_ptr<Component> Create(std::string_view name) const;
  std::string_view NameOf(const Component& c) const;
  template <class T>
  std::string_view NameOf() const {
    auto it = names_.find(typeid(T));
    return it == names_.end() ? std::string_view(typeid(T).name()) : std::string_view(it->second);
  }

 private:
  void Add(std::string name, std::type_index type,
           std::function<std::unique_ptr<Component>()> make);
  std::unordered_map<std::string, std::function<std::unique_ptr<Component>()>> factories_;
  std::unordered_map<std::type_index, std::string> names_;
};

}  // namespace engine
