// The alphabet list: a one-column list view whose column shows every name
// whole.
#pragma once

#include <QTreeView>

class QResizeEvent;

// The column is as wide as the widest row and at least as the list's
// visible width, and never narrower than `minimumWidth`: a list sized for
// its entries' names shows each whole where it has room ("ASCII
// Character", not "ASCII Char…"), and scrolls to a name wider than itself.
// The rows are measured when the view lays them out, which it puts off
// while it is hidden, so a list that is filled and never looked at costs
// nothing.
class TAlphabetList : public QTreeView {
  Q_OBJECT

 public:
  explicit TAlphabetList(int minimumWidth, QWidget* parent = nullptr);

  void doItemsLayout() override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void FitColumn();

  int minimumWidth_;
  int rowsWidth_ = 0;  // of the rows at the last layout
};
