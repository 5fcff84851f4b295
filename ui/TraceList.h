// The list of the test page that shows a trace line by line.
//
// Every row has the same height, so the list never measures its rows and a
// trace of a million lines scrolls as smoothly as one of ten. Control
// characters of the input are drawn as visible symbols, so a row always
// stays one line. Ctrl+C copies the whole current line, also where a long
// line is shown cut.
#pragma once

#include <QListView>

class QKeyEvent;

class TTraceList : public QListView {
  Q_OBJECT

 public:
  explicit TTraceList(QWidget* parent = nullptr);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};
