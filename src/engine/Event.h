// A multicast event with zero or one argument. Listeners are appended; the
// game has no way to take one off. A raise calls the listeners present when
// it began, in the order they were added; a listener added during a raise is
// first called by the next raise. Raises may nest: an inner raise completes
// before the outer one moves on. A listener is bound to an owner (a
// component, or else the running engine): once the owner is destroyed its
// listener is never called again and is dropped from the list (when a raise
// that met it has ended, or when the list has grown since it was last
// swept), so a raise never calls into freed memory and no list grows with
// objects that are gone.
#pragma once

#include <algorithm>
#include <deque>
#include <functional>
#include <memory>

#include "engine/Engine.h"
#include "engine/Object.h"

namespace tf {

template <class... Args>
class Event {
  static_assert(sizeof...(Args) <= 1, "an event carries zero or one argument");

 public:
  using Listener = std::function<void(Args...)>;

  // Bound to `owner`: dropped once it is destroyed.
  void AddListener(const Object& owner, Listener fn) { Add(owner.Life(), std::move(fn)); }
  // Bound to the running engine (plain objects kept alive by the closure).
  void AddListener(Listener fn) { Add(Engine::HasCurrent() ? Engine::Current().Life() : nullptr, std::move(fn)); }

  void Invoke(Args... args) {
    // A deque keeps its elements in place while listeners append to it;
    // entries are only erased once no raise of this event is running.
    ++raising_;
    struct Done {
      Event& e;
      ~Done() { e.RaiseEnded(); }
    } done{*this};
    const size_t n = listeners_.size();
    for (size_t i = 0; i < n; ++i) {
      const Entry& e = listeners_[i];
      if (Gone(e)) {
        metGone_ = true;
        continue;
      }
      e.fn(args...);
    }
  }

  // Drops the listeners whose owner is gone (no-op during a raise).
  void RemoveGoneListeners() {
    if (raising_ > 0) return;
    std::erase_if(listeners_, [](const Entry& e) { return Gone(e); });
    metGone_ = false;
    sweepAt_ = std::max(kMinSweep, 2 * listeners_.size());
  }

  // Entries in the list, gone owners not yet dropped included.
  size_t ListenerCount() const { return listeners_.size(); }

 private:
  struct Entry {
    std::shared_ptr<LifeToken> owner;
    Listener fn;
  };
  static constexpr size_t kMinSweep = 16;

  static bool Gone(const Entry& e) { return e.owner && !e.owner->alive; }

  void Add(std::shared_ptr<LifeToken> owner, Listener fn) {
    // Sweeping when the list has doubled keeps adding cheap on average.
    if (listeners_.size() >= sweepAt_) RemoveGoneListeners();
    listeners_.push_back({std::move(owner), std::move(fn)});
  }

  void RaiseEnded() {
    if (--raising_ == 0 && metGone_) RemoveGoneListeners();
  }

  std::deque<Entry> listeners_;
  int raising_ = 0;
  bool metGone_ = false;
  size_t sweepAt_ = kMinSweep;
};

}  // namespace tf
