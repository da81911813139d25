#pragma once
// Registers every component type of the puzzle core (and the engine's world components) under
// its name, so scene descriptions can create them. Safe to call more than once.
void RegisterCoreComponents();
