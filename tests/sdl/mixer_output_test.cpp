// The window's sound: the audio device opens after the first picture or at the first sound, and
// a machine without one still gets its one log line.
#include "platform/sdl/mixer_output.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/base/log.h"
#include "support/scoped_env.h"

namespace {

std::shared_ptr<const engine::AudioClip> Clip() {
  return std::make_shared<engine::AudioClip>("pop", engine::AudioFormat{44100, 2, 16},
                                             std::string(4410 * 4, '\0'));
}

TEST(MixerOutput, NoDeviceIsOneLineWhenItIsLookedFor) {
  testsupport::ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
  engine::LogCapture log;
  auto out = engine::sdl::OpenMixerOutput();
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(log.Count("no audio device"), 0u) << "looked for before it is needed";
  engine::sdl::OpenMixerDevice(*out);
  out->PlayOneShot(Clip(), {}, 1);
  EXPECT_EQ(out->StartVoice(Clip(), 1, true), -1);
  out->StopVoice(1);
  engine::sdl::OpenMixerDevice(*out);
  EXPECT_EQ(log.Count("no audio device ("), 1u);
  EXPECT_EQ(log.Count("the game runs silent"), 1u);
}

TEST(MixerOutput, TheFirstSoundOpensTheDevice) {
  testsupport::ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  engine::LogCapture log;
  auto out = engine::sdl::OpenMixerOutput();
  const int voice = out->StartVoice(Clip(), 1, true);
  EXPECT_GT(voice, 0);
  out->StopVoice(voice);
  engine::sdl::OpenMixerDevice(*out);  // open already: nothing more
  EXPECT_EQ(log.Count("no audio device"), 0u);
}

}  // namespace
