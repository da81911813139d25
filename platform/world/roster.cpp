#include "platform/world/roster.h"

namespace engine {

uint64_t NextCreationOrder() {
  static uint64_t next = 0;
  return ++next;
}

}  // namespace engine
