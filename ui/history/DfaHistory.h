// One automaton window's history of edits: an undo stack of steps (see
// DfaSteps.h) held within a memory limit.
//
// A step is recorded after its edit has been made, so recording it changes
// nothing in the document; the stack's Undo and Redo then run the step
// through the window's editing path. The steps that could be redone go when
// a new one is recorded, as with any undo stack.
//
// The limit: while the steps hold more than LimitBytes() together, the
// oldest are dropped, down to three quarters of the limit, so that dropping
// is rare. The newest step always stays, whatever its size: it is never
// larger than the table it came from.
//
// The clean state (the step at which the document was last saved or
// opened) stays on the step it was, unless that step was dropped: then
// no step is clean, as after recording past it.
#pragma once

#include <QUndoStack>
#include <cstddef>
#include <memory>

#include "ui/history/DfaSteps.h"

class TDfaHistory : public QUndoStack {
  Q_OBJECT

 public:
  static constexpr std::size_t kDefaultLimitBytes = std::size_t{256} << 20;

  // `editor` (the window) must outlive the history.
  explicit TDfaHistory(TDfaEditor& editor, QObject* parent = nullptr,
                       std::size_t limitBytes = kDefaultLimitBytes);

  // Adds `step`, whose edit has just been made, as the newest step.
  void Record(std::unique_ptr<TDfaStep> step);

  [[nodiscard]] std::size_t LimitBytes() const { return limit_; }
  // What the steps on the stack hold, by the same measure as the limit.
  [[nodiscard]] std::size_t Bytes() const;

 private:
  void DropOldest();

  TDfaEditor& editor_;
  std::size_t limit_;
  std::size_t bytes_ = 0;  // Bytes() of the commands 0 to count() - 1
};
