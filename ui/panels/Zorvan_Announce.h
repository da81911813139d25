#pragma once
// Says a panel to assistive technology (platform/base/announcer.h) each time its object opens:
// the texts set in the scene ("texts"), or else every active text below the object that is no
// button's or tile's label (its title and message), in the order they stand. It speaks at the
// end of the first frame the object is active and, for a panel (Zorvan_ShowHidable), is no
// longer coming in: texts set while it opens, or when its show completes, are the ones said.
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/ui/widgets.h"

class Zorvan_Announce : public engine::Component {
 public:
  void Visit(engine::FieldVisitor& v) override;
  // What it says now, as one text ("" when nothing).
  std::string Announcement() const;

 protected:
  void OnEnable() override;
  void OnLateUpdate() override;

 private:
  std::vector<engine::Ref<engine::Text>> texts;
  bool _pending = false;
};
