#pragma once
// The game in a desktop window.
//
//   zorvan [--fullscreen] [--scene NAME] [--mode Easy|Normal|Hard] [--frames N]
//
// --scene opens that scene first; by default the menu, or while there is none the game scene
// on the next level of --mode. --frames N ends after N frames (tests, benchmarks).
int RunWindowedGame(int argc, char** argv);
