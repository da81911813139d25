/*
 * Joins the engine's storage, sound, text entry and page services to functions that run on the
 * browser side. Requests go out through the zv_ functions as plain C values, and strings that come
 * back are heap blocks, copied and freed here. Events from the page's text field travel the other
 * way: a callback copies the text and posts a task to the engine, and that task looks up the
 * service in g_textEntry. Until InstallTextEntry has run, such a task finds no receiver and does
 * nothing. OpenStoreAt builds the preference store on local storage, or on memory if there is
 * none.
 */
#include "platform/web/web_platform.h"

#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <unordered_map>
#include <vector>

#include "platform/base/browser.h"
#include "platform/base/log.h"
#include "platform/base/paths.h"
#include "platform/base/reduce_motion.h"
#include "platform/engine/engine.h"
#include "platform/world/text_entry.h"

extern "C" {
int zv_storage_usable();
char* zv_storage_get(const char* key, int keyLen, int* lenOut);
int zv_storage_set(const char* key, int keyLen, const char* value, int valueLen, char* why,
                   int whyLen);
void zv_storage_remove(const char* key, int keyLen);
char* zv_storage_keys(const char* prefix, int prefixLen, int* lenOut);
void zv_audio_listen();
int zv_audio_ready();
int zv_audio_has_clip(int id);
int zv_audio_add_clip(int id, const char* samples, int bytes, int channels, int rate, int bits);
int zv_audio_play(int id, float volume, int loop);
void zv_audio_stop(int voice);
void zv_open_tab(const char* url);
void zv_screen_awake(int on);
void zv_page_first_frame();
void zv_page_frame_time(double ms);
char* zv_page_query(const char* name);
char* zv_page_address();
int zv_reduce_motion_watch(void (*changed)(int));
void zv_announce(const char* text, int len);
void zv_field_open(const char* value, void (*changed)(char*), void (*submitted)());
void zv_field_close();
void zv_copy_text(const char* text);
}

namespace engine::web {
namespace {

int Size(const std::string& s) {
  return static_cast<int>(s.size());
}

// Takes over a block the browser side allocated.
std::string Take(char* block, int len) {
  if (block == nullptr) return {};
  // The explicit length keeps zero bytes inside a value, where a copy up to the first terminator
  // would cut it short.
  std::string s(block, static_cast<size_t>(len));
  std::free(block);
  return s;
}

class LocalStorageArea : public KeyValueArea {
 public:
  std::optional<std::string> Get(const std::string& key) override {
    int len = 0;
    char* block = zv_storage_get(key.data(), Size(key), &len);
    // Take turns null into an empty string, so null is caught first to keep a missing key apart
    // from a stored empty value.
    if (block == nullptr) return std::nullopt;
    return Take(block, len);
  }
  void Set(const std::string& key, const std::string& value) override {
    // Zero-filled, so the message below is still a terminated string if no reason is written into
    // it.
    char why[128] = {};
    if (zv_storage_set(key.data(), Size(key), value.data(), Size(value), why, sizeof why) == 0)
      throw std::runtime_error(std::string("the browser's storage refused it (") + why + ")");
  }
  void Remove(const std::string& key) override { zv_storage_remove(key.data(), Size(key)); }
  // The keys arrive packed in one block, each as a four-byte length, lowest byte first, followed
  // by its bytes. For example 3 0 0 0 'a' 'b' 'c' gives n = 3 and the key "abc", and the next
  // length starts at offset 7.
  std::vector<std::string> Keys(const std::string& prefix) override {
    int len = 0;
    const std::string block = Take(zv_storage_keys(prefix.data(), Size(prefix), &len), len);
    std::vector<std::string> out;
    for (size_t at = 0; at + 4 <= block.size();) {
      uint32_t n = 0;
      // The step through uint8_t matters where char is signed: a length byte of 200 would
      // otherwise widen to a negative number and set the upper bits of n.
      for (int i = 0; i < 4; ++i)
        n |= static_cast<uint32_t>(static_cast<uint8_t>(block[at + i])) << (8 * i);
      at += 4;
      out.push_back(block.substr(at, n));
      at += n;
    }
    return out;
  }
};

class WebAudioOutput : public AudioOutput {
 public:
  WebAudioOutput() { zv_audio_listen(); }

  void PlayOneShot(std::shared_ptr<const AudioClip> clip, Vec3 /*position*/,
                   float volume) override {
    Start(clip, volume, false);
  }
  int StartVoice(std::shared_ptr<const AudioClip> clip, float volume, bool loop) override {
    const int voice = Start(clip, volume, loop);
    // Start reports "nothing plays" as 0, while callers of StartVoice get -1 for it; StopVoice
    // ignores both.
    return voice > 0 ? voice : -1;
  }
  void StopVoice(int id) override {
    if (id > 0) zv_audio_stop(id);
  }

 private:
  int Start(const std::shared_ptr<const AudioClip>& clip, float volume, bool loop) {
    // Returning before the id is assigned means a clip requested while audio is not ready leaves
    // no entry behind.
    if (!clip || clip->Samples().empty() || zv_audio_ready() == 0) return 0;
    // The size is read before the insertion, so the first clip gets id 1 and the second id 2; a
    // clip already filed keeps its id. Entries are not erased, which keeps size + 1 unique.
    auto [it, added] = ids_.try_emplace(clip.get(), Known{clip, static_cast<int>(ids_.size()) + 1});
    const int id = it->second.id;
    // Asks the browser side rather than relying on the entry being new, so a clip whose samples
    // were refused is offered again on its next play.
    if (zv_audio_has_clip(id) == 0) {
      const AudioFormat& f = clip->Format();
      if (zv_audio_add_clip(id, clip->Samples().data(), Size(clip->Samples()), f.channels,
                            f.sampleRate, f.bitsPerSample) == 0) {
        LogError("sound " + clip->Name() + ": the browser cannot take its samples");
        return 0;
      }
    }
    return zv_audio_play(id, volume, loop ? 1 : 0);
  }

  struct Known {
    std::shared_ptr<const AudioClip> clip;  // keeps the address the id is filed under
    int id = 0;
  };
  std::unordered_map<const AudioClip*, Known> ids_;
};

}  // namespace

std::unique_ptr<KeyValueArea> OpenLocalStorage() {
  if (zv_storage_usable() == 0) return nullptr;
  return std::make_unique<LocalStorageArea>();
}

std::unique_ptr<AudioOutput> OpenWebAudioOutput() {
  return std::make_unique<WebAudioOutput>();
}

bool OpenInNewTab(const std::string& url) {
  if (const std::string why = WebAddressProblem(url); !why.empty()) return false;
  zv_open_tab(url.c_str());
  return true;
}

void KeepScreenAwake(bool on) {
  zv_screen_awake(on ? 1 : 0);
}

// The setting at the time of the call is only returned, not passed to SetReduceMotion here. The
// lambda captures nothing, as it must to convert to a plain C function pointer.
bool WatchReduceMotion() {
  return zv_reduce_motion_watch([](int on) { SetReduceMotion(on != 0); }) != 0;
}

void Announce(const std::string& text) {
  zv_announce(text.data(), Size(text));
}

std::optional<std::string> PageQuery(const char* name) {
  char* v = zv_page_query(name);
  if (v == nullptr) return std::nullopt;
  std::string s(v);
  std::free(v);
  return s;
}

void NotifyFirstFrame() {
  zv_page_first_frame();
}

void NotifyFrameTime(double ms) {
  zv_page_frame_time(ms);
}

namespace {
TextEntryService* g_textEntry = nullptr;  // the page's one game

// The page's field changed or took an Enter: handed to the game on its next frame, which the
// post wakes.
void FieldChanged(char* value) {
  // The text is copied and the block freed before posting, because the posted task runs later and
  // needs its own copy.
  std::string text = value != nullptr ? value : "";
  std::free(value);
  Engine::Get().Post([text] {
    if (g_textEntry != nullptr) g_textEntry->FieldChanged(text);
  });
}
void FieldSubmitted() {
  Engine::Get().Post([] {
    if (g_textEntry != nullptr) g_textEntry->FieldSubmitted();
  });
}
}  // namespace

std::string PageAddress() {
  char* v = zv_page_address();
  std::string out = v != nullptr ? v : "";
  std::free(v);
  return out;
}

void InstallTextEntry(TextEntryService& entry) {
  // Set before the hooks, so a field opened through them already has its receiver. The pointer
  // does not own the entry, which must outlive the tasks that use it.
  g_textEntry = &entry;
  entry.SetFieldHooks({[](const std::string& value) {
                         zv_field_open(value.c_str(), &FieldChanged, &FieldSubmitted);
                       },
                       [] { zv_field_close(); }});
  // Copying goes through the page (the Clipboard API or a field to copy from); reading the
  // clipboard needs the player's leave in a browser, so pasting goes through the page's field.
  entry.SetClipboardHandlers(
      [](const std::string& text) {
        // zv_copy_text returns nothing, so true says only that the text was handed to the page.
        zv_copy_text(text.c_str());
        return true;
      },
      [] { return std::string(); });
}

}  // namespace engine::web

namespace engine {

// In the browser the store's "file" names its keys in the page's local storage.
std::unique_ptr<PrefStore> OpenStoreAt(const std::filesystem::path& file) {
  std::unique_ptr<KeyValueArea> area = web::OpenLocalStorage();
  if (area == nullptr) {
    LogError(
        "Preferences: the browser keeps no storage for this page; progress will not be "
        "saved in this run");
    // Memory stands in for the missing storage, so callers get a working store either way.
    area = std::make_unique<MemoryArea>();
  }
  return std::make_unique<KeyValuePrefStore>(file.string(), std::move(area));
}

}  // namespace engine
