/*
 * Answers a one-column view straight from the document's alphabet on each call and keeps no copy,
 * so a row number is a position in the alphabet and holds only until the alphabet changes.
 */
#include "ui/alphabet/AlphabetModel.h"

#include "ui/text/CodePage.h"
#include "ui/widgets/ImageList.h"

TAlphabetModel::TAlphabetModel(const morvane::TDfaDocument& doc,
                               const TImageList& images, QObject* parent)
    : TResettableModel(parent), doc_(doc), images_(images) {}

int TAlphabetModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(doc_.Alphabet().size());
}

QVariant TAlphabetModel::data(const QModelIndex& index, int role) const {
  // This turns away indexes of another model, with a parent, or past the last entry, so the row
  // can index the alphabet below without a range test.
  if (!checkIndex(index, CheckIndexOption::IndexIsValid |
                             CheckIndexOption::ParentIsInvalid)) {
    return {};
  }
  switch (role) {
    case Qt::DisplayRole:
      return ShownText(doc_.Alphabet()[static_cast<std::size_t>(index.row())]);
    case Qt::DecorationRole:
      return images_.Icon(kIconAlphabetEntry);
    default:
      return {};
  }
}

QVariant TAlphabetModel::headerData(int section, Qt::Orientation orientation,
                                    int role) const {
  if (section != 0 || orientation != Qt::Horizontal) return {};
  switch (role) {
    case Qt::DisplayRole:
      return QStringLiteral("Item");
    case Qt::DecorationRole:
      return images_.Icon(kIconAlphabetHeader);
    default:
      return {};
  }
}
