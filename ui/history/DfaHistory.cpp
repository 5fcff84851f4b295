#include "ui/history/DfaHistory.h"

#include <utility>
#include <vector>

namespace {

// A step on the stack. Its edit was made before it was recorded, so the
// stack's first call of redo(), on push, has nothing to do.
class TStepCommand final : public QUndoCommand {
 public:
  TStepCommand(TDfaEditor& editor, std::shared_ptr<const TDfaStep> step)
      : QUndoCommand(step->Text()), editor_(editor), step_(std::move(step)) {}

  void undo() override { step_->Undo(editor_); }
  void redo() override {
    if (std::exchange(pushed_, false)) return;
    step_->Redo(editor_);
  }

  [[nodiscard]] const std::shared_ptr<const TDfaStep>& Step() const {
    return step_;
  }
  // The step, the command around it and its text.
  [[nodiscard]] std::size_t Bytes() const {
    constexpr std::size_t kCommandOverhead = 128;  // Qt's private part
    return step_->Bytes() + sizeof(*this) + kCommandOverhead +
           static_cast<std::size_t>(text().capacity()) * sizeof(QChar);
  }

 private:
  TDfaEditor& editor_;
  std::shared_ptr<const TDfaStep> step_;
  bool pushed_ = true;
};

const TStepCommand& CommandAt(const QUndoStack& stack, int i) {
  // Record() is the only way steps come onto the stack.
  return static_cast<const TStepCommand&>(*stack.command(i));
}

}  // namespace

TDfaHistory::TDfaHistory(TDfaEditor& editor, QObject* parent,
                         std::size_t limitBytes)
    : QUndoStack(parent), editor_(editor), limit_(limitBytes) {}

std::size_t TDfaHistory::Bytes() const { return count() == 0 ? 0 : bytes_; }

void TDfaHistory::Record(std::unique_ptr<TDfaStep> step) {
  // The steps that could be redone are about to go.
  bytes_ = Bytes();
  for (int i = index(); i < count(); ++i) bytes_ -= CommandAt(*this, i).Bytes();
  auto* command = new TStepCommand(editor_, std::move(step));
  bytes_ += command->Bytes();
  push(command);
  if (bytes_ > limit_) DropOldest();
}

// An undo stack drops its oldest commands only by a count, and that is
// fixed while it is empty; so the steps that stay are taken off the stack
// and pushed again, already done. Every step is done at this point: the
// newest was just recorded.
void TDfaHistory::DropOldest() {
  const std::size_t target = limit_ / 4 * 3;
  std::vector<std::shared_ptr<const TDfaStep>> kept;
  std::size_t keptBytes = 0;
  for (int i = count() - 1; i >= 0; --i) {
    const TStepCommand& command = CommandAt(*this, i);
    if (!kept.empty() && keptBytes + command.Bytes() > target) break;
    kept.push_back(command.Step());
    keptBytes += command.Bytes();
  }
  // The state last saved stays where it was among the steps kept; one
  // among the steps dropped can no longer be reached.
  const int dropped = count() - static_cast<int>(kept.size());
  const int clean = cleanIndex() < 0 ? -1 : cleanIndex() - dropped;
  clear();
  for (auto step = kept.rbegin(); step != kept.rend(); ++step) {
    if (index() == clean) setClean();
    push(new TStepCommand(editor_, *step));
  }
  if (index() == clean) {
    setClean();
  } else if (clean < 0 || clean > index()) {
    resetClean();
  }
  bytes_ = keptBytes;
}
