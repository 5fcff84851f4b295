// The steps of an automaton window's history. Each edit of the document is
// one step that keeps only what the edit changed (a cell's old text, a
// removed state's row, the cells an alphabet change cleared), and undoes
// and redoes itself through the window's own ways of editing, so that every
// view follows as it does for the edit. Only a tool that rewrites the whole
// table (Minimize, ...) keeps the document it found, and no more: the one
// it made is made again from that.
#pragma once

#include <QString>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/DfaDocument.h"

// The automaton window's one path for changes of its document. Each call
// makes a change and tells every view that shows what it touches; the
// window's handlers and the history's steps both use it.
class TDfaEditor {
 public:
  // A change that may touch the alphabet and the whole table.
  virtual void EditAlphabet(
      const std::function<void(morvane::TDfaDocument&)>& change) = 0;
  // A change of the states and their rows that leaves the alphabet alone.
  virtual void EditStates(
      const std::function<void(morvane::TDfaDocument&)>& change) = 0;
  // The document's AddState.
  virtual void AppendState() = 0;
  // The document's SetTransition of cell (row, col).
  virtual void EditCell(int row, int col, std::string_view text) = 0;
  // The document's RemoveState(k) and InsertState(k, cells): the states
  // after k change their numbers, which views that follow states by their
  // number are told.
  virtual void RemoveStateRow(int k) = 0;
  virtual void InsertStateRow(int k, const std::vector<std::string>& cells) = 0;

 protected:
  ~TDfaEditor() = default;
};

// One edit, made already, that can be undone and made again. A step is
// immutable, so the history can hand it from one stack to another.
class TDfaStep {
 public:
  explicit TDfaStep(QString text) : text_(std::move(text)) {}
  virtual ~TDfaStep() = default;
  TDfaStep(const TDfaStep&) = delete;
  TDfaStep& operator=(const TDfaStep&) = delete;

  // What the menu names after "Undo" and "Redo": Add "Digit", Remove State
  // 3, Set State 2, "Digit", ...
  [[nodiscard]] const QString& Text() const { return text_; }
  virtual void Undo(TDfaEditor& editor) const = 0;
  virtual void Redo(TDfaEditor& editor) const = 0;
  // The memory the step holds, its own object included (its text aside).
  [[nodiscard]] virtual std::size_t Bytes() const = 0;

 protected:
  // The heap memory of `texts` beyond the strings' own objects.
  [[nodiscard]] static std::size_t HeldBytes(
      const std::vector<std::string>& texts);
  [[nodiscard]] static std::size_t HeldBytes(const std::string& text);

 private:
  QString text_;
};

// An alphabet edit's step, begun just before the edit runs: it takes the
// alphabet and the cells the edit may clear, and is finished once the edit
// has succeeded.
class TAlphabetStepStart {
 public:
  explicit TAlphabetStepStart(const morvane::TDfaDocument& doc);
  // Whether the edit left `doc` as it was: the same alphabet, and no cell
  // text to clear (adding the last entry again, say). Such an edit is no
  // step: undoing it would do nothing.
  [[nodiscard]] bool ChangedNothing(const morvane::TDfaDocument& doc) const;
  [[nodiscard]] std::unique_ptr<TDfaStep> Finish(
      const morvane::TDfaDocument& doc, QString text) &&;

 private:
  std::vector<std::string> alphabet_;
  std::vector<std::string> cells_;
};

// Adding a state (always the last).
[[nodiscard]] std::unique_ptr<TDfaStep> AddStateStep();
// Removing state k, whose row held `cells` (TDfaDocument::StateCells).
[[nodiscard]] std::unique_ptr<TDfaStep> RemoveStateStep(
    int k, std::vector<std::string> cells);
// Setting cell (row, col) from `before` to `after`; `header` names its
// column.
[[nodiscard]] std::unique_ptr<TDfaStep> SetCellStep(int row, int col,
                                                    std::string before,
                                                    std::string after,
                                                    std::string_view header);

// What a tool that rewrites the whole document makes of it. It must give
// the same result every time for the same document.
using TDocumentTool = morvane::TDfaDocument (*)(const morvane::TDfaDocument&);
// A tool's rewrite of the document `before` into tool(before): Undo puts
// `before` back, Redo runs the tool on it again.
[[nodiscard]] std::unique_ptr<TDfaStep> ToolStep(QString text,
                                                 morvane::TDfaDocument before,
                                                 TDocumentTool tool);

// One cell of a row set from `Before` to `After`.
struct TCellChange {
  int Col = 0;
  std::string Before;
  std::string After;
};
// Setting several cells of state `row` at once, one step: `headers[i]`
// names the column of changes[i]. The text reads as that of a single cell
// with every column's name: Set State 2, "Digit", "Letter".
[[nodiscard]] std::unique_ptr<TDfaStep> SetCellsStep(
    int row, std::vector<TCellChange> changes,
    const std::vector<std::string>& headers);
