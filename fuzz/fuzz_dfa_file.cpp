// Any bytes through the .dfa reader, a few test strings through what it
// reads (their verdicts, whole and fed in two pieces, agreeing with the
// trace), and the writer's text read back as the same document. The
// streaming reader, fed the bytes in three pieces, either gives up or reads
// the document the general reader reads.
//
// The round trip is checked for every document read: the writer puts a text
// that the reading rules would change (blanks at either end, enclosing
// quotes) in double quotes, and a text read from a file never holds a line
// break, so whatever the reader produces the writer can store exactly. A
// document without alphabet entries holds no automaton once written.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "core/CompiledAutomaton.h"
#include "core/RunTrace.h"
#include "storage/DfaFile.h"
#include "storage/DfaStreamReader.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

void RunStrings(const morvane::TDfaDocument& doc, std::string_view data) {
  std::string everyByte;
  for (int c = 0; c < 256; ++c) everyByte += static_cast<char>(c);
  const std::string inputs[] = {"", std::string(data.substr(0, 32)), everyByte};
  const morvane::TCompiledAutomaton automaton(doc);
  for (const std::string& input : inputs) {
    const morvane::TTestRun run = morvane::TestString(automaton, input);
    for (std::size_t i = 0; i < run.LineCount(); ++i) {
      Check(!run.Line(i).empty());
    }
    morvane::TVerdictRun verdict(automaton);
    verdict.Feed(std::string_view(input).substr(0, input.size() / 2));
    verdict.Feed(std::string_view(input).substr(input.size() / 2));
    Check(verdict.Finish().ClosingLine() == run.ClosingLine());
    Check(automaton.Verdict(input).Position == verdict.Finish().Position);
  }
}

// The state sections are cut into pieces of a few bytes, so that pieces
// meet every kind of line.
void CompareReaders(std::string_view text) {
  morvane::TDfaStreamReader stream(text.size(), {1 + text.size() % 61, 0});
  const std::size_t first = text.size() / 3;
  const std::size_t second = text.size() - text.size() / 5;
  (void)stream.Feed(text.substr(0, first));
  (void)stream.Feed(text.substr(first, second - first));
  (void)stream.Feed(text.substr(second));
  const std::optional<morvane::TDfaDocument> streamed = stream.Finish();
  if (!streamed) return;
  const morvane::TDfaReadResult whole = morvane::ParseDfaWhole(text);
  Check(whole && whole->Dump() == streamed->Dump());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  CompareReaders(text);
  const morvane::TDfaReadResult doc = morvane::ParseDfa(text);
  if (!doc) return 0;
  RunStrings(*doc, text);

  const morvane::TDfaReadResult again =
      morvane::ParseDfa(morvane::FormatDfa(*doc));
  if (doc->Alphabet().empty()) {
    Check(!again);
  } else {
    Check(again && again->Dump() == doc->Dump());
  }
  return 0;
}
