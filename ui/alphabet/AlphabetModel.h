// The alphabet list's view of a document: one row per entry, in order, with
// the entry's name shown through the code page and the entry glyph. The
// model points to the document and never owns it.
#pragma once

#include <QAbstractListModel>

#include "core/DfaDocument.h"
#include "ui/widgets/ModelReset.h"

class TImageList;

class TAlphabetModel : public TResettableModel<QAbstractListModel> {
  Q_OBJECT

 public:
  // `doc` and `images` must outlive the model.
  TAlphabetModel(const morvane::TDfaDocument& doc, const TImageList& images,
                 QObject* parent = nullptr);

  // A change of the alphabet in any way runs inside a reset
  // (ResetAround, or a TModelReset with the grid's model).

  [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
  [[nodiscard]] QVariant data(const QModelIndex& index,
                              int role = Qt::DisplayRole) const override;
  [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation,
                                    int role = Qt::DisplayRole) const override;

 private:
  const morvane::TDfaDocument& doc_;
  const TImageList& images_;
};
