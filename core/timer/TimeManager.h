#pragma once
// The level timer: counts the time allowed for the level down every frame while it is not
// halted and the board is not won, shows the time left as "mm:ss", and when less than a second
// is left halts itself and switches the level-failed panel on. The more-time button buys 15
// seconds with a rewarded video; the panel stays until the reward comes, so a video closed
// early leaves the player where they were.
//
// In the last seconds (the scene's `_warningSeconds`) the digits take the warning colour and each
// new second ticks; the time-out has a sound of its own. Both sounds follow the sound switch.
//
// The halt flag Timeover is one per thread (each thread runs its own game) and true at start. Its
// writers: the win, the pop-up dialog (while active), the game-scene screen manager when the scene
// opens (except the very first time), running out of time, the more-time reward and
// InitializeLevelTimeCounter.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/ui/widgets.h"
#include "platform/world/audio_clip.h"
#include "platform/world/text_asset.h"

class TimeManager : public engine::Component {
 public:
  static inline thread_local bool Timeover = true;
  // The timer switch (stored, on by default). Off, the time left is not shown and does not run
  // down, so the level-failed panel never comes.
  static bool IsTimerEnabled();
  static void IsTimerEnabled(bool on);
  // Raised with the new state when the switch changes.
  static inline thread_local engine::Event<bool> TimerSwitchChanged;
  // The game scene's level-failed panel (installed by the screens; nothing without them).
  static inline std::function<engine::Object*()> LevelFailPanel;

  void Visit(engine::FieldVisitor& v) override;

  // The more-time button: with a rewarded video ready it is shown, and `Panel` goes off when its
  // reward comes (a video closed early leaves it up); otherwise a video is asked for.
  void GetMoreTime(engine::Object* Panel);
  // Clears the halt flag.
  void InitializeLevelTimeCounter();
  void UpdateTimeCounterUI();

  float CurrentTime() const { return currentTime; }
  // The text element that shows the time left (nothing when the scene sets none).
  const engine::Text* TimeCounterText() const { return timeCounterText.get(); }
  // "{0:00}:{1:00}": 75.4 seconds give "01:15".
  static std::string FormatTimeLeft(float seconds);
  // Whether the digits show the warning colour (the last seconds of the countdown).
  bool Warning() const { return _warning; }

 protected:
  void OnStart() override;
  void OnUpdate() override { UpdateTimeCounterUI(); }
  void OnLateUpdate() override { AskNextSecond(); }
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Addtime();
  // While the time runs down, a frame is wanted when the shown second next changes.
  void AskNextSecond() const;
  void OnTimerSwitchChanged(bool on);
  // Fills LevelTime from the mode's list of the allowed-times file.
  void ReadLevelTimes();
  // The warning colour and the ticks, for the whole second `shown` now on screen.
  void WarnAt(int shown);
  void SetWarning(bool on);

  engine::Ref<engine::Text> timeCounterText;
  float currentTime = 0;
  // Seconds allowed, indexed by the level number (entry 0 unused).
  std::vector<float> LevelTime;
  // The allowed-times file: one list per mode name; used when the scene sets no LevelTime.
  std::shared_ptr<const engine::TextAsset> _levelTimeAsset;
  bool loadvideo = false;
  engine::Ref<engine::Object> _timerIcon;  // shown and hidden with the text; may be absent
  bool _timerOn = true;
  // The last seconds: how many, the digits' colour then, a tick as each begins, the time-out.
  int32_t _warningSeconds = 10;
  // Seconds allowed for a board from outside the catalogue (set in the scene).
  int32_t _outsideBoardTime = 300;
  engine::Color _warningColor{1.0f, 0.42f, 0.29f, 1};
  std::shared_ptr<const engine::AudioClip> _tickClip;
  std::shared_ptr<const engine::AudioClip> _timeUpClip;
  float _tickVolume = 0.5f;
  float _timeUpVolume = 0.5f;
  engine::Color _normalColor;  // the text's own, taken when the timer starts
  bool _warning = false;
  int _tickedSecond = 0;  // the last second that ticked (0: none this run of the clock)
};
