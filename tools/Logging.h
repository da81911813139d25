#pragma once
// The developer tools' one-line log function: writes to the engine log at the info level. The
// screenshot key and the toast write through it; the ad layer will write its "ZV >> " lines
// through it too.
#include <string_view>

namespace Logging {

// Writes the message to the engine log as one line, unchanged.
void Log(std::string_view message);

}  // namespace Logging
