// Random small automata and inputs, from a seed, for the suites of every
// layer that check one reading of an automaton against another: odd
// alphabets, stale and malformed cells, documents without states, and
// inputs mostly of bytes the headers cover.
#pragma once

#include <random>
#include <string>
#include <vector>

#include "core/AlphabetTemplate.h"
#include "core/DfaDocument.h"

namespace morvane::test {

inline constexpr unsigned kRandomSeed = 20261222;

class RandomAutomata {
 public:
  explicit RandomAutomata(unsigned seed) : rng_(seed) {}

  TDfaDocument Document() {
    TDfaDocument doc;
    const int entries = Below(5);
    for (int i = 0; i < entries; ++i) doc.AppendAlphabetItem(Name());
    const int states = 1 + Below(4);
    for (int i = 0; i < states; ++i) doc.AddState();
    for (int r = 1; r <= states; ++r) {
      for (int c = 1; c < doc.EosColumn(); ++c) {
        (void)doc.SetTransition(r, c, TransitionText(states));
      }
      (void)doc.SetTransition(r, doc.EosColumn(), EndText());
    }
    // A file's alphabet can outgrow the table, and removed states leave
    // stale texts behind; sometimes none are left at all.
    if (Below(5) == 0) doc.AppendAlphabetItem(Name());
    if (Below(4) == 0) doc.RemoveState(1 + Below(states));
    if (Below(30) == 0) {
      while (doc.StateCount() > 0) doc.RemoveState(1);
    }
    return doc;
  }

  // Mostly bytes the headers cover, so runs get past their first steps.
  std::string Input(const std::vector<unsigned char>& covered) {
    std::string input;
    const int length = Below(13);
    for (int i = 0; i < length; ++i) {
      const bool any = covered.empty() || Below(10) == 0;
      input +=
          static_cast<char>(any ? Below(256) : covered[Pick(covered.size())]);
    }
    return input;
  }

 private:
  int Below(int n) {
    return std::uniform_int_distribution<int>(0, n - 1)(rng_);
  }
  // An index below `size`.
  std::size_t Pick(std::size_t size) {
    return static_cast<std::size_t>(Below(static_cast<int>(size)));
  }

  std::string Bytes(int maxLength) {
    std::string text;
    const int length = Below(maxLength + 1);
    for (int i = 0; i < length; ++i) text += static_cast<char>(Below(256));
    return text;
  }

  std::string Name() {
    static const std::vector<std::string> kNames = {
        "ASCII Character", "Letter",   "Uppercase", "Lowercase", "Digit",
        "Other",           "Extended", "letter",    "",          "ab",
        "State 1"};
    if (Below(3) == 0) return std::string(1, static_cast<char>(Below(256)));
    return kNames[Pick(kNames.size())];
  }

  std::string TransitionText(int states) {
    static const std::vector<std::string> kOdd = {"",
                                                  "Error",
                                                  "Accept",
                                                  "State 0",
                                                  "State -1",
                                                  "State 99999999999",
                                                  "State -99999999999",
                                                  "State 2147483648",
                                                  "Stat",
                                                  "S",
                                                  "State ",
                                                  "Xxxxxx1",
                                                  "State  +2",
                                                  "State 1x",
                                                  "State\t1",
                                                  "State -",
                                                  "error",
                                                  "State 02"};
    const int roll = Below(20);
    if (roll < 12) return StateName(1 + Below(states));
    if (roll < 14) return StateName(states + 1 + Below(8));
    if (roll < 19) return kOdd[Pick(kOdd.size())];
    return Bytes(9);
  }

  std::string EndText() {
    static const std::vector<std::string> kEnds = {
        "", "Error", "Accept", "Accept", "Accept", "error", "State 1"};
    if (Below(10) == 0) return Bytes(4);
    return kEnds[Pick(kEnds.size())];
  }

  std::mt19937 rng_;
};

// The bytes some header of `doc` covers.
inline std::vector<unsigned char> CoveredBytes(const TDfaDocument& doc) {
  std::vector<unsigned char> covered;
  for (int b = 0; b < 256; ++b) {
    for (int col = 1; col < doc.EosColumn(); ++col) {
      if (SymbolMatches(static_cast<unsigned char>(b), doc.Cell(0, col))) {
        covered.push_back(static_cast<unsigned char>(b));
        break;
      }
    }
  }
  return covered;
}

}  // namespace morvane::test
