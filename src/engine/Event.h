// A multicast event with zero or one argument. Listeners are appended; the
// game has no way to take one off. A raise calls the listeners present when
// it began, in the order they were added; a listener added during a raise is
// first called by the next raise. Raises may nest: an inner raise completes
// before the outer one moves on. A listener is bound to an owner (a
// component, or else the running engine): once the owner is destroyed its
// listener is never called again and is dropped from the list (when a raise
// that met it has ended, or when the list has grown since it was last
// swept), so a raise never calls into freed memory and no list grows with
// objects that are gone. The list lives in blocks that stay in place and are
// kept once made, so a listener added into room made ahead (ReserveListener)
// costs no allocation, however often the list is swept.
#pragma once

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/Engine.h"
#include "engine/Function.h"
#include "engine/Object.h"

namespace tf {

template <class... Args>
class Event {
  static_assert(sizeof...(Args) <= 1, "an event carries zero or one argument");

 public:
  using Listener = Function<void(Args...)>;

  // Bound to `owner`: dropped once it is destroyed.
  void AddListener(const Object& owner, Listener fn) { Add(owner.Life(), std::move(fn)); }
  // Bound to the running engine (plain objects kept alive by the closure).
  void AddListener(Listener fn) { Add(Engine::HasCurrent() ? Engine::Current().Life() : nullptr, std::move(fn)); }

  void Invoke(Args... args) {
    // Entries stay in place while listeners append to the list; they are
    // only erased once no raise of this event is running.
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
    listeners_.EraseIf([](const Entry& e) { return Gone(e); });
    metGone_ = false;
    sweepAt_ = std::max(kMinSweep, 2 * listeners_.size());
  }

  // Makes room now for one listener to be added later (an object made ahead
  // of the moment it subscribes, such as a pooled copy), so that adding it
  // then does not allocate.
  void ReserveListener() {
    ++promised_;
    listeners_.Reserve(listeners_.size() + promised_);
  }

  // Entries in the list, gone owners not yet dropped included.
  size_t ListenerCount() const { return listeners_.size(); }
  // Entries the list holds without allocating.
  size_t ListenerCapacity() const { return listeners_.capacity(); }

 private:
  struct Entry {
    std::shared_ptr<LifeToken> owner;
    Listener fn;
  };
  static constexpr size_t kMinSweep = 16;

  // Blocks of entries that never move: a listener may add another while it
  // runs, and the running one stays where it is.
  class Entries {
   public:
    size_t size() const { return size_; }
    size_t capacity() const { return blocks_.size() * kBlock; }
    Entry& operator[](size_t i) { return blocks_[i / kBlock][i % kBlock]; }
    void Reserve(size_t n) {
      while (capacity() < n) blocks_.push_back(std::make_unique<Entry[]>(kBlock));
    }
    void PushBack(Entry e) {
      Reserve(size_ + 1);
      (*this)[size_++] = std::move(e);
    }
    template <class Pred>
    void EraseIf(Pred drop) {
      size_t kept = 0;
      for (size_t i = 0; i < size_; ++i) {
        if (drop((*this)[i])) continue;
        if (kept != i) (*this)[kept] = std::move((*this)[i]);
        ++kept;
      }
      for (size_t i = kept; i < size_; ++i) (*this)[i] = Entry{};
      size_ = kept;
    }

   private:
    static constexpr size_t kBlock = 16;
    std::vector<std::unique_ptr<Entry[]>> blocks_;
    size_t size_ = 0;
  };

  static bool Gone(const Entry& e) { return e.owner && !e.owner->alive; }

  void Add(std::shared_ptr<LifeToken> owner, Listener fn) {
    // Sweeping when the list has doubled keeps adding cheap on average.
    if (listeners_.size() >= sweepAt_) RemoveGoneListeners();
    listeners_.PushBack({std::move(owner), std::move(fn)});
    if (promised_ > 0) --promised_;
  }

  void RaiseEnded() {
    if (--raising_ == 0 && metGone_) RemoveGoneListeners();
  }

  Entries listeners_;
  size_t promised_ = 0;
  int raising_ = 0;
  bool metGone_ = false;
  size_t sweepAt_ = kMinSweep;
};

}  // namespace tf
