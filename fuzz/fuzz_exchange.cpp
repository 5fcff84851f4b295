// Any bytes through the readers of other tools' formats: the first byte
// picks .jff, JSON or AT&T text and whether to minimize, the rest is the
// file. An automaton read is written in every format, and the .jff and
// JSON texts read back keep its number of states.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "exchange/ExchangeFormat.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  if (size == 0) return 0;
  using morvane::TExchangeFormat;
  constexpr TExchangeFormat kRead[] = {
      TExchangeFormat::Jff, TExchangeFormat::Json, TExchangeFormat::Att};
  const TExchangeFormat format = kRead[data[0] % 3];
  const bool minimize = (data[0] & 4) != 0;
  const std::string_view text(reinterpret_cast<const char*>(data + 1),
                              size - 1);
  const morvane::TImportResult read =
      morvane::ImportAutomaton(format, text, minimize);
  Check(read.Document.has_value() != !read.Error.empty());
  if (!read.Document || read.Document->StateCount() == 0) return 0;
  for (const TExchangeFormat written :
       {TExchangeFormat::Jff, TExchangeFormat::Json, TExchangeFormat::Att,
        TExchangeFormat::Tikz}) {
    const std::string out = morvane::ExportAutomaton(written, *read.Document);
    if (written == TExchangeFormat::Jff || written == TExchangeFormat::Json) {
      const morvane::TImportResult back =
          morvane::ImportAutomaton(written, out, false);
      Check(back.Document.has_value());
      Check(back.Document->StateCount() == read.Document->StateCount());
    }
  }
  return 0;
}
