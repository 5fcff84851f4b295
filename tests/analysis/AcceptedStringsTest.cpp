// The listing against brute force: every string up to a length over the
// bytes the alphabet covers, run in shortlex order, on random automata of
// single-character entries (so the brute force sees every distinct string).
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "analysis/AcceptedStrings.h"
#include "core/CompiledAutomaton.h"
#include "tests/support/AutomatonBuilder.h"
#include "tests/support/FailureText.h"
#include "tests/support/RandomAutomata.h"

namespace morvane {
namespace {

using test::Automaton;

constexpr int kDocuments = 1500;
constexpr std::size_t kMaxBruteLength = 6;
constexpr unsigned long long kListed = 25;

struct TListing {
  std::vector<std::string> Strings;
  TListingEnd End;
};

TListing List(const TDfaDocument& doc, unsigned long long count) {
  const TCompiledAutomaton automaton(doc);
  TListing listing;
  listing.End = ListAcceptedStrings(automaton, count, [&](std::string_view s) {
    listing.Strings.emplace_back(s);
    return true;
  });
  return listing;
}

// Every accepted string of at most kMaxBruteLength bytes drawn from
// `bytes` (ascending), in shortlex order.
std::vector<std::string> BruteForce(const TDfaDocument& doc,
                                    const std::string& bytes) {
  const TCompiledAutomaton automaton(doc);
  std::vector<std::string> accepted;
  std::vector<std::string> layer{""};
  for (std::size_t length = 0; length <= kMaxBruteLength; ++length) {
    std::vector<std::string> next;
    for (const std::string& s : layer) {
      if (automaton.Verdict(s).Accepted()) accepted.push_back(s);
      for (const char b : bytes) next.push_back(s + b);
    }
    layer = std::move(next);
  }
  return accepted;
}

// Up to three entries of one character (possibly one covered twice, which
// only the first column takes) and up to five states with every kind of
// cell.
TDfaDocument RandomDocument(std::mt19937& rng, std::string& bytes) {
  const auto below = [&rng](int n) {
    return std::uniform_int_distribution<int>(0, n - 1)(rng);
  };
  static const std::string kPool = "ab\xE9";
  std::vector<std::string> alphabet;
  bytes.clear();
  for (int i = below(3) + 1; i > 0; --i) {
    const char c = kPool[static_cast<std::size_t>(below(3))];
    alphabet.emplace_back(1, c);
    if (bytes.find(c) == std::string::npos) bytes += c;
  }
  std::sort(bytes.begin(), bytes.end(), [](char x, char y) {
    return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
  });
  const int states = below(5) + 1;
  std::vector<std::vector<std::string>> rows(static_cast<std::size_t>(states));
  for (auto& row : rows) {
    for (std::size_t c = 0; c < alphabet.size(); ++c) {
      const int roll = below(10);
      row.push_back(roll < 7   ? StateName(below(states) + 1)
                    : roll < 8 ? "Error"
                    : roll < 9 ? ""
                               : "State 9");
    }
    row.push_back(below(3) == 0 ? "Accept" : below(2) == 0 ? "" : "Error");
  }
  return Automaton(alphabet, rows);
}

TEST(AcceptedStringsTest, AgreesWithBruteForceOnRandomAutomata) {
  std::mt19937 rng(test::kRandomSeed);
  int exhausted = 0;
  int complete = 0;
  for (int i = 0; i < kDocuments; ++i) {
    std::string bytes;
    const TDfaDocument doc = RandomDocument(rng, bytes);
    SCOPED_TRACE("document " + std::to_string(i) + "\n" +
                 test::Escaped(doc.Dump()));
    const TListing listing = List(doc, kListed);
    const std::vector<std::string> brute = BruteForce(doc, bytes);

    std::size_t short_ = 0;  // listed strings the brute force also tried
    while (short_ < listing.Strings.size() &&
           listing.Strings[short_].size() <= kMaxBruteLength) {
      ++short_;
    }
    ASSERT_LE(short_, brute.size());
    for (std::size_t k = 0; k < short_; ++k) {
      EXPECT_EQ(test::Escaped(listing.Strings[k]), test::Escaped(brute[k]))
          << "string " << k;
    }
    // A listing that goes past the brute force's length has taken every
    // string the brute force found.
    if (short_ < listing.Strings.size()) {
      EXPECT_EQ(short_, brute.size());
    }
    if (listing.End == TListingEnd::Exhausted) {
      ++exhausted;
      EXPECT_LT(listing.Strings.size(), kListed);
      // With at most five states a finite language has no string longer
      // than four bytes, so the brute force saw all of it.
      EXPECT_EQ(listing.Strings.size(), brute.size());
    } else {
      ++complete;
      EXPECT_EQ(listing.End, TListingEnd::Complete);
      EXPECT_EQ(listing.Strings.size(), kListed);
    }
  }
  EXPECT_GT(exhausted, kDocuments / 10);
  EXPECT_GT(complete, kDocuments / 10);
}

TEST(AcceptedStringsTest, Listings) {
  struct TCase {
    const char* Name;
    TDfaDocument Doc;
    unsigned long long Count;
    std::vector<std::string> Strings;
    TListingEnd End;
  };
  const std::vector<TCase> cases = {
      {"shortest first, then by unsigned bytes",
       Automaton({"\xE9", "b", "a"},
                 {{"State 1", "State 1", "State 1", "Accept"}}),
       8,
       {"", "a", "b", "\xE9", "aa", "ab", "a\xE9", "ba"},
       TListingEnd::Complete},
      {"a finite language ends the listing",
       Automaton({"a", "b"}, {{"State 2", "State 3", "Accept"},
                              {"Error", "State 3", ""},
                              {"Error", "Error", "Accept"}}),
       10,
       {"", "b", "ab"},
       TListingEnd::Exhausted},
      {"no count, no strings",
       Automaton({"a"}, {{"State 1", "Accept"}}),
       0,
       {},
       TListingEnd::Complete},
      {"nothing accepted",
       Automaton({"a"}, {{"State 1", "Error"}}),
       3,
       {},
       TListingEnd::Exhausted},
      {"lengths without strings are passed over",
       Automaton({"a"},
                 {{"State 2", ""}, {"State 3", ""}, {"State 1", "Accept"}}),
       3,
       {"aa", "aaaaa", "aaaaaaaa"},
       TListingEnd::Complete},
      {"a class gives each of its bytes",
       Automaton({"Digit"}, {{"State 2", ""}, {"Error", "Accept"}}),
       11,
       {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"},
       TListingEnd::Exhausted},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const TListing listing = List(c.Doc, c.Count);
    EXPECT_EQ(listing.Strings, c.Strings);
    EXPECT_EQ(listing.End, c.End);
  }
}

// Every string here keeps one prefix a byte, the empty one included.
TEST(AcceptedStringsTest, RefusesMoreSearchThanAllowed) {
  const TCompiledAutomaton automaton(
      Automaton({"a"}, {{"State 2", "Accept"}, {"State 1", ""}}));
  std::vector<std::string> strings;
  const auto keep = [&strings](std::string_view s) {
    strings.emplace_back(s);
    return true;
  };
  EXPECT_EQ(ListAcceptedStrings(automaton, 3, keep, 5), TListingEnd::Complete);
  EXPECT_EQ(strings, (std::vector<std::string>{"", "aa", "aaaa"}));
  strings.clear();
  EXPECT_EQ(ListAcceptedStrings(automaton, 3, keep, 4), TListingEnd::TooLarge);
  EXPECT_EQ(strings, (std::vector<std::string>{"", "aa"}));
}

// A chain of 8,192 states on every byte that accepts from its last state
// on: the first strings are 8,191 bytes long, and the search keeps at most
// as many prefixes a state as it lists strings.
TEST(AcceptedStringsTest, LongChainsCostTheirLength) {
  constexpr int kChain = 8192;
  std::vector<std::vector<std::string>> rows;
  for (int s = 1; s <= kChain; ++s) {
    rows.push_back(
        {StateName(std::min(s + 1, kChain)), s == kChain ? "Accept" : "Error"});
  }
  const TCompiledAutomaton automaton(Automaton({"ASCII Character"}, rows));
  std::vector<std::size_t> lengths;
  std::string last;
  EXPECT_EQ(ListAcceptedStrings(
                automaton, 3,
                [&](std::string_view s) {
                  lengths.push_back(s.size());
                  last = s;
                  return true;
                },
                3 * kChain),
            TListingEnd::Complete);
  EXPECT_EQ(lengths,
            (std::vector<std::size_t>{kChain - 1, kChain - 1, kChain - 1}));
  EXPECT_TRUE(last == std::string(kChain - 2, '\0') + '\x02')
      << "the third string in byte order";
}

TEST(AcceptedStringsTest, StopsWhenAsked) {
  const TCompiledAutomaton automaton(Automaton({"a"}, {{"State 1", "Accept"}}));
  int handed = 0;
  EXPECT_EQ(
      ListAcceptedStrings(automaton, 10,
                          [&handed](std::string_view) { return ++handed < 2; }),
      TListingEnd::Stopped);
  EXPECT_EQ(handed, 2);
}

}  // namespace
}  // namespace morvane
