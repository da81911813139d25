#pragma once
// The game in a desktop window.
//
//   zorvan [--fullscreen] [--frames N]
//
// Opens the start scene; --fullscreen starts in full screen; --frames N ends after N frames
// (tests, benchmarks).
int RunWindowedGame(int argc, char** argv);
