/*
 * Finds the services current on a thread, preferring an installed set over the thread's own, which
 * is made when first needed.
 */
#include "platform/base/services.h"

#include <atomic>

namespace engine {
namespace {
thread_local Services* t_current = nullptr;
thread_local std::unique_ptr<Services> t_own;
}  // namespace

Services::~Services() {
  // Newest first; a service that a destructor asks for again is made anew and goes too.
  while (!made_.empty()) {
    const size_t slot = made_.back();
    made_.pop_back();
    std::unique_ptr<Entry> entry = std::move(slots_[slot]);
    entry.reset();
  }
}

size_t Services::NewSlot() {
  // Slot numbers are shared by all threads, hence the atomic counter; a type keeps one number in
  // every Services.
  static std::atomic<size_t> next{0};
  return next.fetch_add(1);
}

void Services::Put(size_t slot, std::unique_ptr<Entry> entry) {
  if (slot >= slots_.size()) slots_.resize(slot + 1);
  slots_[slot] = std::move(entry);
  made_.push_back(slot);
}

Services& CurrentServices() {
  if (t_current != nullptr) return *t_current;
  if (t_own == nullptr) t_own = std::make_unique<Services>();
  return *t_own;
}

std::unique_ptr<Services> TakeThreadServices() {
  // Moving leaves t_own null, so the thread's next fallback lookup builds a fresh set.
  std::unique_ptr<Services> taken = std::move(t_own);
  return taken != nullptr ? std::move(taken) : std::make_unique<Services>();
}

void SetCurrentServices(Services* services) {
  t_current = services;
}

}  // namespace engine
