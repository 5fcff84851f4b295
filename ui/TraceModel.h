// The trace of one test run as a list model, for the test page.
//
// The model owns the run, which writes its lines on demand, so a run over a
// string of megabytes costs nothing until rows are shown: data() produces
// only the lines asked for.
//
// A trace line repeats the whole input. A line longer than kLongLine
// characters is shown as a window around its state marker, with the count
// of characters left out at each cut side; shorter lines are shown exactly.
// kFullLineRole always gives the whole line.
#pragma once

#include <cstddef>
#include <optional>

#include <QAbstractListModel>

#include "StringTest.h"

class TTraceModel : public QAbstractListModel {
  Q_OBJECT

 public:
  static constexpr int kFullLineRole = Qt::UserRole;
  static constexpr std::size_t kLongLine = 4096;

  explicit TTraceModel(QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;

  // Shows the lines of `run` in place of any earlier trace, as one reset.
  // A refused run shows no lines.
  void SetRun(morvane::TTestRun run);
  // Shows no lines.
  void Clear();

 private:
  [[nodiscard]] QString ShownLine(std::size_t i) const;

  std::optional<morvane::TTestRun> run_;
};
