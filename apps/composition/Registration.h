#pragma once
// The composition root: registers every component type of the game (the puzzle core's, the ad
// service's and the screens', each from its own layer's list, with the buttons' click handlers)
// and connects the core to the shared loading panel and the level-failed panel. Safe to call
// more than once.
void RegisterGameComponents();
