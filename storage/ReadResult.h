// What reading a file gives: the thing read, or the reason there is none.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace morvane {

// The two ways reading any file can come to nothing. A format adds its own
// kinds in a list of its own (TDfaReadFailure in DfaFile.h), which repeats
// these two under the same names.
enum class TReadFailure {
  CannotRead,  // the file is missing, is no regular file, or a read failed
  TooLarge,    // it, or what it holds, is beyond what can be opened
};

// Why a read gave nothing: the kind, one of TKind's, and the text the user
// sees after the file's name and ": ", for example "cannot read: Permission
// denied".
template <typename TKind>
struct TRefusal {
  TKind Kind;
  std::string Text;
};

using TReadRefusal = TRefusal<TReadFailure>;

// "cannot read: " and the system's message.
[[nodiscard]] inline TReadRefusal CannotReadRefusal(
    std::string_view systemMessage) {
  return {TReadFailure::CannotRead,
          "cannot read: " + std::string(systemMessage)};
}

// "the automaton is too large to open (" `why` ")".
[[nodiscard]] inline TReadRefusal TooLargeRefusal(std::string_view why) {
  return {TReadFailure::TooLarge,
          "the automaton is too large to open (" + std::string(why) + ")"};
}

// A value of type T or the refusal that stands in its place, used like
// std::optional: test it, then take the value with * or ->. error() is the
// refusal of a result that holds no value; its kind is one of TKind's.
template <typename T, typename TKind = TReadFailure>
class [[nodiscard]] TReadResult {
 public:
  using TRefusalType = TRefusal<TKind>;

  TReadResult(T value) : content_(std::move(value)) {}
  TReadResult(TRefusalType refusal) : content_(std::move(refusal)) {}

  [[nodiscard]] bool has_value() const {
    return std::holds_alternative<T>(content_);
  }
  explicit operator bool() const { return has_value(); }

  [[nodiscard]] const T& operator*() const& { return std::get<T>(content_); }
  [[nodiscard]] T& operator*() & { return std::get<T>(content_); }
  [[nodiscard]] T&& operator*() && { return std::get<T>(std::move(content_)); }
  const T* operator->() const { return &std::get<T>(content_); }
  T* operator->() { return &std::get<T>(content_); }

  [[nodiscard]] const TRefusalType& error() const {
    return std::get<TRefusalType>(content_);
  }

 private:
  std::variant<T, TRefusalType> content_;
};

}  // namespace morvane
