/*
 * Lets the player compose a board of tubes and balls and tells whether it can be won. The board is
 * kept with the engine's services, not in the panel, which holds only the views, the running check
 * and the texts. An edit changes the model, reports the outcome through Refused, lets Recheck
 * start a new check if the board's revision moved, and ends in Refresh. The check advances a step
 * per update, and its verdict opens or closes the play and share buttons. Tubes and palette
 * choices just raise events for the panel to act on.
 */
#include "ui/editor/Zorvan_EditorPanel.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>

#include "core/board/BoardSound.h"
#include "core/game/OutsideBoards.h"
#include "core/levels/Zorvan_ResourceManager.h"
#include "core/solver/board_code.h"
#include "core/solver/board_model.h"
#include "platform/base/announcer.h"
#include "platform/base/log.h"
#include "platform/base/services.h"
#include "platform/engine/engine.h"
#include "platform/engine/fields.h"
#include "platform/ui/canvas.h"
#include "platform/ui/strings.h"
#include "ui/panels/ShareCode.h"
#include "ui/panels/Zorvan_ClickAction.h"
#include "ui/start/Zorvan_SharedUI.h"

using zorvan::solver::BoardCheck;
using zorvan::solver::BoardEditor;
using zorvan::solver::ComposerLimits;
using zorvan::solver::EditResult;
using zorvan::solver::Flaw;
using zorvan::solver::Verdict;

namespace {

// The composition belongs to the game that runs it: one per engine, gone with it.
struct KeptComposition {
  // Empty until Model() first needs it, because the limits come from the panel's sprites and the
  // level catalogue.
  std::optional<BoardEditor> editor;
};

std::optional<BoardEditor>& Kept() {
  return engine::CurrentServices().Get<KeptComposition>().editor;
}

void SetActive(engine::Button* b, bool on) {
  if (b != nullptr) b->SetInteractable(on);
}

}  // namespace

// --- a tube ---

void Zorvan_EditorHolder::Visit(engine::FieldVisitor& v) {
  v("_balls", _balls);
}

// Fills slot k, or hides its object when the sprite is null. A slot that is out of range or
// unassigned is skipped.
void Zorvan_EditorHolder::ShowBall(size_t k, std::shared_ptr<const engine::Sprite> sprite) {
  if (k >= _balls.size() || !_balls[k]) return;
  engine::Image* ball = _balls[k].get();
  ball->GetObject()->SetActive(sprite != nullptr);
  // Refresh goes through all slots after each edit, so a picture that is already in place is not
  // set again.
  if (ball->GetSprite() != sprite) ball->SetSprite(std::move(sprite));
}

void Zorvan_EditorHolder::OnPointerClick() {
  if (Clicked.HasSubscribers()) Clicked.Raise(this);
}

// --- a palette choice ---

void Zorvan_EditorSwatch::Visit(engine::FieldVisitor& v) {
  v("_picture", _picture);
  v("_chosenMark", _chosenMark);
}

void Zorvan_EditorSwatch::Choice(int c, std::shared_ptr<const engine::Sprite> sprite) {
  _choice = c;
  if (_picture) _picture->SetSprite(std::move(sprite));
}

void Zorvan_EditorSwatch::Chosen(bool on) {
  if (_chosenMark && _chosenMark->ActiveSelf() != on) _chosenMark->SetActive(on);
}

void Zorvan_EditorSwatch::OnPointerClick() {
  if (Clicked.HasSubscribers()) Clicked.Raise(this);
}

// --- the panel ---

void Zorvan_EditorPanel::Visit(engine::FieldVisitor& v) {
  Zorvan_ShowHidable::Visit(v);
  v("_holderTemplate", _holderTemplate);
  v("_swatchTemplate", _swatchTemplate);
  v("_holdersArea", _holdersArea);
  v("_paletteArea", _paletteArea);
  v("_verdictTxt", _verdictTxt);
  v("_noticeTxt", _noticeTxt);
  v("_playBtn", _playBtn);
  v("_shareBtn", _shareBtn);
  v("_addBtn", _addBtn);
  v("_removeBtn", _removeBtn);
  v("_clickSound", _clickSound);
  v("_refuseSound", _refuseSound);
  v("_ballSprites", _ballSprites);
  v("_takeOffSprite", _takeOffSprite);
  v("_colourNames", _colourNames);
  // The lower bound matters: BuildViews divides by this number.
  v("_columns", engine::InRange(_columns, 1, 14));
  v("_holderSize", _holderSize);
  v("_swatchSize", _swatchSize);
  v("_spacing", _spacing);
  v("_noHoldersText", _noHoldersText);
  v("_tooManyHoldersText", _tooManyHoldersText);
  v("_holderOverfullText", _holderOverfullText);
  v("_unknownColourText", _unknownColourText);
  v("_noBallsText", _noBallsText);
  v("_colourShortText", _colourShortText);
  v("_colourOverText", _colourOverText);
  v("_alreadySortedText", _alreadySortedText);
  v("_checkingText", _checkingText);
  v("_winnableText", _winnableText);
  v("_unprovenText", _unprovenText);
  v("_unwinnableText", _unwinnableText);
  v("_stuckText", _stuckText);
  v("_undecidedText", _undecidedText);
  v("_holderFullText", _holderFullText);
  v("_holderEmptyText", _holderEmptyText);
  v("_mostHoldersText", _mostHoldersText);
  v("_fewestHoldersText", _fewestHoldersText);
  v("_noEmptyHolderText", _noEmptyHolderText);
  v("_playTitle", _playTitle);
  v("_notOpenedText", _notOpenedText);
  v("_shareTitle", _shareTitle);
  v("_shareText", _shareText);
}

// Drops the kept board; the next call of Model() makes a new one and reads the limits afresh.
void Zorvan_EditorPanel::ForgetComposition() {
  Kept().reset();
}

// Returns the kept board, making it on first use. The limits are fixed at that moment, so a
// catalogue or sprite list that changes later has no effect on a board already kept.
BoardEditor& Zorvan_EditorPanel::Model() {
  std::optional<BoardEditor>& kept = Kept();
  if (!kept) {
    ComposerLimits limits;
    // Without a catalogue the tube count and capacity stay at the defaults of ComposerLimits.
    if (const auto* catalogue = Zorvan_ResourceManager::Instance()) {
      limits.maxHolders = catalogue->Limits().maxHolders;
      limits.capacity = catalogue->Limits().holderCapacity;
    }
    // One colour for each ball sprite, up to MAX_GROUP_ID + 1 because colour ids start at 0. With
    // 5 sprites the ids are 0 to 4, provided the cap allows them.
    limits.colours = static_cast<int>(std::min<size_t>(_ballSprites.size(), MAX_GROUP_ID + 1));
    kept.emplace(limits, 4);
  }
  return *kept;
}

const BoardEditor& Zorvan_EditorPanel::Editor() const {
  // Even a read may have to create the board first, hence the cast; the board itself lies outside
  // the panel.
  return const_cast<Zorvan_EditorPanel*>(this)->Model();
}

const Verdict& Zorvan_EditorPanel::CurrentVerdict() const {
  // Static because a reference is returned: the empty verdict has to outlive the call.
  static const Verdict none;
  return _check ? _check->Result() : none;
}

bool Zorvan_EditorPanel::Decided() const {
  // The revision is compared too, so a finished check of an earlier board does not count as a
  // decision on this one.
  return _check && _check->Done() && _checkedRevision == Editor().Revision();
}

bool Zorvan_EditorPanel::Playable() const {
  // A board can be Winnable while the check still looks for a shorter solution, so callers that
  // open or share it also ask for Done().
  return _check && CurrentVerdict().kind == Verdict::Kind::Winnable;
}

void Zorvan_EditorPanel::OnEnable() {
  Zorvan_ShowHidable::OnEnable();
  // The order counts: the views must exist before Refresh fills them, and Recheck must come first
  // for the verdict shown to be that of the present board.
  BuildViews();
  Recheck();
  Refresh();
}

void Zorvan_EditorPanel::OnUpdate() {
  if (!_check || _check->Done()) return;
  // One step per update spreads a long search over many frames instead of holding up one.
  _check->Step();
  ShowVerdict();
  // The check advances only in this method, so the engine is kept going until it is done.
  if (!_check->Done()) engine::Engine::Get().KeepAwake();
}

// Makes the views that are still lacking and places the tubes. The palette is built once; tube
// views are added as needed and never destroyed, only hidden, so a tube added again reuses its old
// view.
void Zorvan_EditorPanel::BuildViews() {
  const BoardEditor& e = Model();
  auto place = [](engine::Object* o, engine::Vec2 at, engine::Vec2 size) {
    if (auto* rt = o->GetComponent<engine::RectTransform>()) {
      // Anchor and pivot share the middle of the top edge, so x is measured from the centre of the
      // area and y from its top.
      rt->SetAnchors({0.5f, 0}, {0.5f, 0});
      rt->SetPivot({0.5f, 0});
      rt->SetPosition(at);
      rt->SetSize(size);
    }
  };
  // As few rows as `_columns` allows, filled evenly (eight tubes are two rows of four), each
  // centred, from the top of the area.
  auto layout = [&](size_t count, size_t i, engine::Vec2 size) {
    const size_t most = static_cast<size_t>(_columns);
    // Both divisions round up. Nine tubes with at most 7 columns need (9 + 6) / 7 = 2 rows, and (9
    // + 1) / 2 = 5 columns. The count must be at least 1, or the second division would be by zero;
    // both uses pass an index below the count, which ensures it.
    const size_t rowCount = (count + most - 1) / most;
    const size_t columns = (count + rowCount - 1) / rowCount;
    const size_t row = i / columns;
    // The last row may be shorter, and is centred by its own width: of nine tubes in rows of 5 it
    // gets min(5, 9 - 5) = 4.
    const size_t inRow = std::min(columns, count - row * columns);
    const float width =
        static_cast<float>(inRow) * size.x + static_cast<float>(inRow - 1) * _spacing.x;
    // The centre of the item, not its edge. Four items 100 wide with a gap of 20 take 460, so the
    // first stands at -230 + 50 = -180 and the last at 180.
    const float x =
        -width / 2 + size.x / 2 + static_cast<float>(i % columns) * (size.x + _spacing.x);
    return engine::Vec2{x, static_cast<float>(row) * (size.y + _spacing.y)};
  };
  if (_swatches.empty() && _paletteArea) {
    const int colours = e.Limits().colours;
    // One choice more than there are colours: the last one takes a ball off.
    const size_t count = static_cast<size_t>(colours) + 1;
    for (size_t i = 0; i < count; ++i) {
      engine::Object* o = engine::Engine::Get().Instantiate(_swatchTemplate, _paletteArea.get());
      auto* swatch = o != nullptr ? o->GetComponent<Zorvan_EditorSwatch>() : nullptr;
      if (swatch == nullptr) {
        engine::LogError(_swatchTemplate.path + ": the swatch template has no Zorvan_EditorSwatch");
        return;
      }
      const int choice =
          i < static_cast<size_t>(colours) ? static_cast<int>(i) : BoardEditor::kTakeOff;
      o->SetName(choice == BoardEditor::kTakeOff ? std::string("Take off")
                                                 : fmt::format("Colour {}", choice));
      swatch->Choice(choice, choice == BoardEditor::kTakeOff ? _takeOffSprite : _ballSprites[i]);
      swatch->Clicked.Add(this, &Zorvan_EditorPanel::OnSwatchClicked);
      place(o, layout(count, i, _swatchSize), _swatchSize);
      _swatches.emplace_back(swatch);
    }
  }
  if (!_holdersArea) return;
  const size_t count = static_cast<size_t>(e.HolderCount());
  // The tubes' rows stand in the middle of their area.
  const size_t rows = (count + static_cast<size_t>(_columns) - 1) / static_cast<size_t>(_columns);
  const float rowsHeight =
      static_cast<float>(rows) * _holderSize.y + static_cast<float>(rows - 1) * _spacing.y;
  const auto* area = _holdersArea->GetComponent<engine::RectTransform>();
  // Half of the height left over: two rows of 300 with a gap of 20 in an area of 700 start at 40.
  // Rows taller than the area start at 0 instead of above it.
  const float top = area != nullptr ? std::max(0.0f, (area->Size().y - rowsHeight) / 2) : 0.0f;
  while (_holders.size() < count) {
    engine::Object* o = engine::Engine::Get().Instantiate(_holderTemplate, _holdersArea.get());
    auto* holder = o != nullptr ? o->GetComponent<Zorvan_EditorHolder>() : nullptr;
    if (holder == nullptr) {
      engine::LogError(_holderTemplate.path + ": the tube template has no Zorvan_EditorHolder");
      return;
    }
    // A view's index is its place in _holders and also the tube's place in the composition; taps
    // and Refresh both rely on the two agreeing.
    holder->Index(static_cast<int>(_holders.size()));
    o->SetName(fmt::format("Tube {}", _holders.size() + 1));
    holder->Clicked.Add(this, &Zorvan_EditorPanel::OnHolderClicked);
    _holders.emplace_back(holder);
  }
  // Goes over all the views, old ones included, because a change in the number of tubes can change
  // the columns and so move each of them.
  for (size_t i = 0; i < _holders.size(); ++i) {
    Zorvan_EditorHolder* h = _holders[i].get();
    if (h == nullptr) continue;
    h->GetObject()->SetActive(i < count);
    if (i < count) {
      place(h->GetObject(), layout(count, i, _holderSize) + engine::Vec2{0, top}, _holderSize);
    }
  }
}

// Copies the model's state into the views and changes nothing in the model. It expects BuildViews
// to have run since the number of tubes last changed.
void Zorvan_EditorPanel::Refresh() {
  const BoardEditor& e = Model();
  const auto& holders = e.Composition().holders;
  for (size_t i = 0; i < holders.size() && i < _holders.size(); ++i) {
    Zorvan_EditorHolder* h = _holders[i].get();
    if (h == nullptr) continue;
    for (size_t k = 0; k < h->Slots(); ++k) {
      // -1 stands for an empty place. Like a colour without a sprite, it ends as a null sprite,
      // which hides the slot.
      const int colour = k < holders[i].size() ? holders[i][k] : -1;
      h->ShowBall(k, colour >= 0 && static_cast<size_t>(colour) < _ballSprites.size()
                         ? _ballSprites[static_cast<size_t>(colour)]
                         : nullptr);
    }
  }
  for (const auto& s : _swatches) {
    if (s) s->Chosen(s->Choice() == e.Chosen());
  }
  SetActive(_addBtn.get(), e.HolderCount() < e.Limits().maxHolders);
  SetActive(_removeBtn.get(), e.HolderCount() > 1);
  if (_noticeTxt) _noticeTxt->SetText(_notice);
  ShowVerdict();
}

void Zorvan_EditorPanel::Recheck() {
  const BoardEditor& e = Model();
  // An unchanged board keeps its check and the progress made, for instance when the panel is
  // enabled again.
  if (_check && _checkedRevision == e.Revision()) return;
  _checkedRevision = e.Revision();
  _check.emplace(e.Composition(), e.Limits());
}

void Zorvan_EditorPanel::Notice(engine::Phrase text) {
  // The English text is taken first, because the next line moves the phrase away.
  _noticeText = engine::Strings().English(text);
  _notice = std::move(text);
}

std::string Zorvan_EditorPanel::ColourName(int colour) const {
  if (colour >= 0 && static_cast<size_t>(colour) < _colourNames.size()) {
    return _colourNames[static_cast<size_t>(colour)];
  }
  // A colour without a name is shown by its number.
  return std::to_string(colour);
}

// Turns the present verdict into a phrase, sets the buttons and announces a settled result. It
// runs after each step of the check as well as from Refresh, so text and speech are touched only
// on a change.
void Zorvan_EditorPanel::ShowVerdict() {
  using engine::Phrase;
  using engine::PhraseArg;
  const Verdict& v = CurrentVerdict();
  const int capacity = Model().Limits().capacity;
  const PhraseArg states(static_cast<int64_t>(v.states));
  // Tubes count from 0 in the model and from 1 on the screen.
  const int tube = v.flaw.holder + 1;
  Phrase text;
  switch (v.kind) {
    case Verdict::Kind::Flawed:
      switch (v.flaw.flaw) {
        case Flaw::None:
        case Flaw::NoHolders:
          text = _noHoldersText;
          break;
        case Flaw::TooManyHolders:
          text = Phrase(_tooManyHoldersText, {v.flaw.count, Model().Limits().maxHolders});
          break;
        case Flaw::HolderOverfull:
          text = Phrase(_holderOverfullText, {tube, v.flaw.count, capacity});
          break;
        case Flaw::UnknownColour:
          text = Phrase(_unknownColourText, {tube});
          break;
        case Flaw::NoBalls:
          text = Phrase(_noBallsText, {capacity});
          break;
        case Flaw::ColourCount:
          // With capacity 4, a colour with 3 balls gets the "short" text and a difference of 1;
          // one with 6 balls gets the "over" text and a difference of 2.
          text = Phrase(v.flaw.count < capacity ? _colourShortText : _colourOverText,
                        {PhraseArg::Term(ColourName(v.flaw.colour)),
                         std::abs(capacity - v.flaw.count), capacity, v.flaw.count});
          break;
        case Flaw::AlreadySorted:
          text = _alreadySortedText;
          break;
      }
      break;
    case Verdict::Kind::Checking:
      text = Phrase(_checkingText, {states});
      break;
    case Verdict::Kind::Winnable:
      // Only a proven par is given as the shortest; a check that ended without that proof uses the
      // "unproven" text below.
      if (v.proven) {
        text = Phrase(_winnableText, {v.par, states});
      } else if (_check && !_check->Done()) {
        text = Phrase(_checkingText, {states});  // a solution, not yet proved shortest
      } else {
        text = Phrase(_unprovenText, {v.par, states});
      }
      break;
    case Verdict::Kind::Unwinnable:
      // At most one state seen means that the search never got beyond the starting board, which
      // has a text of its own.
      text = v.states <= 1 ? Phrase(_stuckText) : Phrase(_unwinnableText, {states});
      break;
    case Verdict::Kind::Undecided:
      text = Phrase(_undecidedText, {states});
      break;
  }
  if (text != _verdict) {
    _verdictText = engine::Strings().English(text);
    _verdict = text;
    if (_verdictTxt) _verdictTxt->SetText(text);
  }
  // Playable() is false without a check, so _check is read only when it holds one.
  const bool playable = Playable() && (_check->Done());
  SetActive(_playBtn.get(), playable);
  SetActive(_shareBtn.get(), playable);
  // Said once it has settled, so a screen reader hears the verdict and not every slice.
  if (_check && _check->Done() && _said != _verdictText && Showing()) {
    // Marked as said only while the panel is showing, so a verdict that settles unseen can still
    // be spoken later.
    _said = _verdictText;
    engine::Announcer().Say(engine::Strings().Show(_verdict));
  }
}

// Reports the outcome of an edit, success included: Done clears the earlier notice and returns
// before the refusal sound. `holder` counts from 0; callers without a particular tube pass -1. The
// notice reaches the screen with the next Refresh.
void Zorvan_EditorPanel::Refused(EditResult r, int holder) {
  const BoardEditor& e = Model();
  const int tube = holder + 1;
  switch (r) {
    case EditResult::Done:
      Notice({});
      return;
    case EditResult::HolderFull:
      Notice({_holderFullText, {tube, e.Limits().capacity}});
      break;
    case EditResult::HolderEmpty:
      Notice({_holderEmptyText, {tube}});
      break;
    case EditResult::MostHolders:
      Notice({_mostHoldersText, {e.Limits().maxHolders}});
      break;
    case EditResult::FewestHolders:
      Notice(_fewestHoldersText);
      break;
    case EditResult::NoEmptyHolder:
      Notice(_noEmptyHolderText);
      break;
    case EditResult::NoSuchHolder:
    case EditResult::NoSuchColour:
      // No text for these two, but the sound below still plays because the case does not return.
      Notice({});
      break;
  }
  board::PlayClipIfCan(_refuseSound, 0.5f);
  if (!_noticeText.empty()) engine::Announcer().Say(engine::Strings().Show(_notice));
}

// Unlike a tap on a tube, this asks for no new check: it sets what the next tap will do.
void Zorvan_EditorPanel::Choose(int choice) {
  const EditResult r = Model().Choose(choice);
  if (r == EditResult::Done) Zorvan_ClickAction::PlayClick(_clickSound);
  Refused(r, -1);
  Refresh();
}

void Zorvan_EditorPanel::TapHolder(int holder) {
  const EditResult r = Model().Tap(holder);
  if (r == EditResult::Done) Zorvan_ClickAction::PlayClick(_clickSound);
  // Comes before Refresh, which puts the notice set here on the screen.
  Refused(r, holder);
  Recheck();
  Refresh();
}

void Zorvan_EditorPanel::OnHolderClicked(Zorvan_EditorHolder* h) {
  TapHolder(h->Index());
}

void Zorvan_EditorPanel::OnSwatchClicked(Zorvan_EditorSwatch* s) {
  Choose(s->Choice());
}

void Zorvan_EditorPanel::OnClickAddHolder() {
  Refused(Model().AddHolder(), -1);
  // The number of tubes may have changed, so views are made, hidden and moved before Refresh fills
  // them.
  BuildViews();
  Recheck();
  Refresh();
}

void Zorvan_EditorPanel::OnClickRemoveHolder() {
  Refused(Model().RemoveHolder(), -1);
  BuildViews();
  Recheck();
  Refresh();
}

void Zorvan_EditorPanel::OnClickClear() {
  Model().Clear();
  // Passing Done just wipes an earlier notice.
  Refused(EditResult::Done, -1);
  Recheck();
  Refresh();
}

void Zorvan_EditorPanel::OnClickPlay() {
  // Tested again here and not left to the button's state, since the handler can also be reached by
  // its name.
  if (!Playable() || !_check->Done()) return;
  const zorvan::solver::Board& board = Model().Composition();
  // Its stars and half-played moves are kept under the board's own hash, so the same board
  // composed again finds them.
  MyGame::OutsideRequest request{
      board, "Own", fmt::format("{:08x}", zorvan::solver::BoardHash(board)), _playTitle};
  // Opening has a result of its own: only a winnable proof ends here with a click sound, anything
  // else goes on to the notice.
  const MyGame::OutsideProof proof = MyGame::OpenOutsideBoard(request, true);
  if (proof.Winnable()) {
    Zorvan_ClickAction::PlayClick(_clickSound);
    return;
  }
  // The game's own proof has a budget of its own: a board it could not prove is not opened.
  Notice(proof.problem.empty() ? engine::Phrase(_notOpenedText) : proof.shownProblem);
  board::PlayClipIfCan(_refuseSound, 0.5f);
  engine::Announcer().Say(engine::Strings().Show(_notice));
  // Needed for the notice to appear: Notice() only stores the phrase.
  Refresh();
}

void Zorvan_EditorPanel::OnClickShare() {
  if (!Playable() || !_check->Done()) return;
  const zorvan::solver::EncodedBoard encoded = zorvan::solver::EncodeBoard(Model().Composition());
  if (encoded.code.empty()) {
    // A board the check passed is one a code names; should the two ever differ, say why.
    Notice({"{0}", {engine::PhraseArg::Literal(encoded.reason)}});
    Refresh();
    return;
  }
  _sharedCode = encoded.code;
  const std::string copied = CopyShareCode(encoded.code);
  // The code has been handed to CopyShareCode by now; without a pop-up panel just the message is
  // left out.
  if (auto* popUp = Zorvan_SharedUIManager::PopUpPanel()) {
    popUp->ShowAsInfo(_shareTitle, {_shareText, {engine::PhraseArg::Literal(copied)}}, nullptr);
  }
}
