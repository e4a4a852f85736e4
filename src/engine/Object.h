// Identity and lifetime of engine objects (game objects and components).
// A Handle<T> is the checked reference to keep across frames: once the
// target is destroyed it reads as none.
#pragma once

#include <memory>
#include <stdexcept>

namespace tf {

// Shared between an object and every handle or listener bound to it.
struct LifeToken {
  bool alive = true;
};

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  int GetInstanceID() const { return id_; }
  const std::shared_ptr<LifeToken>& Life() const { return life_; }

 private:
  int id_;
  std::shared_ptr<LifeToken> life_;
};

template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(T* target)  // NOLINT(google-explicit-constructor): a handle stands for its target
      : target_(target), life_(target ? target->Life() : nullptr) {}

  T* Get() const { return life_ && life_->alive ? target_ : nullptr; }
  T* operator->() const {
    T* t = Get();
    if (!t) throw std::logic_error("the referenced object has been destroyed or was never set");
    return t;
  }
  T& operator*() const { return *operator->(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const T* other) const { return Get() == other; }

 private:
  T* target_ = nullptr;
  std::shared_ptr<LifeToken> life_;
};

}  // namespace tf
