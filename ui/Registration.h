#pragma once
// Registers every component type of the game (the puzzle core's and the screens'), the buttons'
// click handlers, and connects the core to the shared loading panel and the level-failed
// panel. Safe to call more than once.
void RegisterGameComponents();
