#pragma once
// The engine's world services: camera, sprites, 2-D shapes and the point query, animation,
// outline, sparkles, audio, vibration and the screen's sleep, and the assets they load.
//
//   Camera, Camera::Main()            camera.h
//   SpriteRenderer, Sprite            sprite_renderer.h, sprite.h
//   BoxCollider2D, CircleCollider2D,
//   Physics2D::OverlapPoint           physics2d.h
//   Animator, AnimationClip           animator.h, animation_clip.h
//   Outline, Sparkle                  outline.h, sparkle.h
//   Audio(), AudioSource, AudioClip   audio.h, audio_clip.h
//   Vibration()                       vibration.h
//   Screen() (keeping it awake)       screen.h
//   TextAsset                         text_asset.h
//   BuildDrawList (for backends)      draw_list.h
#include "platform/world/animator.h"
#include "platform/world/audio.h"
#include "platform/world/camera.h"
#include "platform/world/outline.h"
#include "platform/world/physics2d.h"
#include "platform/world/screen.h"
#include "platform/world/sparkle.h"
#include "platform/world/sprite_renderer.h"
#include "platform/world/text_asset.h"
#include "platform/world/vibration.h"

namespace engine {

// Registers every world component under its plain name ("Camera", "SpriteRenderer",
// "BoxCollider2D", "CircleCollider2D", "Animator", "Outline", "Sparkle", "AudioSource") and
// gives the current engine fresh world services: an empty sound record without output, vibration
// supported with a zero count, the screen's sleep as the system has it. Call it at start, before
// a backend installs its outputs; test fixtures call it for each test.
void RegisterWorldComponents();

}  // namespace engine
