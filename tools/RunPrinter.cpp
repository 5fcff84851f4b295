#include "RunPrinter.h"

#include <cstddef>
#include <utility>

#include "RunTrace.h"

namespace morvane {

void TRunPrinter::Run(std::string input) {
  const TTestRun run = TestString(doc_, std::move(input));
  if (!run.Accepted()) allAccepted_ = false;
  if (verdictsOnly_) {
    out_.Line(run.ClosingLine());
    return;
  }
  if (!firstRun_) out_.Line("");
  firstRun_ = false;
  for (std::size_t i = 0; i < run.LineCount() && !out_.Failed(); ++i) {
    out_.Line(run.Line(i));
  }
}

}  // namespace morvane
