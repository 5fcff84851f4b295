// The trace of one test run as a list model, for the test page.
//
// The model owns the run, which writes its lines on demand, so a run over a
// string of megabytes costs nothing until rows are shown: data() produces
// only the lines asked for.
//
// A trace line repeats the whole input. A line longer than kLongLine
// characters is shown as a window of up to kShownLength characters that
// holds its state marker kShownBefore characters from its start, so the
// marker stays in sight at the list's left while the input slides past it,
// with a mark at each cut side; shorter lines are
// shown whole. Shown lines draw the bytes without a glyph (a tab, a line
// feed) as their codes (VisibleText); kFullLineRole always gives the whole
// line with its real bytes, and the tool tip of a line shown as a window
// says so.
#pragma once

#include <QAbstractListModel>
#include <cstddef>
#include <optional>

#include "core/RunTrace.h"
#include "ui/widgets/ModelReset.h"

class TTraceModel : public TResettableModel<QAbstractListModel> {
  Q_OBJECT

 public:
  static constexpr int kFullLineRole = Qt::UserRole;
  static constexpr std::size_t kLongLine = 2048;
  static constexpr std::size_t kShownBefore = 16;
  static constexpr std::size_t kShownLength = 512;

  explicit TTraceModel(QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  // A list view asks for the index of every row when it lays out, so a
  // trace of a million lines wants this answered without further calls.
  QModelIndex index(int row, int column = 0,
                    const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;

  // Shows the lines of `run` in place of any earlier trace, as one reset.
  // A refused run shows no lines.
  void SetRun(morvane::TTestRun run);
  // The run shown, or nullptr.
  [[nodiscard]] const morvane::TTestRun* Run() const {
    return run_ ? &*run_ : nullptr;
  }

 private:
  [[nodiscard]] QString ShownLine(std::size_t i) const;
  // Where line i is shown as a window, a tip that says so: its length, and
  // that Ctrl+C copies it whole. Nothing for a line shown whole.
  [[nodiscard]] QVariant CutLineTip(std::size_t i) const;

  std::optional<morvane::TTestRun> run_;
  int rows_ = 0;  // run_'s LineCount, as far as an int counts
};
