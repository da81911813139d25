// The input layer: a frame's presses, releases and moves as the backend queued them.
#include <gtest/gtest.h>

#include "platform/engine/input.h"

namespace {

TEST(Input, KeysAndPointerFollowTheQueuedEventsFrameByFrame) {
  // Queued events take effect at BeginFrame, so each block queues first, begins a frame and then
  // looks at the state.
  engine::Input in;
  in.QueueKeyDown("escape");
  in.QueueKeyUp("escape");
  in.QueuePointerMove({10, 20});
  in.BeginFrame();
  EXPECT_TRUE(in.KeyWentDown("escape")) << "a press and release in one frame is both";
  EXPECT_TRUE(in.KeyWentUp("escape"));
  EXPECT_FALSE(in.KeyHeld("escape"));
  EXPECT_FALSE(in.PointerWentDown()) << "a move is no press";
  EXPECT_EQ(in.PointerPosition(), (engine::Vec2{10, 20}));

  in.QueueKeyDown("c");
  in.QueuePointerDown({5, 6});
  in.BeginFrame();
  EXPECT_FALSE(in.KeyWentUp("escape")) << "only in the frame it happened";
  // Held state carries over: "c" stays held in the next frame too, as no release for it is queued.
  EXPECT_TRUE(in.KeyHeld("c"));
  EXPECT_TRUE(in.PointerHeld());

  in.QueueKeyUp("x");  // never pressed
  in.QueuePointerMove({7, 8});
  in.QueuePointerUp({9, 9});
  in.BeginFrame();
  // A release counts only for a key that was down.
  EXPECT_FALSE(in.KeyWentUp("x"));
  EXPECT_TRUE(in.KeyHeld("c"));
  EXPECT_TRUE(in.PointerWentUp());
  // The release carries its own position, which replaces the {7, 8} of the move queued before it.
  EXPECT_EQ(in.PointerPosition(), (engine::Vec2{9, 9}));
}

}  // namespace
