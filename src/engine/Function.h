// The game's type-erased callable: a callback held by value (a button's
// action, an event's listener, a builder run at start). Copyable and
// movable; a target that is small and cannot throw while moved lives inside
// the object, a larger one on the heap. Each target type costs one call
// function, plus one function that copies, moves and destroys it unless it is
// small and trivially copyable (a lambda capturing pointers and numbers),
// whose bytes are then copied as they are. No virtual functions and no type
// names: the download carries one small function per callback. Calling an
// empty one stops the game.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

namespace tf {

template <class Signature>
class Function;

template <class R, class... Args>
class Function<R(Args...)> {
  // Room for a target kept inside: at least a closure of three pointers, or
  // two doubles.
  static constexpr size_t kInline = 3 * sizeof(void*) > 16 ? 3 * sizeof(void*) : 16;
  union Store {
    void* heap;
    alignas(8) unsigned char bytes[kInline];
  };
  enum class Op { kCopy, kMove, kDestroy };
  using Invoker = R (*)(Store&, Args&&...);
  using Manager = void (*)(Op, Store& to, Store& from);

  template <class F>
  static constexpr bool kKeptInside = sizeof(F) <= kInline &&
                                      alignof(F) <= alignof(Store) && std::is_nothrow_move_constructible_v<F>;
  template <class F>
  static constexpr bool kPlainBytes =
      kKeptInside<F>&& std::is_trivially_copyable_v<F>&& std::is_trivially_destructible_v<F>;
  template <class F>
  static constexpr bool kCallable =
      !std::is_same_v<F, Function> && !std::is_member_pointer_v<F> && std::is_invocable_r_v<R, F&, Args...>;

 public:
  Function() noexcept = default;
  Function(std::nullptr_t) noexcept {}  // NOLINT(google-explicit-constructor): as a callback is reset
  template <class F, class D = std::decay_t<F>, std::enable_if_t<kCallable<D>, int> = 0>
  Function(F&& f) {  // NOLINT(google-explicit-constructor): lambdas are handed in as they are
    if constexpr (std::is_pointer_v<std::remove_reference_t<F>>) {
      if (f == nullptr) return;  // a null function pointer: empty, as a callback left unset
    }
    if constexpr (kKeptInside<D>) {
      ::new (static_cast<void*>(store_.bytes)) D(std::forward<F>(f));
    } else {
      store_.heap = new D(std::forward<F>(f));
    }
    invoke_ = &Invoke<D>;
    if constexpr (!kPlainBytes<D>) manage_ = &Manage<D>;
  }

  Function(const Function& other) : invoke_(other.invoke_), manage_(other.manage_) {
    if (manage_ != nullptr) {
      manage_(Op::kCopy, store_, other.store_);
    } else {
      store_ = other.store_;
    }
  }
  Function(Function&& other) noexcept { Take(other); }
  ~Function() { Reset(); }

  Function& operator=(const Function& other) {
    if (this != &other) *this = Function(other);
    return *this;
  }
  Function& operator=(Function&& other) noexcept {
    if (this != &other) {
      Reset();
      Take(other);
    }
    return *this;
  }
  Function& operator=(std::nullptr_t) noexcept {
    Reset();
    return *this;
  }

  explicit operator bool() const noexcept { return invoke_ != nullptr; }

  R operator()(Args... args) const {
    if (invoke_ == nullptr) std::abort();
    return invoke_(store_, std::forward<Args>(args)...);
  }

 private:
  template <class F>
  static F& Target(Store& s) {
    if constexpr (kKeptInside<F>) {
      return *std::launder(reinterpret_cast<F*>(s.bytes));
    } else {
      return *static_cast<F*>(s.heap);
    }
  }

  template <class F>
  static R Invoke(Store& s, Args&&... args) {
    if constexpr (std::is_void_v<R>) {
      Target<F>(s)(std::forward<Args>(args)...);
    } else {
      return Target<F>(s)(std::forward<Args>(args)...);
    }
  }

  template <class F>
  static void Manage(Op op, Store& to, Store& from) {
    if constexpr (kKeptInside<F>) {
      switch (op) {
        case Op::kCopy: ::new (static_cast<void*>(to.bytes)) F(Target<F>(from)); break;
        case Op::kMove:
          ::new (static_cast<void*>(to.bytes)) F(std::move(Target<F>(from)));
          Target<F>(from).~F();
          break;
        case Op::kDestroy: Target<F>(from).~F(); break;
      }
    } else {
      switch (op) {
        case Op::kCopy: to.heap = new F(Target<F>(from)); break;
        case Op::kMove: to.heap = from.heap; break;
        case Op::kDestroy: delete &Target<F>(from); break;
      }
    }
  }

  // Leaves `other` empty.
  void Take(Function& other) noexcept {
    invoke_ = other.invoke_;
    manage_ = other.manage_;
    if (manage_ != nullptr) {
      manage_(Op::kMove, store_, other.store_);
    } else {
      store_ = other.store_;
    }
    other.invoke_ = nullptr;
    other.manage_ = nullptr;
  }

  void Reset() noexcept {
    if (manage_ != nullptr) manage_(Op::kDestroy, store_, store_);
    invoke_ = nullptr;
    manage_ = nullptr;
  }

  Invoker invoke_ = nullptr;
  Manager manage_ = nullptr;
  mutable Store store_;
};

}  // namespace tf
