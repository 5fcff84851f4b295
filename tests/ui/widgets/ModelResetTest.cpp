// The reset guard over the two models of one document: both begin their
// reset before the change and end it after, in reverse order, also when the
// change throws.
#include <QAbstractItemModelTester>
#include <QTest>
#include <memory>
#include <stdexcept>
#include <vector>

#include "core/AlphabetTemplate.h"
#include "core/DfaDocument.h"
#include "ui/alphabet/AlphabetModel.h"
#include "ui/grid/StateTableModel.h"
#include "ui/widgets/ImageList.h"
#include "ui/widgets/ModelReset.h"

// Checks the order in which TModelReset makes two models of one document announce their resets.
// Each data row gets a fresh document, models and testers from init(), and Record() turns the
// models' signals into entries in events_. The test adds its own "change" entry between them, so a
// single list comparison proves the nesting. The same test object serves both rows, which is why
// cleanup() must empty what init() filled.
class TestModelReset : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void bothModelsResetAroundTheChange_data();
  void bothModelsResetAroundTheChange();

 private:
  // Notes each model's reset signals in `events_`.
  void Record(const QAbstractItemModel* model, const QString& name);

  morvane::TAlphabetTemplate tree_;
  TImageList images_;
  std::unique_ptr<morvane::TDfaDocument> doc_;
  std::unique_ptr<TAlphabetModel> alphabet_;
  std::unique_ptr<TStateTableModel> states_;
  std::vector<std::unique_ptr<QAbstractItemModelTester>> testers_;
  QStringList events_;
};

void TestModelReset::init() {
  doc_ = std::make_unique<morvane::TDfaDocument>();
  doc_->AddState();
  alphabet_ = std::make_unique<TAlphabetModel>(*doc_, images_);
  states_ = std::make_unique<TStateTableModel>(*doc_);
  // The casts give both pointers one type, which the braced list needs to be iterated. Each tester
  // watches its model from here on and reports an inconsistency as a test failure.
  for (QAbstractItemModel* model :
       {static_cast<QAbstractItemModel*>(alphabet_.get()),
        static_cast<QAbstractItemModel*>(states_.get())}) {
    testers_.push_back(std::make_unique<QAbstractItemModelTester>(
        model, QAbstractItemModelTester::FailureReportingMode::QtTest));
  }
  Record(alphabet_.get(), QStringLiteral("alphabet"));
  Record(states_.get(), QStringLiteral("states"));
}

// Tears down in the reverse of init(): the testers watch the models, and the models were built on
// the document. Without the clear of events_, the second row would start with the first row's five
// entries.
void TestModelReset::cleanup() {
  testers_.clear();
  states_.reset();
  alphabet_.reset();
  doc_.reset();
  events_.clear();
}

void TestModelReset::Record(const QAbstractItemModel* model,
                            const QString& name) {
  // The connections end with their model, so a new init() never records a signal twice.
  connect(model, &QAbstractItemModel::modelAboutToBeReset, this,
          [this, name] { events_ << "begin " + name; });
  connect(model, &QAbstractItemModel::modelReset, this,
          [this, name] { events_ << "end " + name; });
}

void TestModelReset::bothModelsResetAroundTheChange_data() {
  QTest::addColumn<bool>("throws");
  QTest::newRow("change completes") << false;
  QTest::newRow("change throws") << true;
}

void TestModelReset::bothModelsResetAroundTheChange() {
  QFETCH(bool, throws);
  bool thrown = false;
  try {
    // Lives only in the try block, so unwinding destroys it before the handler runs and both "end"
    // entries are recorded on the throwing path too.
    const TModelReset reset(alphabet_.get(), states_.get());
    QVERIFY(doc_->AddComponent(*tree_.Find("Digit")).ok());
    events_ << QStringLiteral("change");
    // Thrown after the change is made and noted, so both rows expect the same events and the same
    // document.
    if (throws) throw std::runtime_error("escapes the handler");
  } catch (const std::runtime_error&) {
    thrown = true;
  }
  QCOMPARE(thrown, throws);
  QCOMPARE(events_, QStringList({"begin alphabet", "begin states", "change",
                                 "end states", "end alphabet"}));
  // The views read the changed document, whichever way the change ended.
  QCOMPARE(alphabet_->rowCount(), 1);
  QCOMPARE(states_->columnCount(), 2);
}

QTEST_MAIN(TestModelReset)
#include "ModelResetTest.moc"
