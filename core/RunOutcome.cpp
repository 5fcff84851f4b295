#include "RunOutcome.h"

namespace morvane {

std::string TRunOutcome::ClosingLine() const {
  if (Refused) return {};
  const std::string symbol(1, static_cast<char>(Symbol));
  switch (Ending) {
    case TRunEnding::Accepted:
      return "String ACCEPTED!";
    case TRunEnding::RejectedAtEnd:
      return "ERROR at end of string (REJECTED)";
    case TRunEnding::ErrorTransition:
      return "ERROR at State " + std::to_string(State) + ", symbol '" +
             symbol + "'";
    case TRunEnding::NotInAlphabet:
      return "Fatal: the symbol '" + symbol + "' is not part of the alphabet!";
    case TRunEnding::UndefinedState:
      return "Fatal: pointer to undefined state '" +
             std::to_string(UndefinedState) + "'";
  }
  return {};
}

}  // namespace morvane
