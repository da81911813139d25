#pragma once
// Registers every component type of the puzzle core (with the engine's world components and the
// developer tools') under its name, so scene descriptions can create them. Safe to call more
// than once.
void RegisterCoreComponents();
