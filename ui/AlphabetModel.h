// The alphabet list's view of a document: one row per entry, in order, with
// the entry's name shown through the code page and the entry glyph. The
// model points to the document and never owns it.
#pragma once

#include <QAbstractListModel>
#include <functional>

#include "DfaDocument.h"

class TImageList;

class TAlphabetModel : public QAbstractListModel {
  Q_OBJECT

 public:
  // `doc` and `images` must outlive the model.
  TAlphabetModel(const morvane::TDfaDocument& doc, const TImageList& images,
                 QObject* parent = nullptr);

  // Runs `change` (which may change the alphabet in any way) between
  // beginResetModel() and endResetModel().
  void ResetAround(const std::function<void()>& change);

  [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
  [[nodiscard]] QVariant data(const QModelIndex& index,
                              int role = Qt::DisplayRole) const override;
  [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation,
                                    int role = Qt::DisplayRole) const override;

 private:
  const morvane::TDfaDocument& doc_;
  const TImageList& images_;
};
