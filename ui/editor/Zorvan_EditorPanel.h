#pragma once
// The menu's "Your board" panel: the player composes a board (a palette of the ball colours and
// a take-off tool, the tubes as on the board, add and remove a tube, clear) and the verdict line
// says at once what is wrong with it, or what the solver proves (won in par moves, or never,
// after how many positions); Play opens it on the game screen and Share gives its code when it
// can be won. The check runs in frame slices, so the screen never stalls.
//
// The composition is the editor model's (core/solver/board_editor.h); the views only show it.
// It outlives the menu scene (one per engine, like the game's services), so a board played
// comes back.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/solver/board_editor.h"
#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/scene.h"
#include "platform/ui/phrase.h"
#include "platform/ui/widgets.h"
#include "platform/world/audio_clip.h"
#include "ui/panels/Zorvan_ShowHidable.h"

// One tube of the composition: its balls bottom first (pictures set by the panel); a tap places
// the chosen colour or takes the top ball off.
class Zorvan_EditorHolder : public engine::Component, public engine::PointerClickHandler {
 public:
  engine::Event<Zorvan_EditorHolder*> Clicked;
  int Index() const { return _index; }
  void Index(int i) { _index = i; }
  // Ball k's picture; nothing hides it.
  void ShowBall(size_t k, std::shared_ptr<const engine::Sprite> sprite);
  size_t Slots() const { return _balls.size(); }

  void Visit(engine::FieldVisitor& v) override;
  void OnPointerClick() override;

 private:
  std::vector<engine::Ref<engine::Image>> _balls;  // bottom first
  int _index = 0;
};

// One choice of the palette: a colour, or the take-off tool.
class Zorvan_EditorSwatch : public engine::Component, public engine::PointerClickHandler {
 public:
  engine::Event<Zorvan_EditorSwatch*> Clicked;
  int Choice() const { return _choice; }
  void Choice(int c, std::shared_ptr<const engine::Sprite> sprite);
  void Chosen(bool on);

  void Visit(engine::FieldVisitor& v) override;
  void OnPointerClick() override;

 private:
  engine::Ref<engine::Image> _picture;
  engine::Ref<engine::Object> _chosenMark;
  int _choice = 0;
};

class Zorvan_EditorPanel : public Zorvan_ShowHidable {
 public:
  void Visit(engine::FieldVisitor& v) override;

  void OnClickAddHolder();
  void OnClickRemoveHolder();
  void OnClickClear();
  // Opens the board on the game screen; only while it can be won.
  void OnClickPlay();
  // Copies the board's share code (in a browser the page's address with ?board=CODE) and shows
  // it in the pop-up; only while it can be won.
  void OnClickShare();
  // The code Share showed last; empty before.
  const std::string& SharedCode() const { return _sharedCode; }

  // What the palette's and the tubes' taps do (the views call them).
  void Choose(int choice);
  void TapHolder(int holder);

  const zorvan::solver::BoardEditor& Editor() const;
  const zorvan::solver::Verdict& CurrentVerdict() const;
  // True once the check of the composition as it stands has ended.
  bool Decided() const;
  const std::string& VerdictText() const { return _verdictText; }
  // The last refused edit's explanation; empty after an edit that worked.
  const std::string& NoticeText() const { return _noticeText; }
  // What can be won may be played and shared.
  bool Playable() const;

  // The composition kept between visits of the menu, one per engine; forgotten, the next visit
  // starts afresh.
  static void ForgetComposition();

 protected:
  void OnEnable() override;
  void OnUpdate() override;

 private:
  zorvan::solver::BoardEditor& Model();
  void BuildViews();
  void Refresh();
  void Recheck();
  void ShowVerdict();
  void Refused(zorvan::solver::EditResult r, int holder);
  // Shows `text` under the board (nothing when empty); NoticeText keeps its English.
  void Notice(engine::Phrase text);
  std::string ColourName(int colour) const;
  void OnHolderClicked(Zorvan_EditorHolder* h);
  void OnSwatchClicked(Zorvan_EditorSwatch* s);

  engine::Template _holderTemplate;
  engine::Template _swatchTemplate;
  engine::Ref<engine::Object> _holdersArea;
  engine::Ref<engine::Object> _paletteArea;
  engine::Ref<engine::Text> _verdictTxt;
  engine::Ref<engine::Text> _noticeTxt;
  engine::Ref<engine::Button> _playBtn;
  engine::Ref<engine::Button> _shareBtn;
  engine::Ref<engine::Button> _addBtn;
  engine::Ref<engine::Button> _removeBtn;
  std::shared_ptr<const engine::AudioClip> _clickSound;
  std::shared_ptr<const engine::AudioClip> _refuseSound;
  // The ball pictures of the colours 0 to 11, and the take-off tool's.
  std::vector<std::shared_ptr<const engine::Sprite>> _ballSprites;
  std::shared_ptr<const engine::Sprite> _takeOffSprite;
  std::vector<std::string> _colourNames;
  // Layout, in reference pixels: tubes and swatches per row, their sizes and gaps.
  int32_t _columns = 7;
  engine::Vec2 _holderSize{130, 380};
  engine::Vec2 _swatchSize{130, 130};
  engine::Vec2 _spacing{12, 24};
  // Texts; {0}, {1}, {2} are filled as each says.
  std::string _noHoldersText;       // -
  std::string _tooManyHoldersText;  // tubes, most tubes
  std::string _holderOverfullText;  // tube, balls, capacity
  std::string _unknownColourText;   // tube
  std::string _noBallsText;         // balls a colour needs
  std::string _colourShortText;     // colour name, balls missing, balls a colour needs, its balls
  std::string _colourOverText;      // colour name, balls too many, balls a colour needs, its balls
  std::string _alreadySortedText;   // -
  std::string _checkingText;        // positions so far
  std::string _winnableText;        // par, positions
  std::string _unprovenText;        // moves, positions (the shortest not proved)
  std::string _unwinnableText;      // positions
  std::string _stuckText;           // - (no ball can move at all)
  std::string _undecidedText;       // positions
  std::string _holderFullText;      // tube, capacity
  std::string _holderEmptyText;     // tube
  std::string _mostHoldersText;     // most tubes
  std::string _fewestHoldersText;   // -
  std::string _noEmptyHolderText;   // -
  std::string _playTitle;           // the game screen's title of the board
  std::string _notOpenedText;       // the game's own proof did not open it
  std::string _shareTitle;
  std::string _shareText;  // what was copied

  std::vector<engine::Ref<Zorvan_EditorHolder>> _holders;
  std::vector<engine::Ref<Zorvan_EditorSwatch>> _swatches;
  std::optional<zorvan::solver::BoardCheck> _check;
  unsigned _checkedRevision = ~0u;
  engine::Phrase _verdict;
  engine::Phrase _notice;
  std::string _verdictText;  // their English, for the driver
  std::string _noticeText;
  std::string _said;
  std::string _sharedCode;
};
