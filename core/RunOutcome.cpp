/*
 * Formats a run's closing line as raw bytes in a caller's buffer, with no null at the end. Each
 * helper returns the place just after what it wrote, so the calls chain and the final place is the
 * line's end.
 */
#include "core/RunOutcome.h"

#include <charconv>
#include <cstring>

namespace morvane {
namespace {

// Copies `text`, whose length the compiler sees, so the copy is a store or
// two rather than a call.
template <std::size_t N>
char* Put(char* at, const char (&text)[N]) {
  std::memcpy(at, text, N - 1);
  return at + (N - 1);
}

char* PutNumber(char* at, int number) {
  return std::to_chars(at, at + 11, number).ptr;  // 11: "-2147483648"
}

}  // namespace

std::string TRunOutcome::ClosingLine() const {
  char line[kClosingLineRoom];
  // The two pointers bound the text the string copies; for a refused run they are equal and give
  // "".
  return {line, WriteClosingLine(line)};
}

char* TRunOutcome::WriteClosingLine(char* at) const {
  if (Refused) return at;
  switch (Ending) {
    case TRunEnding::Accepted:
      return Put(at, "String ACCEPTED!");
    case TRunEnding::RejectedAtEnd:
      return Put(at, "ERROR at end of string (REJECTED)");
    case TRunEnding::ErrorTransition:
      at = PutNumber(Put(at, "ERROR at State "), State);
      at = Put(at, ", symbol '");
      *at++ = static_cast<char>(Symbol);
      *at++ = '\'';
      return at;
    case TRunEnding::NotInAlphabet:
      at = Put(at, "Fatal: the symbol '");
      *at++ = static_cast<char>(Symbol);
      // The longest closing line: 19 + 1 + 30 = 50 bytes, within kClosingLineRoom.
      return Put(at, "' is not part of the alphabet!");
    case TRunEnding::UndefinedState:
      at = PutNumber(Put(at, "Fatal: pointer to undefined state '"),
                     UndefinedState);
      *at++ = '\'';
      return at;
  }
  return at;
}

}  // namespace morvane
