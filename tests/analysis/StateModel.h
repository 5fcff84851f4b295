// A plain reading of the run rules, state by state, for the suites that
// check analyses of whole automata: the column by SymbolMatches over the
// header row, a stop on "" or "Error" or a number naming no state, and the
// language of a state found by running every short string from it.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "core/AlphabetTemplate.h"
#include "core/DfaDocument.h"
#include "core/RunTrace.h"

namespace morvane::test {

// The state a run in `state` reaches on `byte`, or 0 when it stops there.
inline int ModelStep(const TDfaDocument& doc, int state, unsigned char byte) {
  if (state == 0) return 0;
  for (int c = 1; c < doc.EosColumn(); ++c) {
    if (!SymbolMatches(byte, doc.Cell(0, c))) continue;
    const std::string& cell = doc.Cell(state, c);
    if (cell.empty() || cell == "Error") return 0;
    const int k = ParseStateNumber(cell);
    return k >= 1 && k <= doc.StateCount() ? k : 0;
  }
  return 0;
}

inline bool ModelAccepts(const TDfaDocument& doc, int state) {
  if (state == 0) return false;
  const std::string& end = doc.Cell(state, doc.EosColumn());
  return !end.empty() && end != "Error";
}

// One byte of each class of bytes that every document of `docs` sends to
// the same column: the least of the class.
inline std::vector<unsigned char> ClassBytes(
    const std::vector<const TDfaDocument*>& docs) {
  std::map<std::vector<int>, bool> seen;
  std::vector<unsigned char> bytes;
  for (int b = 0; b < 256; ++b) {
    std::vector<int> columns;
    for (const TDfaDocument* doc : docs) {
      int column = 0;
      for (int c = 1; c < doc->EosColumn() && column == 0; ++c) {
        if (SymbolMatches(static_cast<unsigned char>(b), doc->Cell(0, c))) {
          column = c;
        }
      }
      columns.push_back(column);
    }
    if (seen.emplace(columns, true).second) {
      bytes.push_back(static_cast<unsigned char>(b));
    }
  }
  return bytes;
}

// The verdicts, from `state`, on every string of at most `length` bytes
// drawn from `bytes`, in a fixed order: equal for two states exactly when
// they accept the same strings of that length or less.
inline std::string Signature(const TDfaDocument& doc, int state,
                             const std::vector<unsigned char>& bytes,
                             int length) {
  std::string signature(1, ModelAccepts(doc, state) ? '+' : '-');
  if (length == 0) return signature;
  for (const unsigned char byte : bytes) {
    signature += Signature(doc, ModelStep(doc, state, byte), bytes, length - 1);
  }
  return signature;
}

// Whether no string of at most `length` bytes from `bytes` is accepted
// from the state of `signature`.
inline bool AcceptsNothing(const std::string& signature) {
  return signature.find('+') == std::string::npos;
}

// The states a run from state 1 reaches, by the model, in order of first
// meeting.
inline std::vector<int> ModelReachable(
    const TDfaDocument& doc, const std::vector<unsigned char>& bytes) {
  std::vector<int> reached;
  if (doc.StateCount() == 0) return reached;
  std::vector<bool> met(static_cast<std::size_t>(doc.StateCount()) + 1, false);
  reached.push_back(1);
  met[1] = true;
  for (std::size_t i = 0; i < reached.size(); ++i) {
    for (const unsigned char byte : bytes) {
      const int t = ModelStep(doc, reached[i], byte);
      if (t != 0 && !met[static_cast<std::size_t>(t)]) {
        met[static_cast<std::size_t>(t)] = true;
        reached.push_back(t);
      }
    }
  }
  return reached;
}

}  // namespace morvane::test
