// The alphabet list's model over a document.
#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>
#include <memory>

#include "core/AlphabetTemplate.h"
#include "core/DfaDocument.h"
#include "ui/alphabet/AlphabetModel.h"
#include "ui/widgets/ImageList.h"

// Each test works on a new document with its own model. Changes to the document go through the
// model's ResetAround(), so that whoever watches the model learns of them.
class TestAlphabetModel : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void showsEntriesWithGlyphs();
  void headerIsItemWithIcon();
  void resetAroundWrapsChange();
  void outsideIndexesGiveNothing();

 private:
  // Source of the components that a test adds to the document; no test changes it.
  morvane::TAlphabetTemplate tree_;
  std::unique_ptr<TImageList> images_;
  std::unique_ptr<morvane::TDfaDocument> doc_;
  std::unique_ptr<TAlphabetModel> model_;
  std::unique_ptr<QAbstractItemModelTester> tester_;
};

void TestAlphabetModel::init() {
  images_ = std::make_unique<TImageList>();
  doc_ = std::make_unique<morvane::TDfaDocument>();
  model_ = std::make_unique<TAlphabetModel>(*doc_, *images_);
  // Follows the model's signals and checks its answers during each test. In QtTest mode an
  // inconsistency fails the running test.
  tester_ = std::make_unique<QAbstractItemModelTester>(
      model_.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
}

// Taken down against the order of creation: the tester watches the model, and the model was built
// on the document. images_ stays until the next init() replaces it, when no model is left.
void TestAlphabetModel::cleanup() {
  tester_.reset();
  model_.reset();
  doc_.reset();
}

void TestAlphabetModel::showsEntriesWithGlyphs() {
  model_->ResetAround([&] {
    (void)doc_->AddComponent(*tree_.Find("Digit"));
    (void)doc_->AddComponent(*tree_.Find("\x9F"));
  });
  QCOMPARE(model_->rowCount(), 2);
  QCOMPARE(model_->index(0, 0).data().toString(), QString("Digit"));
  // Byte 0x9F is U+0178 in Windows-1252; read as Latin-1 it would be a control character.
  QCOMPARE(model_->index(1, 0).data().toString(), QString(QChar(0x0178)));
  const QIcon glyph =
      model_->index(1, 0).data(Qt::DecorationRole).value<QIcon>();
  // QIcon has no equality operator; equal cache keys mean the same icon.
  QCOMPARE(glyph.cacheKey(), images_->Icon(kIconAlphabetEntry).cacheKey());
  QCOMPARE(glyph.pixmap(16, 16).size(), QSize(16, 16));
}

void TestAlphabetModel::headerIsItemWithIcon() {
  QCOMPARE(model_->headerData(0, Qt::Horizontal).toString(), QString("Item"));
  const QIcon icon =
      model_->headerData(0, Qt::Horizontal, Qt::DecorationRole).value<QIcon>();
  QCOMPARE(icon.cacheKey(), images_->Icon(kIconAlphabetHeader).cacheKey());
  QVERIFY(!model_->headerData(1, Qt::Horizontal).isValid());
  QVERIFY(!model_->headerData(0, Qt::Vertical).isValid());
}

void TestAlphabetModel::resetAroundWrapsChange() {
  QSignalSpy aboutToReset(model_.get(),
                          &QAbstractItemModel::modelAboutToBeReset);
  QSignalSpy reset(model_.get(), &QAbstractItemModel::modelReset);
  // Stays -1 if the change is not run. A failed QCOMPARE inside the lambda returns from the lambda
  // alone, which also leaves -1 here, so the check after the call fails too.
  int rowsDuringChange = -1;
  model_->ResetAround([&] {
    QCOMPARE(aboutToReset.count(), 1);
    QCOMPARE(reset.count(), 0);
    doc_->AppendAlphabetItem("Letter");
    rowsDuringChange = static_cast<int>(doc_->Alphabet().size());
  });
  QCOMPARE(rowsDuringChange, 1);
  QCOMPARE(reset.count(), 1);
  QCOMPARE(model_->rowCount(), 1);
  model_->ResetAround([&] { doc_->ClearAlphabet(); });
  QCOMPARE(model_->rowCount(), 0);
}

// With one entry, row 1 is just past the end. The entry itself has no children, as the list is
// flat, and gives no data for editing.
void TestAlphabetModel::outsideIndexesGiveNothing() {
  model_->ResetAround([&] { doc_->AppendAlphabetItem("Other"); });
  QVERIFY(!model_->data(model_->index(1, 0)).isValid());
  QVERIFY(!model_->data(QModelIndex()).isValid());
  QCOMPARE(model_->rowCount(model_->index(0, 0)), 0);
  QVERIFY(!model_->index(0, 0).data(Qt::EditRole).isValid());
}

QTEST_MAIN(TestAlphabetModel)
#include "AlphabetModelTest.moc"
