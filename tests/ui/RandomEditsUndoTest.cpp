// Undo and Redo of one automaton window against seeded random sequences of
// its edits: entries added (refusals included), removed and cleared, states
// added and removed, cells chosen and the chooser cancelled, each answered
// Yes or No where the window asks, with undos and redos in between. Every
// edit is made on a plain document by the core as well, and the window's
// document must match it; after every edit, undo and redo the grid and the
// alphabet list must show the document; undoing everything must give the
// first document and redoing everything the last. Half the sequences start
// from a random automaton read from its file text, with the odd names and
// stale cells a file can bring. One case the sequences found stands on its
// own: adding the last entry again with no text to clear is no step.
#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <algorithm>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/AlphabetTemplate.h"
#include "core/DfaDocument.h"
#include "storage/DfaFile.h"
#include "tests/support/FailureText.h"
#include "tests/support/RandomAutomata.h"
#include "tests/ui/WindowTestSupport.h"
#include "ui/DfaForm.h"
#include "ui/grid/SelectState.h"
#include "ui/grid/StateGrid.h"
#include "ui/history/DfaHistory.h"
#include "ui/text/CodePage.h"
#include "ui/widgets/ImageList.h"
#include "ui/widgets/MessageBox.h"

namespace {

constexpr unsigned kSequences = 60;
constexpr int kActions = 100;
constexpr int kEnoughOfEachKind = 10;

// A dump as a failure message shows it.
QString Shown(const std::string& dump) {
  return QString::fromStdString(morvane::test::Escaped(dump));
}

}  // namespace

class TestRandomEditsUndo : public TDfaWindowTest {
  Q_OBJECT

 private slots:
  void initTestCase();
  void cleanupTestCase();
  void init();
  void cleanup();

  void undoAndRedoRetraceEveryEdit_data();
  void undoAndRedoRetraceEveryEdit();
  void addingTheLastEntryAgainClearsOnlyTexts_data();
  void addingTheLastEntryAgainClearsOnlyTexts();

 private:
  [[nodiscard]] int Below(int n) {
    return std::uniform_int_distribution<int>(0, n - 1)(rng_);
  }
  [[nodiscard]] std::string Dump() const { return form_->Document().Dump(); }
  // One random edit through the window's controls, made on reference_ too,
  // noted in actions_ before it is made.
  void Edit();
  void AddEntry();
  void RemoveEntry();
  void ClearAlphabet();
  void RemoveState();
  void ChooseCell();
  // The grid, its headers and the alphabet list show the window's
  // document, and the buttons that depend on it follow.
  void ExpectViewsShowDocument() const;

  std::unique_ptr<TImageList> images_;
  std::unique_ptr<TMessageBoxRecorder> boxes_;
  std::mt19937 rng_;
  morvane::TAlphabetTemplate template_;
  // The window's document as the core makes each edit.
  morvane::TDfaDocument reference_;
  std::size_t expectedBoxes_ = 0;
  // What the sequence did so far, for the failure message.
  QStringList actions_;
  // How often all the sequences together reached each kind of action.
  std::map<std::string, int> reached_;
  unsigned sequencesRun_ = 0;
};

void TestRandomEditsUndo::initTestCase() {
  images_ = std::make_unique<TImageList>();
}

// Every kind of action must come up in good numbers, or the sequences
// prove little; counted only when every sequence ran.
void TestRandomEditsUndo::cleanupTestCase() {
  if (sequencesRun_ < kSequences) return;
  QStringList rare;
  for (const char* kind :
       {"start from a file", "add an entry", "a refused add", "remove an entry",
        "clear, Yes", "clear, No", "add a state", "remove a state, Yes",
        "remove a state, No", "remove no state", "choose a text",
        "choose the same text", "cancel the chooser",
        "double click off the cells", "undo between edits",
        "redo between edits", "an edit dropping what could be redone"}) {
    if (reached_[kind] < kEnoughOfEachKind) {
      rare << QStringLiteral("%1: %2").arg(kind).arg(reached_[kind]);
    }
  }
  QVERIFY2(rare.isEmpty(), qPrintable(rare.join(QStringLiteral(", "))));
}

void TestRandomEditsUndo::init() {
  TfrmSelectState::ResetTestHook();
  boxes_ = std::make_unique<TMessageBoxRecorder>();
  expectedBoxes_ = 0;
  actions_.clear();
  form_ = new TfrmDfa(*images_);
  form_->SetCaption(QStringLiteral("Untitled DFA 1"));
  form_->resize(436, 380);
  form_->show();
  QVERIFY(QTest::qWaitForWindowExposed(form_));
}

void TestRandomEditsUndo::cleanup() {
  delete form_;
  boxes_.reset();
  TfrmSelectState::ResetTestHook();
}

void TestRandomEditsUndo::Edit() {
  const int roll = Below(100);
  if (roll < 22) {
    AddEntry();
  } else if (roll < 32) {
    RemoveEntry();
  } else if (roll < 36) {
    ClearAlphabet();
  } else if (roll < 52) {
    actions_ << QStringLiteral("add a state");
    Find<QTabWidget>("PageControl1")
        ->setCurrentWidget(Find<QWidget>("TabSheet2"));
    Find<QPushButton>("cmdAddState")->click();
    reference_.AddState();
    ++reached_["add a state"];
  } else if (roll < 62) {
    RemoveState();
  } else {
    ChooseCell();
  }
}

void TestRandomEditsUndo::AddEntry() {
  Find<QTabWidget>("PageControl1")
      ->setCurrentWidget(Find<QWidget>("TabSheet1"));
  // Classes as often as characters, so that supersets meet their members.
  auto* tree = Find<QTreeWidget>("treeTemplate");
  std::vector<QTreeWidgetItem*> items;
  const bool classes = Below(2) == 0;
  for (QTreeWidgetItemIterator it(tree); *it != nullptr; ++it) {
    if (!classes || (*it)->childCount() > 0) items.push_back(*it);
  }
  QTreeWidgetItem* item =
      items[static_cast<std::size_t>(Below(static_cast<int>(items.size())))];
  const morvane::TTemplateNode& node =
      template_.Nodes()[static_cast<std::size_t>(
          item->data(0, Qt::UserRole).toInt())];
  actions_ << QStringLiteral("add \"%1\"").arg(VisibleText(node.Name));
  tree->setCurrentItem(item);
  Find<QPushButton>("cmdAdd")->click();
  const morvane::TEditResult added = reference_.AddComponent(node);
  ++reached_[added.ok() ? "add an entry" : "a refused add"];
  if (!added.ok()) {
    ++expectedBoxes_;
    QCOMPARE(boxes_->Requests().size(), expectedBoxes_);
    QCOMPARE(boxes_->Requests().back().Text, VisibleText(added.error()));
  }
}

void TestRandomEditsUndo::RemoveEntry() {
  Find<QTabWidget>("PageControl1")
      ->setCurrentWidget(Find<QWidget>("TabSheet1"));
  const int entries = static_cast<int>(reference_.Alphabet().size());
  if (entries == 0) {
    actions_ << QStringLiteral("no entry to remove");
    return;
  }
  const int row = Below(entries);
  actions_ << QStringLiteral("remove entry %1").arg(row);
  auto* list = Find<QTreeView>("lstAlphabet");
  list->selectionModel()->select(
      list->model()->index(row, 0),
      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  Find<QPushButton>("cmdRemove")->click();
  reference_.RemoveItem(static_cast<std::size_t>(row));
  ++reached_["remove an entry"];
}

void TestRandomEditsUndo::ClearAlphabet() {
  Find<QTabWidget>("PageControl1")
      ->setCurrentWidget(Find<QWidget>("TabSheet1"));
  // An empty alphabet is left alone without a question.
  const bool asks = !reference_.Alphabet().empty();
  const bool yes = Below(4) != 0;
  actions_ << (yes ? QStringLiteral("clear, Yes")
                   : QStringLiteral("clear, No"));
  if (asks) {
    ++expectedBoxes_;
    boxes_->QueueAnswer(yes ? TMessageAnswer::Yes : TMessageAnswer::No);
  }
  Find<QPushButton>("cmdClear")->click();
  if (asks) ++reached_[yes ? "clear, Yes" : "clear, No"];
  if (asks && yes) reference_.ClearAlphabet();
}

void TestRandomEditsUndo::RemoveState() {
  Find<QTabWidget>("PageControl1")
      ->setCurrentWidget(Find<QWidget>("TabSheet2"));
  // Now and then a press on the header row or below the last state, which
  // names no state to remove.
  const int states = reference_.StateCount();
  const int row = Below(8) == 0 ? (Below(2) == 0 ? 0 : states + 1)
                                : 1 + Below(std::max(states, 1));
  const bool asks = row >= 1 && row <= states;
  const bool yes = Below(5) != 0;
  actions_ << QStringLiteral("remove state %1, %2")
                  .arg(row)
                  .arg(yes ? QStringLiteral("Yes") : QStringLiteral("No"));
  if (asks) {
    ++expectedBoxes_;
    boxes_->QueueAnswer(yes ? TMessageAnswer::Yes : TMessageAnswer::No);
  }
  form_->sgStateMouseDown(row, 1);
  Find<QPushButton>("cmdRemoveState")->click();
  ++reached_[!asks ? "remove no state"
             : yes ? "remove a state, Yes"
                   : "remove a state, No"];
  if (asks && yes) reference_.RemoveState(row);
}

void TestRandomEditsUndo::ChooseCell() {
  Find<QTabWidget>("PageControl1")
      ->setCurrentWidget(Find<QWidget>("TabSheet2"));
  const int states = reference_.StateCount();
  const int eos = reference_.EosColumn();
  // Now and then a double click on a header, which opens no chooser.
  const bool header = states == 0 || Below(12) == 0;
  const int row = header && Below(2) == 0 ? 0 : 1 + Below(std::max(states, 1));
  const int col = header && row != 0 ? 0 : 1 + Below(eos);
  form_->sgStateMouseDown(row, col);
  if (row < 1 || col < 1 || row > states) {
    actions_ << QStringLiteral("double click on %1, %2").arg(row).arg(col);
    form_->sgStateDblClick();
    ++reached_["double click off the cells"];
    return;
  }
  if (Below(10) == 0) {
    actions_ << QStringLiteral("cancel %1, %2").arg(row).arg(col);
    TfrmSelectState::CancelNext();
    form_->sgStateDblClick();
    ++reached_["cancel the chooser"];
    return;
  }
  const std::vector<std::string> choices = reference_.TransitionChoices(col);
  const std::string& chosen = choices[static_cast<std::size_t>(
      Below(static_cast<int>(choices.size())))];
  actions_ << QStringLiteral("set %1, %2 to \"%3\"")
                  .arg(row)
                  .arg(col)
                  .arg(QString::fromStdString(chosen));
  ++reached_[chosen == reference_.Cell(row, col) ? "choose the same text"
                                                 : "choose a text"];
  TfrmSelectState::AnswerNext(static_cast<int>(&chosen - choices.data()));
  form_->sgStateDblClick();
  QVERIFY2(reference_.SetTransition(row, col, chosen),
           "the reference refused a cell inside its table");
}

void TestRandomEditsUndo::ExpectViewsShowDocument() const {
  const morvane::TDfaDocument& doc = form_->Document();
  const int offset = doc.StateCount() > 0 ? 1 : 0;
  auto* grid = Find<TStateGrid>("sgState");
  const QAbstractItemModel* cells = grid->model();
  QCOMPARE(cells->rowCount(), doc.RowCount() - offset);
  QCOMPARE(cells->columnCount(), doc.ColCount() - offset);
  QCOMPARE(grid->verticalHeader()->count(), doc.RowCount() - offset);
  QCOMPARE(grid->horizontalHeader()->count(), doc.ColCount() - offset);
  for (int r = offset; r < doc.RowCount(); ++r) {
    for (int c = offset; c < doc.ColCount(); ++c) {
      QCOMPARE(cells->index(r - offset, c - offset).data().toString(),
               ShownText(doc.Cell(r, c)));
    }
  }
  if (offset == 1) {
    for (int c = 1; c < doc.ColCount(); ++c) {
      QCOMPARE(cells->headerData(c - 1, Qt::Horizontal).toString(),
               ShownText(doc.Cell(0, c)));
    }
    for (int r = 1; r < doc.RowCount(); ++r) {
      QCOMPARE(cells->headerData(r - 1, Qt::Vertical).toString(),
               ShownText(doc.Cell(r, 0)));
    }
  }
  auto* list = Find<QTreeView>("lstAlphabet");
  const std::vector<std::string>& alphabet = doc.Alphabet();
  QCOMPARE(list->model()->rowCount(), static_cast<int>(alphabet.size()));
  for (std::size_t i = 0; i < alphabet.size(); ++i) {
    QCOMPARE(list->model()->index(static_cast<int>(i), 0).data().toString(),
             ShownText(alphabet[i]));
  }
  QCOMPARE(Find<QPushButton>("cmdRemove")->isEnabled(),
           list->selectionModel()->hasSelection());
  QCOMPARE(Find<QPushButton>("cmdRemoveState")->isEnabled(),
           doc.StateCount() > 0);
  QCOMPARE(grid->isEnabled(), doc.StateCount() > 0);
}

void TestRandomEditsUndo::undoAndRedoRetraceEveryEdit_data() {
  QTest::addColumn<unsigned>("seed");
  for (unsigned i = 0; i < kSequences; ++i) {
    const unsigned seed = morvane::test::kRandomSeed + i;
    QTest::newRow(qPrintable(QStringLiteral("seed %1").arg(seed))) << seed;
  }
}

void TestRandomEditsUndo::undoAndRedoRetraceEveryEdit() {
  QFETCH(unsigned, seed);
  rng_.seed(seed);
  if (seed % 2 == 1) {
    morvane::test::RandomAutomata random(seed);
    morvane::TDfaReadResult read =
        morvane::ParseDfa(morvane::FormatDfa(random.Document()));
    if (read) {
      form_->TakeDocument(std::move(*read));
      ++reached_["start from a file"];
    }
  }
  reference_ = form_->Document();
  const auto mode = QAbstractItemModelTester::FailureReportingMode::QtTest;
  QAbstractItemModelTester gridModel(Find<TStateGrid>("sgState")->model(),
                                     mode);
  QAbstractItemModelTester listModel(Find<QTreeView>("lstAlphabet")->model(),
                                     mode);
  TDfaHistory* history = form_->History();

  // The document after each step of the history, the first before any;
  // the window shows dumps[at].
  std::vector<std::string> dumps{Dump()};
  std::size_t at = 0;
  const auto explain = qScopeGuard([&] {
    if (!QTest::currentTestFailed()) return;
    qWarning("seed %u, first document:\n%s\nactions:\n%s", seed,
             qPrintable(Shown(dumps.front())),
             qPrintable(actions_.join(QLatin1Char('\n'))));
  });
  const auto expectShown = [&](std::size_t step) {
    QCOMPARE(Shown(Dump()), Shown(dumps[step]));
    QCOMPARE(history->index(), static_cast<int>(step));
    ExpectViewsShowDocument();
  };

  for (int n = 0; n < kActions; ++n) {
    const int roll = Below(100);
    if (roll < 8 && history->canUndo()) {
      actions_ << QStringLiteral("undo");
      ++reached_["undo between edits"];
      history->undo();
      expectShown(--at);
      reference_ = form_->Document();
    } else if (roll < 14 && history->canRedo()) {
      actions_ << QStringLiteral("redo");
      ++reached_["redo between edits"];
      history->redo();
      expectShown(++at);
      reference_ = form_->Document();
    } else {
      const std::string before = Dump();
      Edit();
      if (QTest::currentTestFailed()) return;
      QCOMPARE(Shown(Dump()), Shown(reference_.Dump()));
      QCOMPARE(boxes_->Requests().size(), expectedBoxes_);
      QCOMPARE(TfrmSelectState::PendingAnswers(), 0);
      // An edit that changes the document is one step and drops what
      // could be redone; one that changes nothing is none.
      if (Dump() != before) {
        if (at + 1 < dumps.size()) {
          ++reached_["an edit dropping what could be redone"];
        }
        dumps.resize(at + 1);
        dumps.push_back(Dump());
        ++at;
      }
      QCOMPARE(history->count(), static_cast<int>(dumps.size() - 1));
      expectShown(at);
    }
    if (QTest::currentTestFailed()) return;
  }

  while (at > 0) {
    history->undo();
    expectShown(--at);
    if (QTest::currentTestFailed()) return;
  }
  QVERIFY(!history->canUndo());
  while (at + 1 < dumps.size()) {
    history->redo();
    expectShown(++at);
    if (QTest::currentTestFailed()) return;
  }
  QVERIFY(!history->canRedo());
  QCOMPARE(Shown(Dump()), Shown(dumps.back()));
  ++sequencesRun_;
}

void TestRandomEditsUndo::addingTheLastEntryAgainClearsOnlyTexts_data() {
  QTest::addColumn<int>("states");
  QTest::addColumn<bool>("filled");  // whether a cell holds a text
  QTest::newRow("no states: no step") << 0 << false;
  QTest::newRow("empty cells: no step") << 2 << false;
  QTest::newRow("a filled cell cleared: a step") << 2 << true;
}

void TestRandomEditsUndo::addingTheLastEntryAgainClearsOnlyTexts() {
  QFETCH(int, states);
  QFETCH(bool, filled);
  ClickAdd(QStringLiteral("Digit"));
  ClickAdd(QStringLiteral("Letter"));
  for (int i = 0; i < states; ++i) Find<QPushButton>("cmdAddState")->click();
  if (filled) {
    form_->sgStateMouseDown(2, 1);
    TfrmSelectState::AnswerNext(1);
    form_->sgStateDblClick();
  }
  const std::string before = Dump();
  const int steps = form_->History()->count();

  ClickAdd(QStringLiteral("Letter"));
  QCOMPARE(form_->Document().Alphabet(),
           (std::vector<std::string>{"Digit", "Letter"}));
  QCOMPARE(form_->Document().Cell(2, 1), std::string());
  QCOMPARE(form_->History()->count(), steps + (filled ? 1 : 0));
  if (filled) {
    QCOMPARE(form_->History()->undoText(), QStringLiteral("Add \"Letter\""));
    form_->History()->undo();
  }
  QCOMPARE(Shown(Dump()), Shown(before));
}

QTEST_MAIN(TestRandomEditsUndo)
#include "RandomEditsUndoTest.moc"
