// Counting strings per length runs over an automaton once per length: the
// share of all strings of length n that lead from each state to an end,
// carried to n + 1 by each class's share of the 256 bytes. Shares, not counts,
// because 256^n outgrows any number type; a count is a share times 256^n.
// The wrong strings are counted on the product of the two automata (whose
// minimal form for that one question is rarely smaller and costs more to
// find than it saves), the reference's own strings on its minimal
// automaton.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "analysis/Feedback.h"
#include "analysis/Minimize.h"
#include "analysis/ProductAutomaton.h"

namespace morvane {
namespace {

constexpr std::size_t kLeastLength = 8;

// d_n from the shares of length n's strings in exactly one language
// (`wrong`) and in the smaller of the reference's language and its
// complement (`smaller`): wrong * 256^n / max(1, smaller * 256^n).
double Density(double wrong, double smaller, std::size_t n) {
  if (wrong == 0) return 0;
  const double bits = 8.0 * static_cast<double>(n);
  if (smaller > 0 && std::log2(smaller) + bits >= 0) return wrong / smaller;
  return std::ldexp(wrong, static_cast<int>(8 * n));
}

// The product as an automaton that accepts the strings on which the two
// differ: pair p is state p + 1.
TByteAutomaton WrongOf(const TProductAutomaton& product) {
  TByteAutomaton automaton;
  const auto classes = static_cast<std::uint32_t>(product.ClassCount());
  automaton.ClassOf = product.ClassOf;
  automaton.ClassCount = classes;
  automaton.Next.assign(classes, 0);
  for (const std::uint32_t next : product.Next) {
    automaton.Next.push_back(next + 1);
  }
  for (std::size_t p = 0; p < product.PairCount(); ++p) {
    automaton.Accepting.push_back(product.FirstAccepts[p] !=
                                  product.SecondAccepts[p]);
  }
  return automaton;
}

// For each length n up to `longest`, the share of all strings of length n
// that `automaton` accepts, and the share it rejects.
struct TShares {
  std::vector<double> Accepted;
  std::vector<double> Rejected;
};

// The shares of the strings of each length up to `longest` that lead
// from each state to one for which `ends` holds, worked out backwards
// (a state's share at length m + 1 gathers its steps' shares at m), and
// read at the start state. Gathering reads each row in order and writes
// each state once, which runs faster than spreading shares
// forwards.
std::vector<double> SharesFromStart(const TByteAutomaton& automaton,
                                    const std::vector<double>& ends,
                                    std::size_t longest) {
  const std::size_t states = automaton.StateCount() + 1;
  const std::size_t classes = automaton.ClassCount;
  std::vector<double> classShare(classes, 0.0);
  for (const std::uint32_t c : automaton.ClassOf) classShare[c] += 1.0 / 256;
  const std::size_t start = states > 1 ? 1 : 0;
  std::vector<double> share = ends;
  std::vector<double> next(states, 0.0);
  std::vector<double> fromStart;
  for (std::size_t n = 0; n <= longest; ++n) {
    fromStart.push_back(share[start]);
    const std::uint32_t* step = automaton.Next.data();
    for (std::size_t s = 0; s < states; ++s, step += classes) {
      double gathered = 0;
      for (std::size_t c = 0; c < classes; ++c) {
        gathered += classShare[c] * share[step[c]];
      }
      next[s] = gathered;
    }
    share.swap(next);
  }
  return fromStart;
}

TShares SharesOf(const TByteAutomaton& automaton, std::size_t longest,
                 bool withRejected) {
  std::vector<double> accepting;
  for (const bool accepts : automaton.Accepting) {
    accepting.push_back(accepts ? 1.0 : 0.0);
  }
  TShares shares;
  shares.Accepted = SharesFromStart(automaton, accepting, longest);
  if (withRejected) {
    for (double& end : accepting) end = 1.0 - end;
    shares.Rejected = SharesFromStart(automaton, accepting, longest);
  }
  return shares;
}

}  // namespace

TLanguageScore Score(const TCompiledAutomaton& file,
                     const TCompiledAutomaton& reference,
                     std::size_t maxPairs) {
  TLanguageScore score;
  const TProductAutomaton product = ProductOf(file, reference, maxPairs);
  if (product.TooLarge) {
    score.TooLarge = true;
    score.Value = 0;
    return score;
  }
  const TByteAutomaton minimalReference =
      MinimizeByteAutomaton(ByteAutomatonOf(reference));
  score.ReferenceStates = minimalReference.StateCount();
  score.Length = std::max(kLeastLength, 2 * score.ReferenceStates);
  const TShares wrong = SharesOf(WrongOf(product), score.Length, false);
  const TShares inReference = SharesOf(minimalReference, score.Length, true);
  double total = 0;
  for (std::size_t n = 0; n <= score.Length; ++n) {
    score.Densities.push_back(
        Density(wrong.Accepted[n],
                std::min(inReference.Accepted[n], inReference.Rejected[n]), n));
    total += score.Densities.back();
  }
  score.MeanDensity = total / static_cast<double>(score.Densities.size());
  score.Value = static_cast<int>(
      std::lround(100.0 * (1.0 - std::min(1.0, score.MeanDensity))));
  // Every pair is reached by some string, so a pair whose verdicts differ
  // is a string the two disagree on, however long.
  bool differ = false;
  for (std::size_t p = 0; p < product.PairCount(); ++p) {
    differ = differ || product.FirstAccepts[p] != product.SecondAccepts[p];
  }
  if (differ) score.Value = std::min(score.Value, 99);
  return score;
}

}  // namespace morvane
