#pragma once
// Objects set up by an explicit call after creation.

class Zorvan_IInitializable {
 public:
  virtual ~Zorvan_IInitializable() = default;
  virtual bool Initialized() const = 0;
  virtual void Init() = 0;
};

// Set up with one item (a holder with its starting balls).
template <class T>
class IInitializable {
 public:
  virtual ~IInitializable() = default;
  virtual bool Initialized() const = 0;
  virtual void Init(T item) = 0;
};
