#include "ui/alphabet/TemplateTree.h"

#include <QApplication>

void TTemplateTree::keyboardSearch(const QString& search) {
  if (search.isEmpty()) return;
  // Keys typed one after another within the platform's interval make one
  // text, as in every item view.
  const bool joined =
      lastKey_.isValid() &&
      lastKey_.elapsed() < QApplication::keyboardInputInterval();
  typed_ = joined ? typed_ + search : search;
  lastKey_.start();

  // One key pressed again and again steps through the nodes that begin
  // with it; a longer text first tries the node it stands on.
  QString text = typed_;
  const QModelIndex current = currentIndex();
  QModelIndex start = current.isValid() ? current : model()->index(0, 0);
  if (text.count(text.front()) == text.size()) {
    text = text.front();
    if (current.isValid()) start = indexBelow(current);
  }
  if (!start.isValid()) start = model()->index(0, 0);

  QModelIndex found = FindShown(start, text, Qt::CaseSensitive);
  if (!found.isValid()) found = FindShown(start, text, Qt::CaseInsensitive);
  if (found.isValid()) setCurrentIndex(found);
}

QModelIndex TTemplateTree::FindShown(const QModelIndex& start,
                                     const QString& text,
                                     Qt::CaseSensitivity sensitivity) const {
  QModelIndex index = start;
  do {
    if (index.data().toString().startsWith(text, sensitivity)) return index;
    index = indexBelow(index);
    if (!index.isValid()) index = model()->index(0, 0);
  } while (index.isValid() && index != start);
  return {};
}
