#pragma once
// One holder (tube): an ordered stack of balls, bottom first, its selection and its sounds.
#include <memory>
#include <vector>

#include "core/board/Zorvan_Ball.h"
#include "platform/engine/component.h"
#include "platform/world/audio_clip.h"
#include "tasks/Zorvan_IInitializable.h"

class Zorvan_Holder : public engine::Component, public IInitializable<std::vector<Zorvan_Ball*>> {
 public:
  void Visit(engine::FieldVisitor& v) override;

  bool IsFull() const { return static_cast<int>(_balls.size()) >= _maxBalls; }
  Zorvan_Ball* TopBall() const { return _balls.empty() ? nullptr : _balls.back().get(); }
  const std::vector<engine::Ref<Zorvan_Ball>>& Balls() const { return _balls; }
  int MaxBalls() const { return _maxBalls; }
  // The group ids of the balls, bottom first.
  std::vector<int> Groups() const;

  bool IsPending() const { return _isPending; }
  // Selects (the top ball rises to the hover point) or deselects (a lifted ball sinks back).
  void IsPending(bool v);
  Zorvan_Ball* PendingBall() const { return PendingBall_.get(); }
  // Where a selected holder's top ball hovers (world point).
  engine::Vec2 PendingPoint() const;
  // The world point of slot `index`; slot 0 is the bottom.
  engine::Vec2 GetBallPosition(int index) const;

  // Takes the top ball off; the holder must hold one.
  Zorvan_Ball* RemoveTopBall();
  // Puts a ball on top and sends it over the hover point into its slot.
  void Move(Zorvan_Ball* ball);
  // Puts a ball on top in its slot at once: no flight, no sound (a board brought back).
  void Place(Zorvan_Ball* ball);

  // The hint's mark over this holder and its ring round it: the place a hinted move goes to.
  void SetHintMark(bool shown);
  bool HintMarkShown() const;
  // The hint's ring round the holder a hinted move comes from.
  void SetHintSource(bool shown);
  bool HintSourceShown() const;

  // The starting balls, bottom first, placed in their slots at once. Ignored after the first call.
  void Init(std::vector<Zorvan_Ball*> balls) override;
  bool Initialized() const override { return Initialized_; }

  // The balls become children of the holder and move with it (the argument is ignored).
  void Ballstatus(bool _val);

  // The holder's completion has been celebrated; once true it stays true.
  bool FullwithsameId = false;
  // The fly-away at the end of a won level: glide towards Finaltargetpos each frame (there at
  // once while less motion is asked for).
  bool FinalEffect = false;
  engine::Vec3 Finaltargetpos;

  void PlayClipIfCan(const std::shared_ptr<const engine::AudioClip>& clip, float volume) const;
  const std::shared_ptr<const engine::AudioClip>& HolderCompleteSound() const {
    return Holdercompletesound;
  }
  const std::shared_ptr<const engine::AudioClip>& WhooshSound() const { return whoosh; }

 protected:
  void OnUpdate() override;

 private:
  engine::Ref<engine::Object> Ballpos;
  engine::Ref<engine::Object> _hintMark;    // may be absent
  engine::Ref<engine::Object> _hintTarget;  // may be absent
  engine::Ref<engine::Object> _hintSource;  // may be absent
  int32_t _maxBalls = 4;
  float _ballRadius = 0.3f;
  std::shared_ptr<const engine::AudioClip> _popClip;
  std::shared_ptr<const engine::AudioClip> _putClip;
  std::shared_ptr<const engine::AudioClip> Holdercompletesound;
  std::shared_ptr<const engine::AudioClip> whoosh;
  std::vector<engine::Ref<Zorvan_Ball>> _balls;
  bool _isPending = false;
  bool Initialized_ = false;
  engine::Ref<Zorvan_Ball> PendingBall_;
};
