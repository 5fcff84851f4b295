// An allocator whose vectors leave new elements of a plain type unwritten
// when they grow, for a large table that is written whole right after it
// is sized: the memory is then touched once, by whoever writes it.
#pragma once

#include <memory>
#include <new>
#include <type_traits>
#include <utility>

namespace morvane {

template <typename T>
class TUnwrittenAllocator : public std::allocator<T> {
 public:
  template <typename U>
  struct rebind {
    using other = TUnwrittenAllocator<U>;
  };

  TUnwrittenAllocator() = default;
  template <typename U>
  explicit TUnwrittenAllocator(const TUnwrittenAllocator<U>& /*other*/) {}

  // Default-initialised: nothing is written for a plain type.
  template <typename U>
  void construct(U* at) noexcept(std::is_nothrow_default_constructible_v<U>) {
    ::new (static_cast<void*>(at)) U;
  }
  template <typename U, typename... TArgs>
  void construct(U* at, TArgs&&... args) {
    ::new (static_cast<void*>(at)) U(std::forward<TArgs>(args)...);
  }
};

}  // namespace morvane
