#pragma once
// The engine: objects, scenes, the frame loop and game time.
//
// One frame (Step):
//   1. game time advances by the frame delta; the frame count grows
//   2. a scene change asked for since the last frame is applied (old scene destroyed, new built)
//   3. input is read from the backend; the frame hook runs (also while paused)
//   4. work posted from other threads runs (main-thread executor)
//   5. OnStart of every active component that has not started
//   6. OnUpdate
//   7. timed calls that are due, then routines whose waits are over
//   8. OnLateUpdate
//   9. drawing
//  10. routines waiting for the end of the frame
//  11. the frame's deferred destroys (Destroy) run; what was destroyed during the frame is freed
//
// Between frames the owner of the loop may rest (Rest): the backend waits for an event until the
// next frame is due (SecondsUntilDue). What changes with time says when it next needs a frame
// (KeepAwake, WakeAt); routines, timed calls, posted work and scene changes are known already.
// Resting changes no frame: Step does the same with or without it.
#include <algorithm>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/base/log.h"
#include "platform/engine/backend.h"
#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/input.h"
#include "platform/engine/object.h"
#include "platform/engine/scheduler.h"

namespace engine {

class Backend;
class SceneLibrary;
class Services;
struct Template;

// Runs fn; an escaping error is written to the log as one error line naming the context.
template <class F>
void Guard(std::string_view context, F&& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    LogError(std::string(context) + ": " + e.what());
  } catch (...) {
    LogError(std::string(context) + ": unknown error");
  }
}

class Engine {
 public:
  // Without a backend the engine runs headless at a fixed delta time.
  explicit Engine(std::unique_ptr<Backend> backend = nullptr);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The engine running on this thread; a thread runs one at a time, and each engine has its own
  // handles and services (services.h), so several run in one process, one after another or on
  // different threads. Accessors such as HandleTable::Get(), ComponentRegistry::Get(), Audio(),
  // Vibration(), Prefs() and engine::random reach the current engine's.
  static Engine& Get();
  static bool Exists();
  Services& GetServices() { return *services_; }

  Backend& GetBackend() { return *backend_; }
  Input& GetInput() { return input_; }
  RoutineScheduler& Scheduler() { return scheduler_; }
  SceneLibrary& Scenes() { return *scenes_; }

  // --- time (seconds of game time) ---
  double Time() const { return time_; }
  float DeltaTime() const { return delta_; }
  uint64_t FrameCount() const { return frame_; }
  int TargetFrameRate() const { return targetFrameRate_; }
  void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
  // The headless backend's step; 1/60 s by default.
  void SetFixedDeltaTime(float dt) { fixedDelta_ = dt; }
  float FixedDeltaTime() const { return fixedDelta_; }

  // --- the frame loop ---
  void Step();
  void Step(int frames) {
    for (int i = 0; i < frames; ++i) Step();
  }
  // Steps until at least `seconds` of game time have passed.
  void RunFor(double seconds);
  // Steps until pred() holds or max frames have run; tells whether it held.
  bool StepUntil(const std::function<bool()>& pred, int maxFrames = 100000);
  // Runs frames until the backend asks to quit, resting between them.
  void Run();

  // --- resting between frames ---
  // The next frame is wanted at the normal pace (something on screen or in the game moves).
  // Holds for the frame that asks it (or, asked between frames, for the next one).
  void KeepAwake() { keepAwake_ = true; }
  // A frame is wanted no later than `gameTime` (seconds of game time); as KeepAwake, asked anew
  // by each frame that needs it.
  void WakeAt(double gameTime) { wakeAt_ = std::min(wakeAt_, gameTime); }
  // Seconds until the next frame is due, asked after a frame: 0 when the next frame is wanted at
  // once, infinity when nothing at all is due (only an event brings the next frame).
  double SecondsUntilDue();
  // Lets the backend wait for an event until the next frame is due.
  void Rest();
  void Quit() { quit_ = true; }
  // The backend or the game asked to end.
  bool QuitRequested() const { return quit_; }

  // Work from other threads, run on the main thread during the next frame.
  void Post(std::function<void()> fn);

  // --- holding the game still (a full-screen ad over it) ---
  // While paused a frame reads input (routed to nobody) and draws, and nothing else: no scene
  // change, posted work, hooks, timed calls or routines, and game time stands. The first frame
  // after a pause advances by at most kResumeDeltaCap. Takes effect from the next frame.
  static constexpr float kResumeDeltaCap = 0.1f;
  void SetPaused(bool paused) { paused_ = paused; }
  bool Paused() const { return paused_; }
  // Called every frame right after input is read, paused or not, with the backend's delta in
  // seconds (the ad network steps itself here). One hook; an empty function removes it.
  void SetFrameHook(std::function<void(float delta)> hook) { frameHook_ = std::move(hook); }

  // --- objects ---
  Object* CreateObject(std::string name, Object* parent = nullptr);
  // Copies a template; its root is placed at the point (world units) with the rotation.
  Object* Instantiate(const Template& tpl, Vec3 position, Quat rotation = {},
                      Object* parent = nullptr);
  Object* Instantiate(const Template& tpl, Object* parent = nullptr);
  // Destroy at the end of the frame.
  void Destroy(Object* o);
  void Destroy(Component* c);
  // Destroy at once: hooks run and references read as nothing when the call returns.
  void DestroyNow(Object* o);
  void DestroyNow(Component* c);

  // Roots of all live objects, in creation order.
  std::vector<Object*> Roots() const;
  Object* FindObject(std::string_view name) const;

  // The first live component of type T (derived types included) on an object that is active
  // in the hierarchy, in creation order.
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (Handle h : components_) {
      auto* c = static_cast<Component*>(HandleTable::Get().Resolve(h));
      if (c == nullptr || c->IsDestroyed()) continue;
      if (!includeInactive && !c->GetObject()->ActiveInHierarchy()) continue;
      if (auto* t = dynamic_cast<T*>(c)) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (Handle h : components_) {
      auto* c = static_cast<Component*>(HandleTable::Get().Resolve(h));
      if (c == nullptr || c->IsDestroyed()) continue;
      if (!includeInactive && !c->GetObject()->ActiveInHierarchy()) continue;
      if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
    }
    return out;
  }

  // --- scenes ---
  // Replaces the scene at the start of the next frame.
  void LoadScene(std::string name);
  // Replaces the scene now; false (and an error line) when the description is bad, in which
  // case the current scene stays.
  bool LoadSceneNow(const std::string& name);
  const std::string& ActiveSceneName() const { return sceneName_; }
  bool SceneChangePending() const { return !pendingScene_.empty(); }

  // --- used by objects, components and loaders ---
  void OnActiveChanged(Object* o);
  void OnEnabledChanged(Component* c);
  void Attach(Object* o, std::unique_ptr<Component> c, Component*& out);
  // Staged building: objects made by a loader take part in nothing until committed.
  Object* CreateStaged(std::string name);
  void Commit(const std::vector<Object*>& objects);
  void DiscardStaged(const std::vector<Object*>& objects);

 private:
  void Reconcile(Object* root);
  void CollectComponents(Object* o, std::vector<Component*>& out);
  void CreateAndEnable(Component* c);
  void ApplyEnableChange(Component* c);
  void Free(Object* o);
  void MarkDestroyed(Object* o, std::vector<Component*>& disables, std::vector<Component*>& all);
  void FreeDestroyed();
  void ApplySceneChange();
  void Compact();

  // Claims the thread first (nothing is made while another engine runs on it) and lets it go
  // last, when even a failed construction is undone.
  struct ThreadClaim {
    explicit ThreadClaim(Engine* engine);
    ~ThreadClaim();
    ThreadClaim(const ThreadClaim&) = delete;
    ThreadClaim& operator=(const ThreadClaim&) = delete;
  };
  ThreadClaim claim_;
  HandleTable handles_;
  std::unique_ptr<Services> services_;
  std::unique_ptr<Backend> backend_;
  std::unique_ptr<SceneLibrary> scenes_;
  Input input_;
  RoutineScheduler scheduler_;
  std::vector<std::unique_ptr<Object>> objects_;  // live and staged, in creation order
  std::vector<Handle> components_;                // in creation order
  std::vector<std::unique_ptr<Object>> graveyard_;
  std::vector<std::unique_ptr<Component>> componentGraveyard_;
  std::vector<Ref<Object>> destroyLater_;
  std::vector<Ref<Component>> destroyLaterComponents_;
  std::mutex postMutex_;
  std::vector<std::function<void()>> posted_;
  std::vector<std::function<void()>> running_;
  std::string sceneName_;
  std::string pendingScene_;
  double time_ = 0;
  float delta_ = 0;
  float fixedDelta_ = 1.0f / 60.0f;
  uint64_t frame_ = 0;
  int targetFrameRate_ = -1;
  bool quit_ = false;
  bool dirty_ = false;
  bool paused_ = false;
  bool wasPaused_ = false;
  bool keepAwake_ = false;
  double wakeAt_ = std::numeric_limits<double>::infinity();
  std::function<void(float)> frameHook_;
};

}  // namespace engine
