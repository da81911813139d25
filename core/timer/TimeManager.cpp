#include "core/timer/TimeManager.h"

#include <cmath>

#include <fmt/format.h>

#include "ads/api/AdService.h"
#include "core/board/BoardSound.h"
#include "core/controller/Zorvan_LevelManager.h"
#include "core/help/PaidAction.h"
#include "core/prefs/PrefKeys.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/fields.h"

namespace {

// Seconds allowed when the table has no entry for a level.
constexpr float FALLBACK_LEVEL_TIME = 60;

struct LevelTimes {
  std::vector<float> Easy, Normal, Hard;
  template <class V>
  void Visit(V& v) {
    v("Easy", Easy);
    v("Normal", Normal);
    v("Hard", Hard);
  }
  const std::vector<float>& Of(GameMode m) const {
    return m == GameMode::Hard ? Hard : m == GameMode::Normal ? Normal : Easy;
  }
};

}  // namespace

void TimeManager::Visit(engine::FieldVisitor& v) {
  v("timeCounterText", timeCounterText);
  v("LevelTime", LevelTime);
  v("_levelTimeAsset", _levelTimeAsset);
  v("_timerIcon", _timerIcon);
  v("_warningSeconds", engine::InRange(_warningSeconds, 0, 3600));
  v("_outsideBoardTime", engine::InRange(_outsideBoardTime, 1, 86400));
  v("_warningColor", _warningColor);
  v("_tickClip", _tickClip);
  v("_timeUpClip", _timeUpClip);
  v("_tickVolume", _tickVolume);
  v("_timeUpVolume", _timeUpVolume);
}

bool TimeManager::IsTimerEnabled() {
  return PrefKeys::ReadFlag(PrefKeys::TIMER_ENABLED);
}

void TimeManager::IsTimerEnabled(bool on) {
  if (on == IsTimerEnabled()) return;
  PrefKeys::WriteFlag(PrefKeys::TIMER_ENABLED, on);
  TimerSwitchChanged.Raise(on);
}

void TimeManager::OnEnable() {
  TimerSwitchChanged.Add(this, &TimeManager::OnTimerSwitchChanged);
}

void TimeManager::OnDisable() {
  TimerSwitchChanged.Remove(this, &TimeManager::OnTimerSwitchChanged);
}

void TimeManager::OnTimerSwitchChanged(bool on) {
  _timerOn = on;
  if (timeCounterText) timeCounterText->GetObject()->SetActive(on);
  if (_timerIcon) _timerIcon->SetActive(on);
}

void TimeManager::ReadLevelTimes() {
  if (!LevelTime.empty() || !_levelTimeAsset) return;
  const auto* level = Zorvan_LevelManager::Instance();
  const GameMode mode = level != nullptr ? level->GameMode() : GameMode::Easy;
  try {
    LevelTime = engine::ReadJsonRecord<LevelTimes>(_levelTimeAsset->Text(), _levelTimeAsset->Path())
                    .Of(mode);
  } catch (const engine::DataError& e) {
    engine::LogError(std::string("cannot read the allowed level times: ") + e.what());
  }
}

void TimeManager::OnStart() {
  ReadLevelTimes();
  const auto* level = Zorvan_LevelManager::Instance();
  const int no = level != nullptr ? level->Level().no : 0;
  if (level != nullptr && level->Outside()) {
    currentTime = static_cast<float>(_outsideBoardTime);
  } else if (no >= 0 && static_cast<size_t>(no) < LevelTime.size()) {
    currentTime = LevelTime[static_cast<size_t>(no)];
  } else {
    const std::string file = _levelTimeAsset ? _levelTimeAsset->Path() : "the scene's LevelTime";
    engine::LogError(fmt::format("{}: no allowed time for level {}; {} s are given", file, no,
                                 FALLBACK_LEVEL_TIME));
    currentTime = FALLBACK_LEVEL_TIME;
  }
  loadvideo = false;
  if (timeCounterText) _normalColor = timeCounterText->GetColor();
  if (!IsTimerEnabled()) OnTimerSwitchChanged(false);
}

std::string TimeManager::FormatTimeLeft(float seconds) {
  const int m = static_cast<int>(std::floor(seconds / 60));
  const int s = static_cast<int>(std::floor(std::fmod(seconds, 60.0f)));
  return fmt::format("{:02}:{:02}", m, s);
}

void TimeManager::UpdateTimeCounterUI() {
  if (Timeover || !_timerOn) return;
  // A won board's timer is done, whoever clears the halt flag afterwards (a dialog closing).
  const auto* level = Zorvan_LevelManager::Instance();
  if (level != nullptr && level->CurrentState() == Zorvan_LevelManager::State::Over) return;
  currentTime -= engine::Engine::Get().DeltaTime();
  if (timeCounterText) timeCounterText->SetText(FormatTimeLeft(currentTime));
  WarnAt(static_cast<int>(std::floor(currentTime)));
  if (std::floor(currentTime) <= 0) {
    Timeover = true;
    board::PlayClipIfCan(_timeUpClip, _timeUpVolume);
    if (LevelFailPanel) {
      if (engine::Object* panel = LevelFailPanel()) panel->SetActive(true);
    }
  }
  if (std::floor(currentTime) > 6) return;
  if (!loadvideo) {
    loadvideo = true;
    if (!AdService::Ask(false, [](MediationHandlerZV& ad) { return ad.IsRewardedAdReady(); }))
      AdService::Call([](MediationHandlerZV& ad) { ad.LoadRewardedVideo(); });
  }
}

void TimeManager::WarnAt(int shown) {
  SetWarning(shown <= _warningSeconds);
  // The level fails as the last second begins, so "00:10" to "00:01" are the last ten seconds
  // of play: each ticks once as it comes, and "00:00" has the time-out's sound in place of one.
  // A frame that skips seconds ticks once.
  if (shown < 1 || shown > _warningSeconds) return;
  if (_tickedSecond != 0 && shown >= _tickedSecond) return;
  _tickedSecond = shown;
  board::PlayClipIfCan(_tickClip, _tickVolume);
}

void TimeManager::SetWarning(bool on) {
  if (on == _warning) return;
  _warning = on;
  if (timeCounterText) timeCounterText->SetColor(on ? _warningColor : _normalColor);
}

void TimeManager::AskNextSecond() const {
  // Asked after the frame's work, so a halt lifted anywhere in the frame counts.
  if (Timeover || !_timerOn) return;
  const auto* level = Zorvan_LevelManager::Instance();
  if (level != nullptr && level->CurrentState() == Zorvan_LevelManager::State::Over) return;
  // The shown second changes (and at the last one the level fails) when the time left falls
  // below its whole second: a frame is wanted just past that.
  constexpr double kPast = 1e-3;
  const double untilNextSecond = currentTime - std::floor(currentTime);
  auto& eng = engine::Engine::Get();
  eng.WakeAt(eng.Time() + untilNextSecond + kPast);
}

void TimeManager::GetMoreTime(engine::Object* Panel) {
  // The panel goes with the reward, not with the show: a video closed early, or one that fails
  // to show, leaves the player at the panel rather than at a board whose time is up.
  engine::Ref<TimeManager> self = this;
  engine::Ref<engine::Object> panel = Panel;
  PaidActions::Offer({.grant = [self, panel] {
    if (!self) return false;
    if (engine::Object* p = panel.get()) p->SetActive(false);
    self->Addtime();
    return true;
  }});
}

void TimeManager::Addtime() {
  currentTime = 15;
  Timeover = false;
  // The clock starts afresh: white digits, and the last seconds tick again when they come.
  _tickedSecond = 0;
  SetWarning(std::floor(currentTime) <= _warningSeconds);
}

void TimeManager::InitializeLevelTimeCounter() {
  Timeover = false;
}
