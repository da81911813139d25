#pragma once
// The error raised when an operation is not valid in the object's current state: a walk over too
// few elements, showing a panel that is already shown, hiding one that is already hidden.
#include <stdexcept>

struct InvalidOperationError : std::logic_error {
  using std::logic_error::logic_error;
};
