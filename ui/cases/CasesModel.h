// The test cases of one automaton window as a table model: one row per
// case, with the verdict it expects, its string, the closing line of its
// run, how far the run read, and whether the case passes.
//
// The rows are the cases a reference gave (its counterexamples, each
// expecting the reference's verdict) first, then the user's own cases, and
// last one empty row: typing a string or a verdict there adds a case. The
// model holds every case's outcome, not its trace, so 100,000 cases cost a
// few megabytes and a rerun after an edit two array look-ups a byte.
//
// A case passes when it expects a verdict and its run gives it; a case
// without an expected verdict is run and shown, and neither passes nor
// fails. A run of an automaton without states is refused, and fails.
#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/CompiledAutomaton.h"
#include "core/RunOutcome.h"

// One case and its last run.
struct TCaseRow {
  std::optional<bool> ExpectAccepted;  // none: the case only runs
  std::string Input;                   // the bytes, any of 0-255
  bool FromReference = false;
  morvane::TRunOutcome Outcome;
  // The outcome differs from the one before the last edit of the
  // automaton.
  bool Changed = false;

  [[nodiscard]] bool Judged() const { return ExpectAccepted.has_value(); }
  [[nodiscard]] bool Passes() const {
    return Judged() && !Outcome.Refused &&
           Outcome.Accepted() == *ExpectAccepted;
  }
};

class TCasesModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  enum TColumn { kExpected, kString, kResult, kStopped, kPass, kColumnCount };
  // The whole string, its real bytes one character each (FromCodePage).
  static constexpr int kInputRole = Qt::UserRole;
  // Whether the row passes: true, false, or nothing for a row not judged.
  static constexpr int kPassRole = Qt::UserRole + 1;

  explicit TCasesModel(QObject* parent = nullptr);

  // The widest text `column` shows in most tables (a run stopped within a
  // few thousand characters), for sizing it; empty for the string column,
  // whose texts have no bound.
  [[nodiscard]] static QString WidestText(int column);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  // The expected verdict takes "accept" or "reject" ("+", "-", any case)
  // or nothing; the string takes the escapes of a CASES line. Anything
  // else is refused, and EditRefused says why.
  bool setData(const QModelIndex& index, const QVariant& value,
               int role) override;

  // Runs every case through `automaton` and marks those whose outcome
  // differs from their last run; later cases run through it too.
  void SetAutomaton(
      std::shared_ptr<const morvane::TCompiledAutomaton> automaton);

  // Appends cases of the user's own before the empty row, run at once.
  void AddCases(std::vector<TCaseRow> cases);
  // The user's own cases become `cases`.
  void ReplaceCases(std::vector<TCaseRow> cases);
  // The reference's rows become these inputs, each expecting `accepted`.
  struct TReferenceCase {
    std::string Input;
    bool ReferenceAccepts = false;
  };
  void SetReferenceCases(const std::vector<TReferenceCase>& cases);
  // Removes the user's own cases among `rows`; the reference's rows and
  // the empty row stay.
  void RemoveCases(std::vector<int> rows);

  // Row `row`, which must be a case's (not the empty row).
  [[nodiscard]] const TCaseRow& Case(int row) const {
    return rows_[static_cast<std::size_t>(row)];
  }
  [[nodiscard]] int CaseCount() const { return static_cast<int>(rows_.size()); }
  [[nodiscard]] int ReferenceCount() const { return referenceCount_; }
  // The user's own cases, in order.
  [[nodiscard]] std::vector<const TCaseRow*> OwnCases() const;

  // "12 of 14 cases pass": the passing cases of those that expect a
  // verdict.
  [[nodiscard]] QString Summary() const;

 signals:
  // The passing or judged cases may have changed.
  void SummaryChanged();
  // An edit of a cell was refused, for the reason given.
  void EditRefused(const QString& why);

 private:
  [[nodiscard]] morvane::TRunOutcome Run(const std::string& input) const;
  [[nodiscard]] QVariant Display(const TCaseRow& row, int column) const;
  bool SetExpected(int row, const QString& text);
  bool SetInput(int row, const QString& text);
  // Adds an empty case of the user's own in place of the empty row.
  void AppendEmptyCase();

  std::shared_ptr<const morvane::TCompiledAutomaton> automaton_;
  std::vector<TCaseRow> rows_;  // the reference's, then the user's own
  int referenceCount_ = 0;
};
