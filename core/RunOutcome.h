// How a run of one input through an automaton ends, and its closing line.
#pragma once

#include <cstddef>
#include <string>

namespace morvane {

enum class TRunEnding {
  Accepted,         // String ACCEPTED!
  RejectedAtEnd,    // ERROR at end of string (REJECTED)
  ErrorTransition,  // ERROR at State s, symbol 'c'
  NotInAlphabet,    // Fatal: the symbol 'c' is not part of the alphabet!
  UndefinedState,   // Fatal: pointer to undefined state 'k'
};

// Everything a finished run's closing line and end-of-input line need,
// without the input itself.
struct TRunOutcome {
  // The automaton has no states, so nothing ran; every other field is
  // left at its default and the closing line is "".
  bool Refused = false;
  TRunEnding Ending = TRunEnding::Accepted;
  // The byte the run stopped at (the three step errors), or the length of
  // the input when it read all of it (the two end-of-input verdicts).
  std::size_t Position = 0;
  // The state at Position: the one whose cell stopped the run, or the
  // state the input ended in.
  int State = 0;
  // The byte at Position, for the step errors; 0 otherwise.
  unsigned char Symbol = 0;
  // k of "Fatal: pointer to undefined state 'k'"; 0 otherwise.
  int UndefinedState = 0;
  // The input ended and the "EOS" cell read exactly "Error", so the
  // end-of-input line shows " (s) " rather than " ((s)) ".
  bool EndCellIsError = false;

  [[nodiscard]] bool Accepted() const {
    return !Refused && Ending == TRunEnding::Accepted;
  }
  // The run consumed the whole input and shows an end-of-input line.
  [[nodiscard]] bool ReachedEnd() const {
    return !Refused && (Ending == TRunEnding::Accepted ||
                        Ending == TRunEnding::RejectedAtEnd);
  }
  // The verdict or error line, exactly as the trace ends; "" when refused.
  [[nodiscard]] std::string ClosingLine() const;
  // Room enough for any closing line.
  static constexpr std::size_t kClosingLineRoom = 56;
  // Writes ClosingLine() from `at`, which has kClosingLineRoom bytes of
  // room, and returns its end: for writing millions of verdicts straight
  // into one buffer.
  char* WriteClosingLine(char* at) const;
};

}  // namespace morvane
