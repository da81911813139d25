// Sound and vibration records, asset loading and its errors, scene binding, the draw list.
#include <gtest/gtest.h>

#include <string>

#include "platform/base/log.h"
#include "platform/world/draw_list.h"
#include "platform/world/world.h"
#include "support/engine_fixture.h"

namespace {

using engine::Audio;
using engine::AudioClip;
using engine::AudioSource;
using engine::Object;
using engine::Vec3;

// Fixture for the services and asset loaders. Files are registered in memory under asset paths, so
// the loaders can be given good, damaged and missing ones without touching the disk.
class WorldServicesTest : public testsupport::EngineTest {
 protected:
  WorldServicesTest() { engine::RegisterWorldComponents(); }
  // The bytes may be binary: the WAV and PNG builders below pass their output through here.
  void Register(const std::string& path, std::string bytes) {
    eng.Scenes().RegisterText(path, std::move(bytes));
  }
  // The message of the DataError a load raises, or "" when it loads.
  template <class Load>
  static std::string LoadError(Load load) {
    // Only DataError is caught. A load that throws something else escapes and fails the test, so
    // the error type is checked along with the message.
    try {
      load();
    } catch (const engine::DataError& e) {
      return e.what();
    }
    return "";
  }
};

// A minimal PCM WAV: 16-bit mono at 1000 Hz with `frames` silent frames.
std::string Wav(int frames) {
  // Writes the low n bytes of v, lowest first, as WAV headers need.
  auto le = [](uint32_t v, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += static_cast<char>(v >> (8 * i) & 0xFF);
    return s;
  };
  // Two bytes for each 16-bit mono frame.
  const uint32_t data = static_cast<uint32_t>(frames) * 2;
  // The RIFF size leaves out its own first 8 bytes: 44 header bytes less 8 are 36, plus the data.
  // For 250 frames the data is 500 bytes, the RIFF size 536 and the sound lasts 0.25 s.
  return "RIFF" + le(36 + data, 4) + "WAVE" + "fmt " + le(16, 4) + le(1, 2) + le(1, 2) +
         le(1000, 4) + le(2000, 4) + le(2, 2) + le(16, 2) + "data" + le(data, 4) +
         std::string(data, '\0');
}

// The first 33 bytes of a PNG of the given size.
std::string PngHeader(uint32_t w, uint32_t h) {
  // PNG numbers are stored highest byte first.
  auto be = [](uint32_t v) {
    return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16 & 0xFF),
                       static_cast<char>(v >> 8 & 0xFF), static_cast<char>(v & 0xFF)};
  };
  // The explicit lengths matter for the second literal, which contains zero bytes and would
  // otherwise end at the first of them. The checksum is written as 0 and no pixel data follows, so
  // the result only suits code that reads the header.
  return std::string("\x89PNG\r\n\x1a\n", 8) + be(13) + "IHDR" + be(w) + be(h) +
         std::string("\x08\x06\x00\x00\x00", 5) + be(0);
}

TEST_F(WorldServicesTest, SoundsPlayedAreRecordedWithVolumePositionAndFrame) {
  Register("sounds/pop.wav", Wav(250));
  auto pop = AudioClip::Load("sounds/pop.wav");
  EXPECT_EQ(pop->Name(), "pop");
  EXPECT_FLOAT_EQ(pop->Duration(), 0.25f);
  // Two frames pass first, so the recorded frame number below is 2 and not a default 0.
  eng.Step(2);
  Audio().PlayClipAtPoint(pop, {1, 2, -10}, 0.5f);
  Audio().PlayClipAtPoint(nullptr, {}, 1);
  ASSERT_EQ(Audio().Played().size(), 1u) << "no clip, no sound";
  const engine::PlayedSound& s = Audio().Played()[0];
  EXPECT_EQ(s.clip, "pop");
  EXPECT_FLOAT_EQ(s.volume, 0.5f);
  EXPECT_EQ(s.position, Vec3(1, 2, -10));
  EXPECT_EQ(s.frame, 2u);
  // A clip played at a point has no AudioSource behind it, so there is no object name to record.
  EXPECT_EQ(s.source, "");

  Object* button = eng.CreateObject("button");
  // Switched off before the source is added, so Play() is first tried on an inactive object.
  button->SetActive(false);
  auto* src = button->AddComponent<AudioSource>();
  src->SetClip(pop);
  src->Play();
  EXPECT_EQ(Audio().CountPlayed("pop"), 1u) << "an inactive source plays nothing";
  button->SetActive(true);
  src->Play();
  EXPECT_EQ(Audio().CountPlayed("pop"), 2u);
  EXPECT_EQ(Audio().Played().back().source, "button");
  EXPECT_TRUE(src->IsPlaying());
  // The clip lasts 0.25 s, so 0.3 s takes it past its end.
  eng.RunFor(0.3);
  EXPECT_FALSE(src->IsPlaying()) << "a clip without loop ends after its duration";
  src->SetEnabled(false);
  src->Play();
  EXPECT_EQ(Audio().CountPlayed("pop"), 2u) << "a disabled source plays nothing";
  Audio().ClearPlayed();
  EXPECT_TRUE(Audio().Played().empty());
}

// A long headless run: the record keeps the newest sounds only, the counts stay exact, and a
// reader may take the record.
TEST_F(WorldServicesTest, TheSoundRecordKeepsTheNewestSoundsAndExactCounts) {
  Register("sounds/pop.wav", Wav(10));
  Register("sounds/win.wav", Wav(10));
  auto pop = AudioClip::Load("sounds/pop.wav");
  auto win = AudioClip::Load("sounds/win.wav");
  const size_t limit = Audio().RecordLimit();
  // Far more plays than the record holds. Every fourth one, starting with the first, is the win
  // sound: 5 * limit of them, leaving 15 * limit pops.
  for (size_t i = 0; i < 20 * limit; ++i) Audio().PlayClipAtPoint(i % 4 == 0 ? win : pop, {}, 1);
  // The position is unlike the others, so the newest entry can be told apart at the end of the
  // record.
  Audio().PlayClipAtPoint(win, {7, 0, 0}, 0.25f);
  ASSERT_EQ(Audio().Played().size(), limit);
  EXPECT_EQ(Audio().Played().back().position, Vec3(7, 0, 0)) << "the newest sound is kept";
  EXPECT_EQ(Audio().CountPlayed("win"), 5 * limit + 1);
  EXPECT_EQ(Audio().CountPlayed("pop"), 15 * limit);

  // Hands the record over and leaves it empty, while the running counts go on.
  const auto taken = Audio().TakePlayed();
  EXPECT_EQ(taken.size(), limit);
  EXPECT_TRUE(Audio().Played().empty());
  EXPECT_EQ(Audio().CountPlayed("win"), 5 * limit + 1) << "taking the record keeps the counts";
  // The limit can be changed during a run: the third of the next three sounds pushes out the
  // first.
  Audio().SetRecordLimit(2);
  for (int i = 0; i < 3; ++i) Audio().PlayClipAtPoint(pop, {}, 1);
  EXPECT_EQ(Audio().Played().size(), 2u);
  Audio().ClearPlayed();
  // ClearPlayed() resets the counts as well, which TakePlayed() does not.
  EXPECT_EQ(Audio().CountPlayed("pop"), 0u);
}

TEST_F(WorldServicesTest, VibrationCountsRequestsAndReportsSupport) {
  EXPECT_TRUE(engine::Vibration().Supported());
  engine::Vibration().Vibrate();
  engine::Vibration().SetSupported(false);
  EXPECT_FALSE(engine::Vibration().Supported());
  engine::Vibration().Vibrate();
  EXPECT_EQ(engine::Vibration().Count(), 2) << "requests are counted with or without support";
  // Registering again replaces the services, so the count and the support flag go back to their
  // starting values.
  engine::RegisterWorldComponents();
  EXPECT_EQ(engine::Vibration().Count(), 0);
  EXPECT_TRUE(engine::Vibration().Supported()) << "fresh services";
}

TEST_F(WorldServicesTest, AssetsLoadOncePerPathAndBadOnesNameTheirPath) {
  Register("sprites/a.png", PngHeader(64, 32));
  Register("sprites/b.png", PngHeader(64, 32));
  // A sidecar is found under the picture's own path with .json added.
  Register("sprites/b.png.json", R"({"pixelsPerUnit": 32, "pivot": [0.5, 0]})");
  auto a = engine::Sprite::Load("sprites/a.png");
  // The variable a still holds the sprite here, which is what keeps the loaded one available to
  // share.
  EXPECT_EQ(a, engine::Sprite::Load("sprites/a.png")) << "one load per path while held";
  EXPECT_EQ(a->PixelSize(), (engine::Vec2Int{64, 32}));
  // Extents are half sizes: 64 / 100 / 2 = 0.32.
  EXPECT_FLOAT_EQ(a->LocalBounds().extents.x, 0.32f) << "100 pixels per unit by default";
  auto b = engine::Sprite::Load("sprites/b.png");
  // 64 / 32 / 2 = 1. The picture is 32 / 32 = 1 unit high with its pivot on the bottom edge, so
  // its middle lies 0.5 above the pivot.
  EXPECT_FLOAT_EQ(b->LocalBounds().extents.x, 1) << "pixels per unit from the sidecar";
  EXPECT_FLOAT_EQ(b->LocalBounds().center.y, 0.5f) << "pivot from the sidecar";

  Register("sprites/bad.png", "GIF89a and some more bytes to pass a length check....");
  Register("sprites/badside.png", PngHeader(8, 8));
  Register("sprites/badside.png.json", R"({"pixelsPerUnit": 0})");
  Register("sounds/bad.wav", "RIFF\x10\0\0\0WAVEjunk");
  // The second key is earlier than the first, so the error should point at index 1 of the track.
  Register("anim/bad.json", R"({"duration": 0.2, "scale": [{"time": 0.1, "value": 1},
                                                           {"time": 0.05, "value": 2}]})");
  // A misspelt member is refused rather than ignored, which would leave a clip that quietly does
  // nothing.
  Register("anim/typo.json", R"({"duration": 0.2, "scales": []})");
  struct Case {
    const char* name;
    std::string message;
    // Each of these has to occur somewhere in the message. A load that succeeds gives an empty
    // message and so fails here too.
    std::vector<std::string> parts;
  };
  // The loads run while this array is being built; the loop below only compares texts.
  const Case cases[] = {
      {"missing picture",
       LoadError([] { engine::Sprite::Load("sprites/none.png"); }),
       {"sprites/none.png"}},
      {"not a PNG",
       LoadError([] { engine::Sprite::Load("sprites/bad.png"); }),
       {"sprites/bad.png", "not a PNG"}},
      {"bad sidecar",
       LoadError([] { engine::Sprite::Load("sprites/badside.png"); }),
       {"sprites/badside.png.json", "pixelsPerUnit"}},
      {"missing sound", LoadError([] { AudioClip::Load("sounds/none.wav"); }), {"sounds/none.wav"}},
      {"not a WAV", LoadError([] { AudioClip::Load("sounds/bad.wav"); }), {"sounds/bad.wav"}},
      {"keys out of order",
       LoadError([] { engine::AnimationClip::Load("anim/bad.json"); }),
       {"anim/bad.json", "scale[1]", "time order"}},
      {"unknown clip member",
       LoadError([] { engine::AnimationClip::Load("anim/typo.json"); }),
       {"anim/typo.json", "scales"}},
      {"missing text",
       LoadError([] { engine::TextAsset::Load("levels/none.json"); }),
       {"levels/none.json"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& part : c.parts)
      EXPECT_NE(c.message.find(part), std::string::npos) << c.message;
  }
}

// Covers the ways a scene sets components up: plain values, asset paths, a list of animator
// states, and the enabled flag, which stands beside the fields and not among them.
constexpr const char* kScene = R"({"objects": [
  {"id": "cam", "name": "Main Camera", "position": [0, 0, -10],
   "components": [{"type": "Camera", "fields": {"orthographicSize": 5,
                                                "backgroundColor": "#102030"}}]},
  {"id": "tube", "position": [1, -2, 0], "components": [
    {"type": "SpriteRenderer", "fields": {"sprite": "sprites/t.png", "color": [1, 0, 0],
                                          "sortingOrder": 2}},
    {"type": "BoxCollider2D", "fields": {"size": [1, 4], "offset": [0, 0.5]}},
    {"type": "AudioSource", "fields": {"clip": "sounds/put.wav", "volume": 0.5,
                                       "playOnEnable": true}}]},
  {"id": "ball", "position": [-1, 1, 0], "components": [
    {"type": "CircleCollider2D", "fields": {"radius": 0.4}},
    {"type": "Animator", "fields": {"states": [{"name": "Scaleup", "clip": "anim/up.json"}],
                                    "speed": 2}},
    {"type": "Outline", "fields": {"hidden": true}},
    {"type": "Sparkle", "enabled": false}]}]})";

TEST_F(WorldServicesTest, SceneDescriptionBindsWorldComponentsAndTapsReachShapes) {
  // The assets have to be registered before the load, because binding the scene's fields loads
  // them by path.
  Register("sprites/t.png", PngHeader(100, 400));
  Register("sounds/put.wav", Wav(100));
  Register("anim/up.json", R"({"duration": 0.1, "scale": [{"time": 0.1, "value": 1.2}]})");
  AddScene("world", kScene);
  ASSERT_TRUE(eng.LoadSceneNow("world"));
  engine::Camera* cam = engine::Camera::Main();
  ASSERT_NE(cam, nullptr);
  // The hex pairs 10, 20 and 30 are 16, 32 and 48; alpha is 1 when the colour gives none.
  EXPECT_EQ(cam->BackgroundColor(), (engine::Color{16 / 255.0f, 32 / 255.0f, 48 / 255.0f, 1}));
  Object* tube = eng.FindObject("tube");
  auto* r = tube->GetComponent<engine::SpriteRenderer>();
  // A sprite is named after its file, without folder or extension.
  EXPECT_EQ(r->GetSprite()->Name(), "t");
  EXPECT_EQ(r->SortingOrder(), 2);
  EXPECT_EQ(tube->GetComponent<engine::BoxCollider2D>()->Offset(), (engine::Vec2{0, 0.5f}));
  ASSERT_EQ(Audio().Played().size(), 1u) << "play on enable";
  EXPECT_EQ(Audio().Played()[0].source, "tube");
  Object* ball = eng.FindObject("ball");
  auto* anim = ball->GetComponent<engine::Animator>();
  EXPECT_TRUE(anim->HasState("Scaleup"));
  EXPECT_FLOAT_EQ(anim->Speed(), 2);
  EXPECT_TRUE(ball->GetComponent<engine::Outline>()->Hidden());
  EXPECT_FALSE(ball->GetComponent<engine::Sparkle>()->Playing());

  // A tap on the tube's top goes screen -> world -> shape.
  eng.GetInput().QueueTap(cam->WorldToScreenPoint({1, 0.4f, 0}));
  // The box is centred at -2 + 0.5 = -1.5 and is 4 high, so it reaches from y -3.5 to 0.5. The tap
  // at 0.4 is inside only because of the collider's offset; without it the top would be at 0.
  eng.Step();
  ASSERT_TRUE(eng.GetInput().PointerWentDown());
  const engine::Vec2 world = cam->ScreenToWorldPoint(eng.GetInput().PointerPosition());
  const engine::Collider2D* hit = engine::Physics2D::OverlapPoint(world);
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(hit->GetObject(), tube);

  AddScene("broken", R"({"objects": [{"id": "x", "components": [
    {"type": "SpriteRenderer", "fields": {"sprite": 7}}]}]})");
  engine::LogCapture log;
  EXPECT_FALSE(eng.LoadSceneNow("broken")) << "a field of the wrong kind is still an error";
  EXPECT_TRUE(log.Contains("scenes/broken.json")) << log.Texts().front();
}

// A scene whose picture, sound or clip file is missing or damaged opens with a stand-in for it:
// one error line per file, naming it and where the scene names it.
TEST_F(WorldServicesTest, AMissingOrDamagedAssetOfASceneTakesItsStandIn) {
  Register("sounds/bad.wav", "RIFF\x10\0\0\0WAVEjunk");
  AddScene("gaps", R"({"objects": [
    {"id": "a", "components": [
      {"type": "SpriteRenderer", "fields": {"sprite": "sprites/missing.png"}},
      {"type": "AudioSource", "fields": {"clip": "sounds/bad.wav", "playOnEnable": true}},
      {"type": "Animator", "fields": {"states": [{"name": "Grow", "clip": "anim/none.json"}]}}]},
    {"id": "b", "components": [
      {"type": "SpriteRenderer", "fields": {"sprite": "sprites/missing.png"}}]}]})");
  // Captured before the load, since the error lines are written while the scene opens.
  engine::LogCapture log;
  ASSERT_TRUE(eng.LoadSceneNow("gaps"));
  const auto picture = eng.FindObject("a")->GetComponent<engine::SpriteRenderer>()->GetSprite();
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->Name(), "missing");
  EXPECT_EQ(picture->PixelSize(), (engine::Vec2Int{64, 64}));
  EXPECT_EQ(engine::ReadPngSize(picture->Png(), "stand-in"), (engine::Vec2Int{64, 64}))
      << "a picture a drawing backend shows";
  EXPECT_EQ(eng.FindObject("b")->GetComponent<engine::SpriteRenderer>()->GetSprite(), picture);
  ASSERT_EQ(Audio().Played().size(), 1u) << "the sound plays, as silence";
  EXPECT_EQ(Audio().Played()[0].clip, "bad");
  auto* anim = eng.FindObject("a")->GetComponent<engine::Animator>();
  ASSERT_TRUE(anim->HasState("Grow"));
  // Taken before the state plays, to compare with the scale after two frames of it.
  const Vec3 scale = eng.FindObject("a")->LocalScale();
  anim->Play("Grow");
  eng.Step();
  eng.Step();
  EXPECT_EQ(eng.FindObject("a")->LocalScale(), scale) << "the stand-in clip changes nothing";

  // The start of the place given in each error line; the component, the field and the effect
  // follow it.
  const std::string scene = "(scenes/gaps.json: at object 'a'.";
  const std::vector<std::string> lines = {
      "sprites/missing.png: cannot read ", scene + "SpriteRenderer.sprite); a checkerboard",
      "sounds/bad.wav: not a WAV file",    scene + "AudioSource.clip); it plays silence",
      "anim/none.json: cannot read ",      scene + "Animator.states[0].clip); it plays as a clip"};
  for (const auto& part : lines) EXPECT_TRUE(log.Contains(part)) << part;
  EXPECT_EQ(log.Count(""), 3u) << "one line a file, though two objects name the picture";

  EXPECT_NE(LoadError([] { engine::Sprite::Load("sprites/missing.png"); }), "")
      << "a load of the path itself still reads the file";
  // Opening the scene again works as before and adds no lines to the log.
  ASSERT_TRUE(eng.LoadSceneNow("gaps"));
  EXPECT_EQ(log.Count(""), 3u) << "said once a game run";
}

TEST_F(WorldServicesTest, DrawListIsBackToFrontAndLeavesOutWhatIsNotSeen) {
  auto pic = std::make_shared<const engine::Sprite>("pic", engine::Vec2Int{100, 100});
  Object* camObj = eng.CreateObject("Main Camera");
  auto* cam = camObj->AddComponent<engine::Camera>();
  // Clears bit 5 and leaves the others set, so the camera skips layer 5 only.
  cam->SetCullingMask(~(1 << 5));
  // Makes an object with the shared picture on the given layer and sorting order.
  auto add = [&](const char* name, int order, int layer) {
    Object* o = eng.CreateObject(name);
    o->SetLayer(layer);
    auto* r = o->AddComponent<engine::SpriteRenderer>();
    r->SetSprite(pic);
    r->SetSortingOrder(order);
    return o;
  };
  // Created before back on purpose of the check: the list must follow the sorting order and not
  // the order of creation.
  add("front", 3, 0);
  Object* back = add("back", -1, 0);
  add("culled", 0, 5);
  auto* ring = back->AddComponent<engine::Outline>();
  engine::DrawList list;
  engine::BuildDrawList(list);
  // The outline's silhouette, back and front; culled is left out because of its layer.
  ASSERT_EQ(list.items.size(), 3u);
  EXPECT_EQ(list.items[0].sortingOrder, -1);
  EXPECT_TRUE(list.items[0].silhouette) << "the outline lies below its sprite";
  EXPECT_FALSE(list.items[1].silhouette);
  EXPECT_EQ(list.items[2].sortingOrder, 3);
  // Hiding the outline removes its silhouette but not the sprite it belongs to, which leaves two
  // items.
  ring->SetHidden(true);
  engine::BuildDrawList(list);
  EXPECT_EQ(list.items.size(), 2u);
}

}  // namespace
