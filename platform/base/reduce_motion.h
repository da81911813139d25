#pragma once
// Whether the player asked for less motion: effects that only decorate (a shake, a wobble) are
// left out or shown at once. Off unless set; one value per game run (see services.h).
namespace engine {

bool ReduceMotion();
void SetReduceMotion(bool on);

}  // namespace engine
