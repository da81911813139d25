#pragma once
// The scene loader: opens scenes by name, optionally behind the shared loading panel, and
// carries the chosen mode and level into the game scene.
#include <functional>
#include <string>

#include "core/levels/LevelData.h"
#include "tasks/Zorvan_Singleton.h"

namespace MyGame {

inline constexpr const char* GAME_SCENE = "Zorvan_Main";
inline constexpr const char* MENU_SCENE = "Zorvan_MainMenu";
// The first scene of the app: splash, consent, the shared UI and the single-instance services.
inline constexpr const char* START_SCENE = "Zorvan_Start";

// What the loader needs of the shared loading panel; the screens provide it.
class LoadingCurtain {
 public:
  virtual ~LoadingCurtain() = default;
  // The panel's animation playback speed (1 = normal).
  virtual void CurtainSpeed(float speed) = 0;
  // Brings the panel in, animated; `whenIn` runs once it is fully in.
  virtual void CurtainShow(std::function<void()> whenIn) = 0;
  // Takes the panel out, animated.
  virtual void CurtainHide() = 0;
};

class Zorvan_GameManager : public Zorvan_Singleton<Zorvan_GameManager> {
 public:
  // The choice carried into the game scene: Easy with the empty level until the first choice.
  static ::LoadGameData LoadGameData;

  // The shared loading panel, or nothing (no shared UI); installed by the screens.
  static inline std::function<LoadingCurtain*()> SharedLoadingPanel;

  // The stored number of games played.
  static int TOTAL_GAME_COUNT();
  static void TOTAL_GAME_COUNT(int value);

  // Opens a scene; with showLoading the scene changes once the loading panel has come in.
  static void LoadScene(const std::string& sceneName, bool showLoading, float loadingScreenSpeed);
  // Stores the choice and opens the game scene (level tiles).
  static void LoadGam1(const ::LoadGameData& data, bool showLoading, float loadingScreenSpeed);
  // The same, for restart and the next level.
  static void LoadGam2(const ::LoadGameData& data, bool showLoading, float loadingScreenSpeed);

 protected:
  void OnInit() override;
};

}  // namespace MyGame
