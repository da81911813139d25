/*
 * Numbers components upwards from 1 within the current services; Roster::Join sorts by these.
 */
#include "platform/world/roster.h"

namespace engine {
namespace {
struct CreationOrder {
  uint64_t next = 0;
};
}  // namespace

uint64_t NextCreationOrder() {
  return ++CurrentServices().Get<CreationOrder>().next;
}

}  // namespace engine
