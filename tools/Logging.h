#pragma once
// The developer tools' one-line log function: the ad layer writes its lines through it.
#include <string_view>

namespace Logging {

// Writes the message to the engine log as one line, unchanged.
void Log(std::string_view message);

}  // namespace Logging
