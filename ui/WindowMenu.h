// The "&Window" menu of the main window: Cascade and Tile for the document
// area, and a list of its open windows to bring one to the front, the one
// in front checked and an automaton window with changes since it was last
// saved or opened marked "(modified)" (its caption stays as it is).
#pragma once

#include <QMenu>

class QAction;
class QMdiArea;

class TWindowMenu : public QMenu {
  Q_OBJECT

 public:
  TWindowMenu(QMdiArea* area, QWidget* parent);

  // Lists the area's windows anew; the menu does so each time it opens and
  // each time another window comes to the front.
  void Rebuild();

  // Tile: the windows side by side in a grid that fills the area, in the
  // order they were made, the frame's size unchanged.
  void mnuTileClick();

 private:
  QMdiArea* area_;
  QAction* mnuCascade = nullptr;
  QAction* mnuTile = nullptr;
  QAction* N3 = nullptr;
};
