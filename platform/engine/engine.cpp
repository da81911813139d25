/*
 * Owns the objects of a game and drives them frame by frame. New components go through
 * CreateAndEnable, which brings their hooks in line with the active and enabled state; staged ones
 * wait for Commit. Destruction runs hooks and removes handles at once, but the memory stays until
 * Compact or the engine's end, so pointers held by a running hook or loop remain valid. Run
 * alternates Step, which does a frame's work in a fixed order, with Rest, which waits until
 * something is due. Other threads hand work in through Post, whose queue has its own lock.
 */
#include "platform/engine/engine.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

#include "platform/base/services.h"
#include "platform/engine/backend.h"
#include "platform/engine/scene.h"

namespace engine {
namespace {
thread_local Engine* t_engine = nullptr;

// Hooks run every frame: the context line is built only when an error escapes.
template <class F>
void GuardHook(Component* c, const char* hook, F&& fn) {
  try {
    fn();
  } catch (...) {
    // The bare throw raises the error still being handled by this catch block, so Guard gets the
    // original together with the context text.
    Guard(std::string(c->TypeName()) + "." + hook + " on '" + c->GetObject()->Name() + "'",
          [] { throw; });
  }
}
}  // namespace

// The hooks are protected members of Component; the engine calls them through this.
struct HookCaller {
  static void Create(Component* c) {
    GuardHook(c, "OnCreate", [&] { c->OnCreate(); });
  }
  static void Enable(Component* c) {
    GuardHook(c, "OnEnable", [&] { c->OnEnable(); });
  }
  static void Disable(Component* c) {
    GuardHook(c, "OnDisable", [&] { c->OnDisable(); });
  }
  static void Start(Component* c) {
    GuardHook(c, "OnStart", [&] { c->OnStart(); });
  }
  static void Update(Component* c) {
    GuardHook(c, "OnUpdate", [&] { c->OnUpdate(); });
  }
  static void LateUpdate(Component* c) {
    GuardHook(c, "OnLateUpdate", [&] { c->OnLateUpdate(); });
  }
  static void Destroy(Component* c) {
    GuardHook(c, "OnDestroy", [&] { c->OnDestroy(); });
  }
};

Engine::ThreadClaim::ThreadClaim(Engine* engine) {
  // A constructor that throws gets no destructor call, so the refused claim leaves the running
  // engine's pointer in place.
  if (t_engine != nullptr) throw std::logic_error("only one engine may run on a thread at a time");
  t_engine = engine;
}

// As a member's destructor this also runs when a later step of the engine's constructor throws,
// where ~Engine would not.
Engine::ThreadClaim::~ThreadClaim() {
  SetCurrentServices(nullptr);
  HandleTable::SetCurrent(nullptr);
  t_engine = nullptr;
}

Engine::Engine(std::unique_ptr<Backend> backend)
    : claim_(this),
      services_(TakeThreadServices()),
      backend_(backend ? std::move(backend) : std::make_unique<HeadlessBackend>()),
      scenes_(std::make_unique<SceneLibrary>()) {
  HandleTable::SetCurrent(&handles_);
  SetCurrentServices(services_.get());
}

Engine::~Engine() {
  // Destroy hooks may make objects, which moves the list: walk it by position, up to its end as
  // it grows, so what they made is destroyed too.
  for (size_t i = 0; i < objects_.size(); ++i) {
    Object* o = objects_[i].get();
    // DestroyNow takes a whole tree, so only its top is started here. An object whose parent is
    // already destroyed counts as a top, as no other call would reach it.
    if (!o->destroyed_ && (o->parent_ == nullptr || o->parent_->destroyed_)) DestroyNow(o);
  }
  objects_.clear();
  graveyard_.clear();
  componentGraveyard_.clear();
  {
    std::lock_guard lock(postMutex_);
    // Work still queued is dropped without running, and its captures are released while the
    // services and backend exist.
    posted_.clear();
  }
  // The services go while they are still current (one's destructor may use another), and
  // before the backend, whose outputs they may hold.
  services_.reset();
  SetCurrentServices(nullptr);
  backend_.reset();
}

Engine& Engine::Get() {
  if (t_engine == nullptr) throw std::logic_error("no engine runs on this thread");
  return *t_engine;
}

bool Engine::Exists() {
  return t_engine != nullptr;
}

// --- objects and components ---

Object* Engine::CreateObject(std::string name, Object* parent) {
  objects_.push_back(std::unique_ptr<Object>(new Object(*this, std::move(name))));
  Object* o = objects_.back().get();
  if (parent != nullptr) o->SetParent(parent, false);
  return o;
}

// Until Commit clears the flag, components attached to a staged object get no hooks, and Roots and
// FindObject pass it over.
Object* Engine::CreateStaged(std::string name) {
  objects_.push_back(std::unique_ptr<Object>(new Object(*this, std::move(name))));
  objects_.back()->staged_ = true;
  return objects_.back().get();
}

void Engine::DiscardStaged(const std::vector<Object*>& objects) {
  for (Object* o : objects) {
    o->destroyed_ = true;
    for (auto& c : o->components_) {
      c->destroyed_ = true;
      HandleTable::Get().Remove(c->handle_);
    }
    HandleTable::Get().Remove(o->handle_);
  }
  // Freed with the frame's other destroyed objects: a hook may be walking the lists now.
  dirty_ = true;
}

void Engine::Attach(Object* o, std::unique_ptr<Component> c, Component*& out) {
  out = c.get();
  c->object_ = o;
  c->handle_ = HandleTable::Get().Add(c.get());
  // The frame loop's list holds handles, so a component destroyed in mid-frame resolves to null
  // instead of being called.
  components_.push_back(c->handle_);
  o->components_.push_back(std::move(c));
  if (!o->staged_) CreateAndEnable(out);
}

void Engine::Commit(const std::vector<Object*>& objects) {
  // All flags are cleared before the first hook, so a creation hook can already find the later
  // objects by name.
  for (Object* o : objects) o->staged_ = false;
  // Each component in description order: its creation hook, then its enable hook.
  std::vector<Component*> order;
  for (Object* o : objects) {
    // The hooks run from this copy because they may attach components, which would move the lists
    // being walked.
    for (auto& c : o->components_) order.push_back(c.get());
  }
  for (Component* c : order) CreateAndEnable(c);
}

void Engine::CreateAndEnable(Component* c) {
  if (c->destroyed_) return;
  if (!c->created_ && c->object_->ActiveInHierarchy()) {
    // Set before the hook so that a nested call cannot create twice. On an inactive object the
    // flag stays false, and creation waits for a later activation.
    c->created_ = true;
    HookCaller::Create(c);
  }
  ApplyEnableChange(c);
}

// Compares the wanted state with the last hook run and calls a hook only on a difference, so
// repeated calls do nothing. It may follow a creation hook that has just destroyed the component,
// hence the first check.
void Engine::ApplyEnableChange(Component* c) {
  if (c->destroyed_) return;
  const bool active = c->object_->ActiveInHierarchy();
  const bool want = c->created_ && c->enabled_ && active;
  // Routines stop when the object is inactive, but not when only the component is disabled. Timed
  // calls survive both.
  if (!active) scheduler_.StopAll(c->handle_);
  if (want && !c->enabledHookRan_) {
    // Changed before the hook: if OnEnable calls SetEnabled(false), the nested call sees true here
    // and runs OnDisable once.
    c->enabledHookRan_ = true;
    HookCaller::Enable(c);
  } else if (!want && c->enabledHookRan_) {
    c->enabledHookRan_ = false;
    HookCaller::Disable(c);
  }
}

void Engine::CollectComponents(Object* o, std::vector<Component*>& out) {
  for (auto& c : o->components_) out.push_back(c.get());
  for (Object* child : o->children_) CollectComponents(child, out);
}

// Collects the whole tree first, parents before children, since hooks may rearrange it while they
// run.
void Engine::Reconcile(Object* root) {
  std::vector<Component*> affected;
  CollectComponents(root, affected);
  for (Component* c : affected) CreateAndEnable(c);
}

void Engine::OnActiveChanged(Object* o) {
  Reconcile(o);
}

void Engine::OnEnabledChanged(Component* c) {
  // A staged component only records the new value; Commit acts on it.
  if (!c->object_->staged_) CreateAndEnable(c);
}

// Only collects and sets no flag: the live components of the tree go to all, and those whose
// enable hook ran go to disables as well.
void Engine::MarkDestroyed(Object* o, std::vector<Component*>& disables,
                           std::vector<Component*>& all) {
  for (auto& c : o->components_) {
    if (c->destroyed_) continue;
    if (c->enabledHookRan_) disables.push_back(c.get());
    all.push_back(c.get());
  }
  for (Object* child : o->children_) MarkDestroyed(child, disables, all);
}

// Runs in phases: all disable hooks while the tree still counts as alive, then the objects' flags,
// then each component's shutdown, and last the handles.
void Engine::DestroyNow(Object* o) {
  if (o == nullptr || o->destroyed_) return;
  std::vector<Component*> disables;
  std::vector<Component*> all;
  MarkDestroyed(o, disables, all);
  for (Component* c : disables) {
    // An earlier disable hook may have switched this one off already.
    if (c->enabledHookRan_) {
      c->enabledHookRan_ = false;
      HookCaller::Disable(c);
    }
  }
  std::vector<Object*> tree{o};
  // Walks by position because push_back can move the vector's storage.
  for (size_t i = 0; i < tree.size(); ++i) {
    tree[i]->destroyed_ = true;
    for (Object* child : tree[i]->children_) tree.push_back(child);
  }
  for (Component* c : all) {
    // A destroy hook that ran before may have destroyed this component itself.
    if (c->destroyed_) continue;
    c->destroyed_ = true;
    scheduler_.StopAll(c->handle_);
    scheduler_.CancelAllInvokes(c->handle_);
    if (c->created_) HookCaller::Destroy(c);
  }
  // Handles are removed after every destroy hook has run, so those hooks can still resolve their
  // neighbours.
  for (Component* c : all) HandleTable::Get().Remove(c->handle_);
  for (Object* t : tree) HandleTable::Get().Remove(t->handle_);
  if (o->parent_ != nullptr) {
    auto& siblings = o->parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), o), siblings.end());
    o->parent_ = nullptr;
  }
  dirty_ = true;
}

void Engine::DestroyNow(Component* c) {
  if (c == nullptr || c->destroyed_) return;
  if (c->enabledHookRan_) {
    c->enabledHookRan_ = false;
    HookCaller::Disable(c);
  }
  // The disable hook may have destroyed this component; going on would run OnDestroy twice.
  if (c->destroyed_) return;
  c->destroyed_ = true;
  scheduler_.StopAll(c->handle_);
  scheduler_.CancelAllInvokes(c->handle_);
  if (c->created_) HookCaller::Destroy(c);
  HandleTable::Get().Remove(c->handle_);
  dirty_ = true;
}

void Engine::Destroy(Object* o) {
  // Keeps a reference until the frame's end. Asking twice does no harm, as DestroyNow ignores null
  // and destroyed objects.
  if (o != nullptr && !o->destroyed_) destroyLater_.push_back(o->GetRef());
}

void Engine::Destroy(Component* c) {
  if (c != nullptr && !c->destroyed_) destroyLaterComponents_.push_back(Ref<Component>(c));
}

Object* Engine::Instantiate(const Template& tpl, Vec3 position, Quat rotation, Object* parent) {
  // The copy's hooks run inside this call, so OnCreate and OnEnable see it before the parent,
  // position and rotation given here are set.
  Object* root = Instantiate(tpl, nullptr);
  if (root == nullptr) return nullptr;
  if (parent != nullptr) root->SetParent(parent, false);
  root->SetPosition(position);
  root->SetRotation(rotation);
  return root;
}

Object* Engine::Instantiate(const Template& tpl, Object* parent) {
  if (!tpl) {
    LogError("cannot copy an empty template");
    return nullptr;
  }
  std::vector<Object*> built;
  std::optional<SceneLibrary::CopyScope> copying;  // until the copy's creation hooks have run
  try {
    copying.emplace(scenes_->BeginCopy(tpl.path));
    built = BuildObjects(*this, *tpl.description, tpl.path);
  } catch (const std::exception& e) {
    LogError(e.what());
    return nullptr;
  }
  Object* root = built.front();
  // Set before Commit, so creation hooks see the parent and whether it is active.
  if (parent != nullptr) root->SetParent(parent, false);
  Commit(built);
  return root;
}

std::vector<Object*> Engine::Roots() const {
  std::vector<Object*> out;
  for (const auto& o : objects_) {
    if (!o->destroyed_ && !o->staged_ && o->parent_ == nullptr) out.push_back(o.get());
  }
  return out;
}

// With duplicate names the object created first wins, and inactive objects are found too.
Object* Engine::FindObject(std::string_view name) const {
  for (const auto& o : objects_) {
    if (!o->destroyed_ && !o->staged_ && o->name_ == name) return o.get();
  }
  return nullptr;
}

// --- scenes ---

void Engine::LoadScene(std::string name) {
  // A second request before the next running frame replaces the first.
  pendingScene_ = std::move(name);
}

bool Engine::LoadSceneNow(const std::string& name) {
  const std::string path = SceneLibrary::ScenePath(name);
  std::vector<Object*> built;
  try {
    // Built before the old scene is touched, so a failure leaves the current one running.
    built = BuildObjects(*this, *scenes_->Description(path), path);
  } catch (const std::exception& e) {
    LogError(std::string("cannot open scene '") + name + "': " + e.what());
    return false;
  }
  for (Object* root : Roots()) {
    if (!root->keep_) DestroyNow(root);
  }
  sceneName_ = name;
  Commit(built);
  return true;
}

void Engine::ApplySceneChange() {
  // Taken out before loading, so a LoadScene call from a hook during the change stays pending for
  // the next frame.
  const std::string name = std::move(pendingScene_);
  pendingScene_.clear();
  LoadSceneNow(name);
}

// --- the frame loop ---

void Engine::Post(std::function<void()> fn) {
  {
    std::lock_guard lock(postMutex_);
    posted_.push_back(std::move(fn));
  }
  // Called after the lock is released; it ends a rest, so the work need not wait for an event.
  backend_->Wake();
}

void Engine::Step() {
  const float frameDelta = backend_->FrameDelta(fixedDelta_, targetFrameRate_);
  // Read once, so a pause set by a hook takes effect from the next frame.
  const bool held = paused_;
  ++frame_;
  // Both wake requests last one frame and must be made again in each frame that needs them.
  keepAwake_ = false;
  wakeAt_ = std::numeric_limits<double>::infinity();
  if (held) {
    // Behind a full-screen ad: input and drawing only, game time stands.
    wasPaused_ = true;
    delta_ = 0;
    scheduler_.frame = frame_;
    if (!backend_->PollEvents(input_)) quit_ = true;
    input_.BeginFrame(false);
    if (frameHook_) Guard("frame hook", [&] { frameHook_(frameDelta); });
    backend_->Draw(*this);
    // Posted work, a pending scene and deferred destruction stay queued until a frame that is not
    // held.
    return;
  }
  // The first frame after a pause is capped, so a long gap does not push every timer forward at
  // once.
  delta_ = wasPaused_ ? std::min(frameDelta, kResumeDeltaCap) : frameDelta;
  wasPaused_ = false;
  time_ += delta_;
  scheduler_.now = time_;
  scheduler_.frame = frame_;

  if (!pendingScene_.empty()) ApplySceneChange();

  if (!backend_->PollEvents(input_)) quit_ = true;
  input_.BeginFrame();
  if (frameHook_) Guard("frame hook", [&] { frameHook_(frameDelta); });

  {
    std::lock_guard lock(postMutex_);
    // Swapped under the lock but run outside it, so posted work may itself call Post; that work
    // runs in the next frame.
    running_.swap(posted_);
  }
  for (auto& fn : running_) Guard("posted work", fn);
  running_.clear();

  // Components attached by the start and update hooks lie past n and wait for the next frame.
  const size_t n = components_.size();
  for (size_t i = 0; i < n; ++i) {
    auto* c = static_cast<Component*>(HandleTable::Get().Resolve(components_[i]));
    if (c != nullptr && c->enabledHookRan_ && !c->started_) {
      c->started_ = true;
      HookCaller::Start(c);
    }
  }
  for (size_t i = 0; i < n; ++i) {
    auto* c = static_cast<Component*>(HandleTable::Get().Resolve(components_[i]));
    if (c != nullptr && c->enabledHookRan_ && c->started_) HookCaller::Update(c);
  }
  scheduler_.RunDueInvokes();
  scheduler_.RunFrameWaits();
  // Counted again, but started_ keeps newcomers out: if updates grow the list from 10 to 12, the
  // last two are visited and skipped.
  const size_t m = components_.size();
  for (size_t i = 0; i < m; ++i) {
    auto* c = static_cast<Component*>(HandleTable::Get().Resolve(components_[i]));
    if (c != nullptr && c->enabledHookRan_ && c->started_) HookCaller::LateUpdate(c);
  }

  backend_->Draw(*this);
  scheduler_.RunEndOfFrameWaits();

  if (!destroyLater_.empty() || !destroyLaterComponents_.empty()) {
    // Moved to locals so that a Destroy call from these hooks joins the next frame's batch.
    auto objects = std::move(destroyLater_);
    auto comps = std::move(destroyLaterComponents_);
    destroyLater_.clear();
    destroyLaterComponents_.clear();
    for (auto& c : comps) DestroyNow(c.get());
    for (auto& o : objects) DestroyNow(o.get());
  }
  Compact();
}

void Engine::Compact() {
  if (!dirty_) return;
  // Cleared first, so a destruction triggered by a destructor below marks the lists for another
  // pass.
  dirty_ = false;
  for (auto& o : objects_) {
    auto& comps = o->components_;
    for (auto& c : comps) {
      // Parked rather than freed here: destructors run only at the end, when the lists no longer
      // hold empty entries.
      if (c->destroyed_) componentGraveyard_.push_back(std::move(c));
    }
    comps.erase(std::remove(comps.begin(), comps.end(), nullptr), comps.end());
    if (o->destroyed_) graveyard_.push_back(std::move(o));
  }
  objects_.erase(std::remove(objects_.begin(), objects_.end(), nullptr), objects_.end());
  components_.erase(
      std::remove_if(components_.begin(), components_.end(),
                     [](Handle h) { return HandleTable::Get().Resolve(h) == nullptr; }),
      components_.end());
  componentGraveyard_.clear();
  graveyard_.clear();
}

void Engine::RunFor(double seconds) {
  // The small allowance keeps rounding in the summed deltas from adding a frame.
  const double end = time_ + seconds - 1e-9;
  while (time_ < end) Step();
}

bool Engine::StepUntil(const std::function<bool()>& pred, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    if (pred()) return true;
    Step();
  }
  // One last test covers the final step; with maxFrames 0 this is the only one.
  return pred();
}

void Engine::Run() {
  while (!quit_) {
    Step();
    Rest();
  }
}

double Engine::SecondsUntilDue() {
  // Behind a full-screen ad the network's own page counts down at the normal pace.
  if (paused_ || keepAwake_ || !pendingScene_.empty()) return 0;
  {
    std::lock_guard lock(postMutex_);
    if (!posted_.empty()) return 0;
  }
  for (Handle h : components_) {
    auto* c = static_cast<Component*>(HandleTable::Get().Resolve(h));
    // It still awaits OnStart, which only another frame can give it.
    if (c != nullptr && c->enabledHookRan_ && !c->started_) return 0;
  }
  // With time_ at 10, wakeAt_ at 12.5 and the scheduler due in 4, the wait is 2.5 seconds; with no
  // request wakeAt_ is infinite and the scheduler decides.
  const double wake = std::max(0.0, wakeAt_ - time_);
  return std::min(wake, scheduler_.SecondsUntilDue());
}

void Engine::Rest() {
  // Without this, Run could sit waiting for an event after quitting was asked for.
  if (quit_) return;
  backend_->WaitForEvents(SecondsUntilDue());
}

}  // namespace engine
