#pragma once
// Components a screen designer puts on a panel so that ads follow the panel's visibility
// without screen code. Both look the ad service up at each call and skip the call without one.
#include "ads/api/AdTypes.h"
#include "platform/engine/component.h"

// Shows the left small banner at `pos` whenever its object becomes active.
class ShowBannerZV : public engine::Component {
 public:
  BannerPosition pos = BannerPosition::Top;
  bool Hidemedium = true;  // also hide the medium rectangle banner

  void Visit(engine::FieldVisitor& v) override;

 protected:
  void OnEnable() override { Smallbanner(); }

 private:
  void Smallbanner();
};

// Clears the small banners and shows an interstitial when its object becomes active (each as
// set), and asks for the next interstitial when it becomes inactive.
class MediumBannerZV : public engine::Component {
 public:
  bool hidesmallbanner = false;
  bool ShowIAD = false;

  void Visit(engine::FieldVisitor& v) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};
