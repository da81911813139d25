#pragma once
// Whether the player asked for less motion: animations that only decorate end at once.
namespace engine {

// False until set; one value for the process.
bool ReduceMotion();
void SetReduceMotion(bool on);

}  // namespace engine
