/*
 * Passes the view straight to engine::LogInfo, adding no prefix or filter.
 */
#include "tools/Logging.h"

#include "platform/base/log.h"

namespace Logging {

void Log(std::string_view message) {
  engine::LogInfo(message);
}

}  // namespace Logging
