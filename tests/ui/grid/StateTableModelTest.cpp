/*
 * Checks how the state table model presents a DFA document to Qt views: which table cells have
 * model indexes, what the headers show and which signals each change sends. Each test starts from
 * an alphabet of two components and no states, then adds the states it needs. Changes reach the
 * document through the model, either by AddState and SetTransition or inside ResetAround when the
 * document is edited directly, so views and the model tester hear of them. Table coordinates give
 * row 0 and column 0 to the headers, while model indexes start at the first transition.
 */
#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>
#include <memory>

#include "core/AlphabetTemplate.h"
#include "core/DfaDocument.h"
#include "ui/grid/StateTableModel.h"
#include "ui/text/CodePage.h"

using morvane::TAlphabetTemplate;
using morvane::TDfaDocument;

// One document and its model for each test, with the model tester watching
// every change the test makes.
class TestStateTableModel : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void withoutStatesIsOneBlankCellWithoutHeaders();
  void tableCellsMapToModelIndexes_data();
  void tableCellsMapToModelIndexes();
  void showsTableBelowAndBesideItsHeaders();
  void firstStateResetsLaterStatesInsertRows();
  void setTransitionChangesOneCell();
  void setTransitionRefusesHeadersAndOutside_data();
  void setTransitionRefusesHeadersAndOutside();
  void alphabetChangeIsOneReset();
  void removingLastStateLeavesOneBlankCell();
  void cellsAreNotEditable();
  void hugeTextsFromAFileAreShownCut();

 private:
  void AddComponent(const char* name);
  void AddStates(int count);

  TAlphabetTemplate template_;
  std::unique_ptr<TDfaDocument> doc_;
  std::unique_ptr<TStateTableModel> model_;
  std::unique_ptr<QAbstractItemModelTester> tester_;
};

// Runs before each test and each data row, so states added for one row never carry over to the
// next.
void TestStateTableModel::init() {
  doc_ = std::make_unique<TDfaDocument>();
  model_ = std::make_unique<TStateTableModel>(*doc_);
  // Attached before the components are added, so the resets they cause are watched too.
  tester_ = std::make_unique<QAbstractItemModelTester>(
      model_.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
  AddComponent("Digit");
  AddComponent("\x80");  // shown through the code page as the euro sign
}

void TestStateTableModel::cleanup() {
  // Users go before what they use: the tester watches the model, and the model reads the document.
  tester_.reset();
  model_.reset();
  doc_.reset();
}

void TestStateTableModel::AddComponent(const char* name) {
  // A failed QVERIFY returns only from the lambda, so the failure is recorded but the calling test
  // goes on.
  model_->ResetAround(
      [&] { QVERIFY(doc_->AddComponent(*template_.Find(name)).ok()); });
}

void TestStateTableModel::AddStates(int count) {
  for (int i = 0; i < count; ++i) model_->AddState();
}

void TestStateTableModel::withoutStatesIsOneBlankCellWithoutHeaders() {
  QVERIFY(!model_->HasHeaders());
  QCOMPARE(model_->rowCount(), 1);
  QCOMPARE(model_->columnCount(), 1);
  // The single blank cell stands although the alphabet already has two components: without states
  // there are no columns for them.
  QCOMPARE(model_->index(0, 0).data().toString(), QString());
  QVERIFY(!model_->headerData(0, Qt::Horizontal, Qt::DisplayRole).isValid());
  QVERIFY(!model_->headerData(0, Qt::Vertical, Qt::DisplayRole).isValid());
}

void TestStateTableModel::tableCellsMapToModelIndexes_data() {
  QTest::addColumn<int>("states");
  QTest::addColumn<int>("row");
  QTest::addColumn<int>("col");
  QTest::addColumn<QPoint>("modelCell");  // x the row, y the column
  // An invalid QModelIndex reports row and column -1, so this point stands for "no model cell".
  const QPoint none(-1, -1);
  QTest::newRow("no states: the single cell") << 0 << 0 << 0 << QPoint(0, 0);
  QTest::newRow("no states: beyond it") << 0 << 1 << 1 << none;
  QTest::newRow("first transition") << 2 << 1 << 1 << QPoint(0, 0);
  // Two states and two components make table rows 0 to 2 and columns 0 to 3. EOS of state 2 is
  // table cell (2, 3), and taking off the header row and column gives model cell (1, 2).
  QTest::newRow("EOS of the last state") << 2 << 2 << 3 << QPoint(1, 2);
  QTest::newRow("column header") << 2 << 0 << 1 << none;
  QTest::newRow("state name") << 2 << 1 << 0 << none;
  QTest::newRow("below the last state") << 2 << 3 << 1 << none;
  QTest::newRow("right of EOS") << 2 << 1 << 4 << none;
}

// Table cell (row, col) and its model index, both ways.
void TestStateTableModel::tableCellsMapToModelIndexes() {
  QFETCH(int, states);
  QFETCH(int, row);
  QFETCH(int, col);
  QFETCH(QPoint, modelCell);
  AddStates(states);
  const QModelIndex index = model_->CellIndex(row, col);
  QCOMPARE(QPoint(index.row(), index.column()), modelCell);
  // An invalid index has no table cell to map back to, so those rows end here.
  if (!index.isValid()) return;
  QCOMPARE(model_->TableRow(index.row()), row);
  QCOMPARE(model_->TableColumn(index.column()), col);
}

void TestStateTableModel::showsTableBelowAndBesideItsHeaders() {
  AddStates(3);
  QVERIFY(model_->HasHeaders());
  QCOMPARE(model_->rowCount(), 3);
  QCOMPARE(model_->columnCount(), 3);
  // The component stored as byte 0x80 must arrive decoded as U+20AC, and EOS follows the
  // components.
  const QStringList columns = {"Digit", QString(QChar(0x20AC)), "EOS"};
  for (int j = 0; j < 3; ++j)
    QCOMPARE(model_->headerData(j, Qt::Horizontal, Qt::DisplayRole).toString(),
             columns[j]);
  for (int i = 0; i < 3; ++i)
    QCOMPARE(model_->headerData(i, Qt::Vertical, Qt::DisplayRole).toString(),
             QStringLiteral("State %1").arg(i + 1));
  QVERIFY(!model_->headerData(3, Qt::Vertical, Qt::DisplayRole).isValid());

  // Neither cell lies on the diagonal, so a model that swapped rows and columns would fail.
  QVERIFY(model_->SetTransition(2, 3, "Accept"));
  QVERIFY(model_->SetTransition(3, 1, "State 1"));
  for (int row = 1; row <= 3; ++row)
    for (int col = 1; col <= 3; ++col)
      QCOMPARE(model_->index(row - 1, col - 1).data().toString(),
               FromCodePage(doc_->Cell(row, col)));
  // The loop only shows that model and document agree; this shows that the text really was stored,
  // at table cell (2, 3).
  QCOMPARE(model_->index(1, 2).data().toString(), QString("Accept"));
  QCOMPARE(
      model_->index(0, 0).data(Qt::TextAlignmentRole).value<Qt::Alignment>(),
      Qt::AlignLeft | Qt::AlignVCenter);
}

void TestStateTableModel::firstStateResetsLaterStatesInsertRows() {
  QSignalSpy reset(model_.get(), &QAbstractItemModel::modelReset);
  QSignalSpy inserted(model_.get(), &QAbstractItemModel::rowsInserted);
  // The first state turns the lone blank cell into a row of three columns with headers, which an
  // insertion of rows could not announce.
  model_->AddState();
  QCOMPARE(reset.count(), 1);
  QCOMPARE(inserted.count(), 0);

  model_->AddState();
  QCOMPARE(reset.count(), 1);
  QCOMPARE(inserted.count(), 1);
  // The signal carries the parent, the first and the last row; both being 1 means that just the
  // second row was inserted.
  QCOMPARE(inserted[0][1].toInt(), 1);
  QCOMPARE(inserted[0][2].toInt(), 1);
  QCOMPARE(model_->rowCount(), 2);
  QCOMPARE(model_->headerData(1, Qt::Vertical, Qt::DisplayRole).toString(),
           QString("State 2"));
}

void TestStateTableModel::setTransitionChangesOneCell() {
  AddStates(2);
  // Created after the states, so it counts only what SetTransition sends.
  QSignalSpy changed(model_.get(), &QAbstractItemModel::dataChanged);
  QVERIFY(model_->SetTransition(2, 1, "State 2"));
  QCOMPARE(changed.count(), 1);
  const QModelIndex cell = model_->index(1, 0);
  // The top left and bottom right corners are the same index, so views repaint this cell alone.
  QCOMPARE(changed[0][0].toModelIndex(), cell);
  QCOMPARE(changed[0][1].toModelIndex(), cell);
  QCOMPARE(cell.data().toString(), QString("State 2"));
  QCOMPARE(doc_->Cell(2, 1), std::string("State 2"));
}

void TestStateTableModel::setTransitionRefusesHeadersAndOutside_data() {
  QTest::addColumn<int>("row");
  QTest::addColumn<int>("col");
  QTest::newRow("column header") << 0 << 1;
  QTest::newRow("state name") << 1 << 0;
  // With two states the cells that can be set are rows 1 to 2 and columns 1 to 3; this row and the
  // next step just past each end.
  QTest::newRow("below the last state") << 3 << 1;
  QTest::newRow("right of EOS") << 1 << 4;
  QTest::newRow("negative") << -1 << -1;
}

void TestStateTableModel::setTransitionRefusesHeadersAndOutside() {
  QFETCH(int, row);
  QFETCH(int, col);
  AddStates(2);
  // Comparing the whole dump also catches a write that landed in some other cell.
  const std::string before = doc_->Dump();
  QSignalSpy changed(model_.get(), &QAbstractItemModel::dataChanged);
  QVERIFY(!model_->SetTransition(row, col, "Error"));
  QCOMPARE(changed.count(), 0);
  QCOMPARE(doc_->Dump(), before);
}

void TestStateTableModel::alphabetChangeIsOneReset() {
  AddStates(2);
  QVERIFY(model_->SetTransition(1, 1, "State 2"));
  QSignalSpy aboutToReset(model_.get(),
                          &QAbstractItemModel::modelAboutToBeReset);
  QSignalSpy reset(model_.get(), &QAbstractItemModel::modelReset);
  AddComponent("Letter");
  QCOMPARE(aboutToReset.count(), 1);
  QCOMPARE(reset.count(), 1);
  // Digit, the euro sign, Letter and EOS: the new component goes in before EOS, at section 2.
  QCOMPARE(model_->columnCount(), 4);
  QCOMPARE(model_->headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(),
           QString("Letter"));
  // The "State 2" set above is gone, as changing the alphabet blanks the transitions.
  QCOMPARE(model_->index(0, 0).data().toString(), QString());
}

void TestStateTableModel::removingLastStateLeavesOneBlankCell() {
  AddStates(1);
  // States are numbered from 1 here, unlike model rows.
  model_->ResetAround([&] { doc_->RemoveState(1); });
  QVERIFY(!model_->HasHeaders());
  QCOMPARE(model_->rowCount(), 1);
  QCOMPARE(model_->columnCount(), 1);
  QVERIFY(!model_->headerData(0, Qt::Horizontal, Qt::DisplayRole).isValid());
}

void TestStateTableModel::cellsAreNotEditable() {
  AddStates(1);
  const Qt::ItemFlags flags = model_->flags(model_->index(0, 0));
  QVERIFY(flags & Qt::ItemIsSelectable);
  QVERIFY(!(flags & Qt::ItemIsEditable));
  QVERIFY(!model_->setData(model_->index(0, 0), "State 1"));
}

// A hand-edited file can hold a name or a cell of megabytes; the grid shows
// its start, or laying it out would freeze the window.
void TestStateTableModel::hugeTextsFromAFileAreShownCut() {
  const std::string huge(5 << 20, 'x');
  // Both steps share one reset, so no view sees the longer alphabet with a table not yet rebuilt
  // for it.
  model_->ResetAround([&] {
    doc_->AppendAlphabetItem(huge);
    doc_->RebuildStateTable(true);
  });
  AddStates(1);
  // The long text is accepted as a transition; the cut applies to what is displayed.
  QVERIFY(model_->SetTransition(1, 1, huge));
  // The ellipsis comes on top of the kept characters, so a cut text is kShownTextLength + 1 long.
  const QString shown =
      QString(kShownTextLength, QLatin1Char('x')) + QChar(0x2026);
  QCOMPARE(model_->headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(),
           shown);
  QCOMPARE(model_->index(0, 0).data().toString(), shown);
  // Texts of normal length are shown whole.
  QCOMPARE(model_->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(),
           QStringLiteral("Digit"));
}

// The model is tested without any widget, so no GUI application or display is needed.
QTEST_GUILESS_MAIN(TestStateTableModel)
#include "StateTableModelTest.moc"
