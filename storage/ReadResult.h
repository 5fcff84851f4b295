// What reading a file gives: the thing read, or the reason there is none.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace morvane {

// The three ways a read can come to nothing. Callers tell them apart: the
// window says nothing about a file without an automaton but shows the
// other two.
enum class TReadFailure {
  CannotRead,   // the file is missing, is no regular file, or a read failed
  NoAutomaton,  // its Alphabet section lists no key
  TooLarge,     // its table, or its text, is beyond what can be opened
};

// Why a read gave nothing: the kind, and the text the user sees after the
// file's name and ": ", for example "cannot read: Permission denied".
struct TReadRefusal {
  TReadFailure Kind;
  std::string Text;
};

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
// refusal of a result that holds no value.
template <typename T>
class [[nodiscard]] TReadResult {
 public:
  TReadResult(T value) : content_(std::move(value)) {}
  TReadResult(TReadRefusal refusal) : content_(std::move(refusal)) {}

  [[nodiscard]] bool has_value() const {
    return std::holds_alternative<T>(content_);
  }
  explicit operator bool() const { return has_value(); }

  [[nodiscard]] const T& operator*() const& { return std::get<T>(content_); }
  [[nodiscard]] T& operator*() & { return std::get<T>(content_); }
  [[nodiscard]] T&& operator*() && { return std::get<T>(std::move(content_)); }
  const T* operator->() const { return &std::get<T>(content_); }
  T* operator->() { return &std::get<T>(content_); }

  [[nodiscard]] const TReadRefusal& error() const {
    return std::get<TReadRefusal>(content_);
  }

 private:
  std::variant<T, TReadRefusal> content_;
};

}  // namespace morvane
