// The state command: the game as one JSON object.
#include <algorithm>
#include <cmath>

#include "apps/driver/driver.h"
#include "apps/driver/driver_internal.h"
#include "core/audio/Zorvan_AudioManager.h"
#include "core/board/Zorvan_BoardFraming.h"
#include "core/controller/Zorvan_BoardKeys.h"
#include "core/controller/Zorvan_LevelManager.h"
#include "core/game/Zorvan_GameManager.h"
#include "core/prefs/PrefKeys.h"
#include "core/prefs/Zorvan_PlayerState.h"
#include "core/timer/TimeManager.h"
#include "platform/engine/engine.h"
#include "platform/prefs/pref_store.h"
#include "platform/ui/focus.h"
#include "platform/ui/strings.h"
#include "platform/ui/ui_query.h"
#include "platform/ui/widgets.h"
#include "ui/panels/Zorvan_ShowHidable.h"

namespace driver {
namespace {

const char* ShowStateName(Zorvan_ShowState s) {
  switch (s) {
    case Zorvan_ShowState::ShowAnimation:
      return "ShowAnimation";
    case Zorvan_ShowState::Show:
      return "Show";
    case Zorvan_ShowState::HideAnimation:
      return "HideAnimation";
    case Zorvan_ShowState::Hide:
      return "Hide";
  }
  return "?";
}

}  // namespace

// The time-is-up card when it is open, else nothing.
const engine::Object* OpenTimeUpCard() {
  const engine::Object* card =
      TimeManager::LevelFailPanel ? TimeManager::LevelFailPanel() : nullptr;
  return card != nullptr && card->ActiveInHierarchy() ? card : nullptr;
}

// The board's state as the player meets it: "TimeOver" while the time-is-up card stands over a
// board the controller still plays, else the controller's state.
const char* BoardStateName(const Zorvan_LevelManager& level) {
  const Zorvan_LevelManager::State s = level.CurrentState();
  if (s == Zorvan_LevelManager::State::Playing && OpenTimeUpCard() != nullptr) return "TimeOver";
  switch (s) {
    case Zorvan_LevelManager::State::None:
      return "None";
    case Zorvan_LevelManager::State::Playing:
      return "Playing";
    case Zorvan_LevelManager::State::Over:
      return "Over";
  }
  return "?";
}

std::string Driver::State() {
  Json j;
  j["scene"] = engine_->ActiveSceneName();
  j["frame"] = engine_->FrameCount();
  j["time"] = std::round(engine_->Time() * 1e6) / 1e6;

  Json panels = Json::array();
  for (const auto* p : engine_->FindObjectsOfType<Zorvan_ShowHidable>()) {
    panels.push_back(
        {{"name", p->GetObject()->Name()}, {"state", ShowStateName(p->CurrentShowState())}});
  }
  // The time-is-up card is a plain object, open while it is active.
  if (const engine::Object* card = OpenTimeUpCard())
    panels.push_back({{"name", card->Name()}, {"state", ShowStateName(Zorvan_ShowState::Show)}});
  j["panels"] = std::move(panels);

  Json texts = Json::array();
  for (const auto* t : engine::UiQuery::ActiveTexts()) {
    Json text = {{"object", t->GetObject()->Name()}, {"text", t->GetText()}};
    // What the player reads, where the language makes it differ from the English text.
    if (t->Shown() != t->GetText()) text["shown"] = t->Shown();
    texts.push_back(std::move(text));
  }
  j["texts"] = std::move(texts);

  Json buttons = Json::array();
  for (const auto& k : Clickables(*engine_)) {
    const engine::Text* label = k.Label();
    buttons.push_back({{"object", k.object->Name()},
                       {"label", label ? Json(label->GetText()) : Json()},
                       {"interactable", k.Interactable()}});
  }
  j["buttons"] = std::move(buttons);
  // The element in the keyboard's focus ring (by its object's name), or null.
  const engine::Object* focused = engine::FocusedObject();
  j["focus"] = focused != nullptr ? Json(focused->Name()) : Json();

  Json board;  // null without a board
  if (const Zorvan_LevelManager* level = Zorvan_LevelManager::Instance()) {
    Json holders = Json::array();
    Json selected;
    const auto& list = level->Holders();
    const auto& model = level->Model();
    for (size_t i = 0; i < model.Current().holders.size(); ++i) {
      holders.push_back(model.Current().holders[i]);
      if (i < list.size() && list[i] && list[i]->IsPending()) selected = i;
    }
    board = {{"mode", std::string(GameModeName(level->GameMode()))},
             {"level", level->Level().no},
             {"state", BoardStateName(*level)},
             {"selected", selected},
             {"undo", level->HaveUndo()},
             {"capacity", model.Current().capacity},
             {"holders", std::move(holders)}};
    // The player's help: moves against par, the stored best stars, the extra holder, the hint on
    // screen, and what the analysis has proved (null while undecided).
    // Where each holder is drawn: what it occupies, in window pixels from the top left.
    Json rects = Json::array();
    const engine::Camera* cam = engine::Camera::Main();
    const float screenHeight = static_cast<float>(engine_->GetBackend().ScreenSize().y);
    for (const auto& h : list) {
      if (!h || cam == nullptr) {
        rects.push_back(nullptr);
        continue;
      }
      const engine::Bounds b = Zorvan_BoardFraming::HolderBounds(*h);
      const engine::Vec2 lo = cam->WorldToScreenPoint(b.Min());
      const engine::Vec2 hi = cam->WorldToScreenPoint(b.Max());
      const auto px = [](float v) { return std::round(v * 10) / 10; };
      rects.push_back({px(lo.x), px(screenHeight - hi.y), px(hi.x - lo.x), px(hi.y - lo.y)});
    }
    board["rects"] = std::move(rects);
    board["moves"] = model.Moves().size();
    board["par"] = level->Par();
    if (const auto& outside = level->Outside()) {
      board["outside"] = {
          {"kind", outside->kind},
          {"key", outside->key},
          {"title", outside->titleValue.empty()
                        ? outside->title
                        : engine::Strings().English(engine::Phrase(
                              outside->title, {engine::PhraseArg::Literal(outside->titleValue)}))},
          {"best", Zorvan_PlayerState::BestMoves(*outside)}};
      board["stars"] = Zorvan_PlayerState::Stars(*outside);
    } else {
      board["stars"] = Zorvan_LevelManager::StoredStars(level->GameMode(), level->Level().no);
    }
    board["extraHolder"] = model.HasExtraHolder();
    // What the win earned, as the level-complete card shows it; null before the win.
    if (const auto& won = level->Won()) {
      board["won"] = {
          {"stars", won->stars}, {"moves", won->moves}, {"par", won->par}, {"coins", won->coins}};
    } else {
      board["won"] = nullptr;
    }
    Json hint;
    if (const auto& shown = level->ShownHint()) hint = {{"from", shown->from}, {"to", shown->to}};
    board["hint"] = std::move(hint);
    using Verdict = zorvan::solver::Analysis::Verdict;
    const auto& analysis = level->BoardAnalysis();
    const Verdict verdict = analysis.GetVerdict();
    board["solvable"] = verdict == Verdict::Unknown ? Json() : Json(verdict == Verdict::Solvable);
    const auto best = analysis.BestHint();
    board["movesLeft"] = best && best->shortest ? Json(best->movesLeft) : Json();
    const auto* keys = level->GetObject()->GetComponent<Zorvan_BoardKeys>();
    const int cursor = keys != nullptr ? keys->CursorHolder() : -1;
    board["cursor"] = cursor >= 0 ? Json(cursor) : Json();
  }
  j["board"] = std::move(board);

  // What the player sees of the timer: its text while it is on screen (null while it is hidden or
  // shows nothing, as before its first running frame), and whether it counts down.
  Json timer;  // null without a level timer
  if (const auto* t = engine_->FindObjectOfType<TimeManager>()) {
    const engine::Text* shown = t->TimeCounterText();
    const auto active = engine::UiQuery::ActiveTexts();
    if (std::find(active.begin(), active.end(), shown) == active.end()) shown = nullptr;
    timer = {{"shown", shown != nullptr},
             {"text", shown != nullptr ? Json(shown->GetText()) : Json()},
             {"running", !TimeManager::Timeover && TimeManager::IsTimerEnabled()},
             {"seconds", std::round(t->CurrentTime() * 1e4) / 1e4}};
  }
  j["timer"] = std::move(timer);
  j["Timeover"] = TimeManager::Timeover;
  j["coins"] = PrefKeys::Read(PrefKeys::COINS);
  j["settings"] = {{"timer", TimeManager::IsTimerEnabled()},
                   {"sound", Zorvan_AudioManager::IsSoundEnable()},
                   {"look", PrefKeys::Read(PrefKeys::BALL_LOOK)},
                   {"language", engine::Strings().Language()}};

  j["ads"] = AdsState();
  j["editor"] = EditorState();

  Json prefs = Json::object();
  for (const auto& e : engine::Prefs().Entries()) {
    prefs[e.key] = e.isText ? Json(e.textValue) : Json(e.intValue);
  }
  j["prefs"] = std::move(prefs);
  // Texts that are not valid UTF-8 (a stored preference, say) are shown with replacement marks.
  return "ok " + j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace driver
