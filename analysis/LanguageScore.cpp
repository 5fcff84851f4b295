// Counting strings per length runs the product once per length: the share
// of all strings of length n whose run ends in each pair, carried to n + 1
// by each class's share of the 256 bytes. Shares, not counts, because
// 256^n outgrows any number type; a count is a share times 256^n.
#include <algorithm>
#include <cmath>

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
  score.ReferenceStates =
      MinimizeByteAutomaton(ByteAutomatonOf(reference)).StateCount();
  score.Length = std::max(kLeastLength, 2 * score.ReferenceStates);

  const std::size_t pairs = product.PairCount();
  std::vector<double> share(pairs, 0.0);
  std::vector<double> next(pairs, 0.0);
  share[0] = 1.0;
  double total = 0;
  for (std::size_t n = 0; n <= score.Length; ++n) {
    double wrong = 0;
    double inReference = 0;
    double outOfReference = 0;
    for (std::size_t p = 0; p < pairs; ++p) {
      if (product.FirstAccepts[p] != product.SecondAccepts[p]) {
        wrong += share[p];
      }
      (product.SecondAccepts[p] ? inReference : outOfReference) += share[p];
    }
    score.Densities.push_back(
        Density(wrong, std::min(inReference, outOfReference), n));
    total += score.Densities.back();
    std::fill(next.begin(), next.end(), 0.0);
    for (std::size_t p = 0; p < pairs; ++p) {
      if (share[p] == 0) continue;
      for (std::size_t c = 0; c < product.ClassCount(); ++c) {
        next[product.Step(p, c)] +=
            share[p] * static_cast<double>(product.Weight[c]) / 256.0;
      }
    }
    share.swap(next);
  }
  score.MeanDensity = total / static_cast<double>(score.Densities.size());
  score.Value = static_cast<int>(
      std::lround(100.0 * (1.0 - std::min(1.0, score.MeanDensity))));
  // Every pair is reached by some string, so a pair whose verdicts differ
  // is a string the two disagree on, however long.
  bool differ = false;
  for (std::size_t p = 0; p < pairs; ++p) {
    differ = differ || product.FirstAccepts[p] != product.SecondAccepts[p];
  }
  if (differ) score.Value = std::min(score.Value, 99);
  return score;
}

}  // namespace morvane
