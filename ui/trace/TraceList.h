// The list of the test page that shows a trace line by line.
//
// It looks and behaves as a list box, one trace line a row, but is built on
// a one-column table view: a table gives every row the same height without
// laying out its rows one by one, so a trace of a million lines appears and
// scrolls as fast as one of ten. (A list view, even with uniform item
// sizes, walks every row whenever the trace changes.)
//
// The model shows control characters of the input as visible symbols, so a
// row always stays one line. Ctrl+C copies the whole current line, with its
// real bytes, also where a long line is shown cut.
#pragma once

#include <QTableView>

class QAbstractItemModel;
class QKeyEvent;
class QResizeEvent;

class TTraceList : public QTableView {
  Q_OBJECT

 public:
  explicit TTraceList(QWidget* parent = nullptr);

  void setModel(QAbstractItemModel* model) override;

 protected:
  QModelIndex moveCursor(CursorAction action,
                         Qt::KeyboardModifiers modifiers) override;
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  // Measures the trace's lines after it changed.
  void MeasureLines();
  // The column is as wide as the widest line, and at least as the view.
  void FitColumn();
  // A new trace is read from its first line and its left end, wherever
  // the previous one was scrolled to.
  void ShowFromTheStart();

  int linesWidth_ = 0;
};
