// The tree of alphabet components, found in by typing as any tree view,
// except that a typed character finds itself: "é" selects "é", not "É",
// wherever both are shown. Where no shown node begins with the typed text
// in its own case, any case will do, so "d" still finds "Digit".
#pragma once

#include <QElapsedTimer>
#include <QTreeWidget>

class TTemplateTree : public QTreeWidget {
  Q_OBJECT

 public:
  using QTreeWidget::QTreeWidget;

  void keyboardSearch(const QString& search) override;

 private:
  // The first shown node from `start` on, wrapping round, whose text begins
  // with `text` under `sensitivity`; invalid when there is none.
  [[nodiscard]] QModelIndex FindShown(const QModelIndex& start,
                                      const QString& text,
                                      Qt::CaseSensitivity sensitivity) const;

  QString typed_;
  QElapsedTimer lastKey_;
};
