/*
 * Builds the history's concrete steps, which sit in the unnamed namespace and are reached through
 * the factory functions at the end or TAlphabetStepStart. A step owns its data for both
 * directions; Undo and Redo pass it to the TDfaEditor, either as values or as a function to run on
 * the document. Rows, columns and state numbers are kept as plain numbers, so a step fits only the
 * document its edit left (for Undo) or found (for Redo), which running steps in stack order
 * provides. Bytes adds up the object and its heap memory through HeldBytes.
 */
#include "ui/history/DfaSteps.h"

#include <functional>

#include "ui/text/CodePage.h"

namespace {

using morvane::TDfaDocument;

// The alphabet, the cells an alphabet change cleared and the alphabet it
// left. Undo puts the old alphabet and the cells back; Redo makes the new
// alphabet again, which clears the cells as the edit did.
class TAlphabetStep final : public TDfaStep {
 public:
  TAlphabetStep(QString text, std::vector<std::string> before,
                std::vector<std::string> cleared,
                std::vector<std::string> after)
      : TDfaStep(std::move(text)),
        before_(std::move(before)),
        cleared_(std::move(cleared)),
        after_(std::move(after)) {}

  void Undo(TDfaEditor& editor) const override {
    editor.EditAlphabet([this](TDfaDocument& doc) {
      // The cells were taken while this alphabet was in place, so it must be back before they are
      // restored.
      doc.ReplaceAlphabet(before_);
      // The call stands outside Q_ASSERT because a release build does not evaluate the macro's
      // argument, and the cells would then stay cleared.
      [[maybe_unused]] const morvane::TEditResult restored =
          doc.RestoreTransitionCells(cleared_);
      Q_ASSERT(restored);
    });
  }
  void Redo(TDfaEditor& editor) const override {
    editor.EditAlphabet(
        [this](TDfaDocument& doc) { doc.ReplaceAlphabet(after_); });
  }
  std::size_t Bytes() const override {
    return sizeof(*this) + HeldBytes(before_) + HeldBytes(cleared_) +
           HeldBytes(after_);
  }

 private:
  std::vector<std::string> before_;
  std::vector<std::string> cleared_;
  std::vector<std::string> after_;
};

// A new state's row starts empty, so the step needs nothing but itself.
class TAddStateStep final : public TDfaStep {
 public:
  TAddStateStep() : TDfaStep(QStringLiteral("Add State")) {}

  void Undo(TDfaEditor& editor) const override {
    // States count from 1, so StateCount() is the number of the last one: with five states, state
    // 5 goes, the one that was appended.
    editor.EditStates(
        [](TDfaDocument& doc) { doc.RemoveState(doc.StateCount()); });
  }
  void Redo(TDfaEditor& editor) const override { editor.AppendState(); }
  std::size_t Bytes() const override { return sizeof(*this); }
};

class TRemoveStateStep final : public TDfaStep {
 public:
  TRemoveStateStep(int k, std::vector<std::string> cells)
      : TDfaStep(QStringLiteral("Remove State %1").arg(k)),
        k_(k),
        cells_(std::move(cells)) {}

  // Gives the row its old number back: after state 3 of five was removed, the old state 4 is state
  // 3, and this insertion makes it 4 again.
  void Undo(TDfaEditor& editor) const override {
    editor.InsertStateRow(k_, cells_);
  }
  void Redo(TDfaEditor& editor) const override { editor.RemoveStateRow(k_); }
  std::size_t Bytes() const override {
    return sizeof(*this) + HeldBytes(cells_);
  }

 private:
  int k_;
  std::vector<std::string> cells_;
};

class TSetCellStep final : public TDfaStep {
 public:
  TSetCellStep(QString text, int row, int col, std::string before,
               std::string after)
      : TDfaStep(std::move(text)),
        row_(row),
        col_(col),
        before_(std::move(before)),
        after_(std::move(after)) {}

  void Undo(TDfaEditor& editor) const override {
    editor.EditCell(row_, col_, before_);
  }
  void Redo(TDfaEditor& editor) const override {
    editor.EditCell(row_, col_, after_);
  }
  std::size_t Bytes() const override {
    return sizeof(*this) + HeldBytes(before_) + HeldBytes(after_);
  }

 private:
  int row_;
  int col_;
  std::string before_;
  std::string after_;
};

// Keeps the document the tool found, never the one it made: a step is no
// larger than the table it came from.
class TToolStep final : public TDfaStep {
 public:
  TToolStep(QString text, TDfaDocument before, TDocumentTool tool)
      : TDfaStep(std::move(text)),
        before_(std::move(before)),
        tool_(tool),
        bytes_(DocumentBytes(before_)) {}

  void Undo(TDfaEditor& editor) const override {
    // Assigns a copy, so before_ stays whole for a later Redo and another Undo.
    editor.EditAlphabet([this](TDfaDocument& doc) { doc = before_; });
  }
  void Redo(TDfaEditor& editor) const override {
    // The tool runs on before_, not on doc. Steps still waiting to be redone were recorded against
    // its first result, so a different one would leave their rows and columns pointing at the
    // wrong cells.
    editor.EditAlphabet([this](TDfaDocument& doc) { doc = tool_(before_); });
  }
  std::size_t Bytes() const override { return sizeof(*this) + bytes_; }

 private:
  // Counted once: the history asks often, and a table may be large.
  static std::size_t DocumentBytes(const TDfaDocument& doc) {
    std::size_t bytes = HeldBytes(doc.Alphabet());
    // Both factors are widened before multiplying: 70000 rows by 40000 columns make 2.8 billion
    // cells, too many for a 32-bit int.
    const auto cells = static_cast<std::size_t>(doc.RowCount()) *
                       static_cast<std::size_t>(doc.ColCount());
    bytes += cells * sizeof(std::string);
    for (int r = 0; r < doc.RowCount(); ++r) {
      for (int c = 0; c < doc.ColCount(); ++c) {
        bytes += HeldBytes(doc.Cell(r, c));
      }
    }
    return bytes;
  }

  // Must stay declared ahead of bytes_, which is computed from this member; members are
  // initialized in the order of declaration, and the constructor's parameter has been moved from
  // by then.
  TDfaDocument before_;
  TDocumentTool tool_;
  std::size_t bytes_;
};

// The cells are set inside one change of the states, so that the views
// follow once, not once a cell.
class TSetCellsStep final : public TDfaStep {
 public:
  TSetCellsStep(QString text, int row, std::vector<TCellChange> changes)
      : TDfaStep(std::move(text)), row_(row), changes_(std::move(changes)) {}

  void Undo(TDfaEditor& editor) const override {
    // Undo walks the changes in the same order as Redo, so no column may appear twice: with A to B
    // and then B to C on one column, Undo would end at B, not A.
    editor.EditStates([this](TDfaDocument& doc) {
      for (const TCellChange& change : changes_) {
        [[maybe_unused]] const morvane::TEditResult set =
            doc.SetTransition(row_, change.Col, change.Before);
        Q_ASSERT(set);
      }
    });
  }
  void Redo(TDfaEditor& editor) const override {
    editor.EditStates([this](TDfaDocument& doc) {
      for (const TCellChange& change : changes_) {
        [[maybe_unused]] const morvane::TEditResult set =
            doc.SetTransition(row_, change.Col, change.After);
        Q_ASSERT(set);
      }
    });
  }
  std::size_t Bytes() const override {
    // Capacity rather than size, since spare room is memory held too. The strings' own objects are
    // part of TCellChange, so the loop adds just their heap buffers.
    std::size_t bytes =
        sizeof(*this) + changes_.capacity() * sizeof(TCellChange);
    for (const TCellChange& change : changes_)
      bytes += HeldBytes(change.Before) + HeldBytes(change.After);
    return bytes;
  }

 private:
  int row_;
  std::vector<TCellChange> changes_;
};

}  // namespace

std::size_t TDfaStep::HeldBytes(const std::string& text) {
  // A short text lives inside the string object itself.
  const std::less<const void*> before;
  const bool inside =
      !before(text.data(), &text) && before(text.data(), &text + 1);
  // The extra byte is the terminating null: a heap text with a capacity of 40 counts as 41.
  return inside ? 0 : text.capacity() + 1;
}

// With 32-byte string objects, room for four of them and one heap text of capacity 40, this gives
// 4 * 32 + 41 = 169.
std::size_t TDfaStep::HeldBytes(const std::vector<std::string>& texts) {
  std::size_t bytes = texts.capacity() * sizeof(std::string);
  for (const std::string& text : texts) bytes += HeldBytes(text);
  return bytes;
}

TAlphabetStepStart::TAlphabetStepStart(const TDfaDocument& doc)
    : alphabet_(doc.Alphabet()), cells_(doc.TransitionCells()) {}

// Call it after the edit and before Finish, which empties both members. An equal alphabet alone is
// not enough: if there was cell text, the edit may have cleared it, so it still counts as a step.
bool TAlphabetStepStart::ChangedNothing(const TDfaDocument& doc) const {
  return cells_.empty() && doc.Alphabet() == alphabet_;
}

// Needs the document as the edit left it, because its alphabet becomes the one Redo restores. The
// members are moved out, so one start yields one step.
std::unique_ptr<TDfaStep> TAlphabetStepStart::Finish(const TDfaDocument& doc,
                                                     QString text) && {
  return std::make_unique<TAlphabetStep>(std::move(text), std::move(alphabet_),
                                         std::move(cells_), doc.Alphabet());
}

std::unique_ptr<TDfaStep> AddStateStep() {
  return std::make_unique<TAddStateStep>();
}

std::unique_ptr<TDfaStep> RemoveStateStep(int k,
                                          std::vector<std::string> cells) {
  return std::make_unique<TRemoveStateStep>(k, std::move(cells));
}

std::unique_ptr<TDfaStep> SetCellStep(int row, int col, std::string before,
                                      std::string after,
                                      std::string_view header) {
  // The header goes in last, so a "%1" inside it stays plain text instead of being replaced by the
  // row.
  return std::make_unique<TSetCellStep>(
      QStringLiteral("Set State %1, \"%2\"").arg(row).arg(ShownText(header)),
      row, col, std::move(before), std::move(after));
}

std::unique_ptr<TDfaStep> ToolStep(QString text, TDfaDocument before,
                                   TDocumentTool tool) {
  return std::make_unique<TToolStep>(std::move(text), std::move(before), tool);
}

// The headers serve the text alone; the step finds its columns through changes, and nothing here
// checks that the two lists match.
std::unique_ptr<TDfaStep> SetCellsStep(
    int row, std::vector<TCellChange> changes,
    const std::vector<std::string>& headers) {
  QString text = QStringLiteral("Set State %1").arg(row);
  for (const std::string& header : headers)
    text += QStringLiteral(", \"%1\"").arg(ShownText(header));
  return std::make_unique<TSetCellsStep>(std::move(text), row,
                                         std::move(changes));
}
