#include "core/RunOutcome.h"

#include <charconv>
#include <string_view>

namespace morvane {
namespace {

using namespace std::string_view_literals;

void AppendNumber(std::string& out, int number) {
  char digits[16];
  const auto result = std::to_chars(digits, digits + sizeof digits, number);
  out.append(digits, result.ptr);
}

}  // namespace

std::string TRunOutcome::ClosingLine() const {
  std::string line;
  AppendClosingLine(line);
  return line;
}

void TRunOutcome::AppendClosingLine(std::string& out) const {
  if (Refused) return;
  const char symbol = static_cast<char>(Symbol);
  switch (Ending) {
    case TRunEnding::Accepted:
      out.append("String ACCEPTED!"sv);
      return;
    case TRunEnding::RejectedAtEnd:
      out.append("ERROR at end of string (REJECTED)"sv);
      return;
    case TRunEnding::ErrorTransition:
      out.append("ERROR at State "sv);
      AppendNumber(out, State);
      out.append(", symbol '"sv);
      out += symbol;
      out += '\'';
      return;
    case TRunEnding::NotInAlphabet:
      out.append("Fatal: the symbol '"sv);
      out += symbol;
      out.append("' is not part of the alphabet!"sv);
      return;
    case TRunEnding::UndefinedState:
      out.append("Fatal: pointer to undefined state '"sv);
      AppendNumber(out, UndefinedState);
      out += '\'';
      return;
  }
}

}  // namespace morvane
