// A one-column list whose column always shows its rows whole.
#pragma once

class QTreeView;

// Keeps the column of `view` as wide as its widest row and at least as the
// view's visible width, and never narrower than `minimum`; it follows the
// rows and the view's size. A list sized for its entries' names then shows
// each whole where it has room ("ASCII Character", not "ASCII Char…"), and
// scrolls to a name wider than itself.
void KeepColumnFitted(QTreeView* view, int minimum);
