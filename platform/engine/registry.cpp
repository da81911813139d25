/*
 * Holds the lookups between scene names and component types: a name leads to a factory that makes
 * a fresh component, a C++ type leads back to its name. An unknown name gives null, an
 * unregistered type its typeid name.
 */
#include "platform/engine/registry.h"

#include <typeinfo>

#include "platform/base/services.h"
#include "platform/engine/component.h"

namespace engine {

ComponentRegistry& ComponentRegistry::Get() {
  return CurrentServices().Get<ComponentRegistry>();
}

void ComponentRegistry::Add(std::string name, std::type_index type,
                            std::function<std::unique_ptr<Component>()> make) {
  // Copied before the move below, which would leave the name unspecified.
  names_[type] = name;
  factories_[std::move(name)] = std::move(make);
}

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view name) const {
  auto it = factories_.find(std::string(name));
  return it == factories_.end() ? nullptr : it->second();
}

std::string_view ComponentRegistry::NameOf(const Component& c) const {
  auto it = names_.find(typeid(c));
  return it == names_.end() ? std::string_view(typeid(c).name()) : std::string_view(it->second);
}

}  // namespace engine
