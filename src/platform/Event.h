// A multicast event with zero or one argument. Listeners are appended and
// never removed. A raise calls the listeners present when it began, in the
// order they were added; a listener added during a raise is first called by
// the next raise. Raises may nest: an inner raise completes before the
// outer one moves on. A listener is bound to an owner (a component, or
// else the running engine) and is skipped once the owner is destroyed, so a
// raise never calls into freed memory.
#pragma once

#include <deque>
#include <functional>
#include <memory>

#include "platform/Engine.h"
#include "platform/Object.h"

namespace tf {

template <class... Args>
class Event {
  static_assert(sizeof...(Args) <= 1, "an event carries zero or one argument");

 public:
  using Listener = std::function<void(Args...)>;

  // Bound to `owner`: skipped once it is destroyed.
  void AddListener(const Object& owner, Listener fn) { listeners_.push_back({owner.Life(), std::move(fn)}); }
  // Bound to the running engine (plain objects kept alive by the closure).
  void AddListener(Listener fn) {
    listeners_.push_back({Engine::HasCurrent() ? Engine::Current().Life() : nullptr, std::move(fn)});
  }

  void Invoke(Args... args) const {
    // A deque keeps its elements in place while listeners append to it.
    const size_t n = listeners_.size();
    for (size_t i = 0; i < n; ++i) {
      const Entry& e = listeners_[i];
      if (e.owner && !e.owner->alive) continue;
      e.fn(args...);
    }
  }

  size_t ListenerCount() const { return listeners_.size(); }

 private:
  struct Entry {
    std::shared_ptr<LifeToken> owner;
    Listener fn;
  };
  std::deque<Entry> listeners_;
};

}  // namespace tf
