#pragma once
// Registers the ad service and the banner placement components with the scene loader. Safe to
// call more than once.
void RegisterAdComponents();
