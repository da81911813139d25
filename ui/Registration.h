#pragma once
// Registers every component type of the screens under its name, each with the click handlers
// its buttons may name ("<component type>.<operation>"). Safe to call more than once.
void RegisterScreenComponents();
