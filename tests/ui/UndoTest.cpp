// Undo and Redo of the main window's Edit menu over the automaton windows'
// edits: every kind of step undone to the start and redone to the end, the
// menu's texts and states, edits that make no step, and one history per
// window.
#include <QAbstractItemModelTester>
#include <QAction>
#include <QDir>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <QTreeWidget>
#include <algorithm>
#include <memory>

#include "storage/DfaFile.h"
#include "tests/ui/WindowTestSupport.h"
#include "ui/DfaForm.h"
#include "ui/MainForm.h"
#include "ui/grid/SelectState.h"
#include "ui/grid/StateGrid.h"
#include "ui/history/DfaHistory.h"
#include "ui/text/PathText.h"
#include "ui/widgets/FileDialog.h"
#include "ui/widgets/MessageBox.h"

namespace {

// Drives a real main window by its menu actions and key presses, and the active automaton window
// by calling its click handlers, then compares text dumps of the document with what Undo and Redo
// should give back. Edit turns a short written command into one user step, DumpOf takes the
// snapshot before or after it, and ExpectMenu and ExpectViewsFollowDocument check what the user
// would see. Questions, file dialogs and the state chooser are answered by code, and each answer
// has to be set before the call that needs it. All helpers work on whichever automaton window is
// active, so one must be open before Edit or Find is used.
QString DumpOf(const TfrmDfa* form) {
  const std::string dump = form->Document().Dump();
  return QString::fromLatin1(dump.data(), static_cast<qsizetype>(dump.size()));
}

}  // namespace

// Qt Test calls init and cleanup around each test function and around each row of a data-driven
// one, so every row starts with a new main window. Only stateHome_ is shared by all of them.
class TestUndo : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void editMenuSitsBetweenFileAndView();
  void everyStepUndoneAndRedone_data();
  void everyStepUndoneAndRedone();
  void editThatChangesNothingMakesNoStep_data();
  void editThatChangesNothingMakesNoStep();
  void newEditDropsWhatCouldBeRedone();
  void eachWindowKeepsItsOwnHistory();
  void openStartsEmptyHistoryAndSaveKeepsIt();

 private:
  // Where the main window keeps unsaved work, away from the user's own.
  const TTemporaryStateHome stateHome_;
  // Stops the program when the name is unknown: QVERIFY returns without a value, so it can't be
  // used in a function that returns a pointer.
  QAction* Action(const char* name) const {
    auto* action = frmMain_->findChild<QAction*>(QString::fromLatin1(name));
    if (action == nullptr) qFatal("no action %s", name);
    return action;
  }
  template <typename T>
  T* Find(const char* name) const {
    T* child = frmMain_->ActiveDfa()->findChild<T*>(QString::fromLatin1(name));
    if (child == nullptr) qFatal("no child %s", name);
    return child;
  }
  // Runs one edit of the active window, written as "add NODE", "remove
  // ROW", "clear", "state", "unstate K", "set ROW COL CHOICE" or "cancel
  // ROW COL" (the chooser cancelled); a question gets `answer`.
  void Edit(const QString& edit,
            TMessageAnswer answer = TMessageAnswer::Yes) const;
  // Every view of the active window shows as many rows and columns as its
  // document has, and the remove buttons follow.
  void ExpectViewsFollowDocument() const;
  void ExpectMenu(const QString& undo, const QString& redo) const;

  // Declared in the order init makes them, with the main window last, so that the recorders and
  // the folder would outlive it even without cleanup.
  std::unique_ptr<QTemporaryDir> dir_;
  std::unique_ptr<TMessageBoxRecorder> boxes_;
  std::unique_ptr<TFileDialogRecorder> dialogs_;
  std::unique_ptr<TfrmMain> frmMain_;
};

void TestUndo::init() {
  dir_ = std::make_unique<QTemporaryDir>();
  QVERIFY(dir_->isValid());
  // The chooser's answers are set through the class and not through a window, so making a new main
  // window does not by itself clear them. They are reset here and again in cleanup, so none
  // carries over between tests.
  TfrmSelectState::ResetTestHook();
  // Both recorders must be in place before the main window is made and until it is gone.
  boxes_ = std::make_unique<TMessageBoxRecorder>();
  dialogs_ = std::make_unique<TFileDialogRecorder>();
  frmMain_ = std::make_unique<TfrmMain>();
  frmMain_->show();
  // Some tests send key presses to this window, so it has to be on the screen first.
  QVERIFY(QTest::qWaitForWindowExposed(frmMain_.get()));
}

void TestUndo::cleanup() {
  // The main window goes first, while the recorders still stand.
  frmMain_.reset();
  dialogs_.reset();
  boxes_.reset();
  TfrmSelectState::ResetTestHook();
  dir_.reset();
}

// The first word is the verb, the rest its argument: "add ASCII Character" gives the node name
// "ASCII Character", and "set 2 3 1" gives row 2, column 3, choice 1. A number left out reads as
// 0. A failed check here returns only from Edit, so the calling test runs on, already marked as
// failed.
void TestUndo::Edit(const QString& edit, TMessageAnswer answer) const {
  TfrmDfa* form = frmMain_->ActiveDfa();
  const QString verb = edit.section(' ', 0, 0);
  const QString rest = edit.section(' ', 1);
  const QStringList numbers = rest.split(' ');
  const auto number = [&](int i) { return numbers.value(i).toInt(); };
  if (verb == "add") {
    auto* tree = Find<QTreeWidget>("treeTemplate");
    // The search is recursive because nodes may lie below others, and exact so that "a" does not
    // find every name containing that letter. Exactly one hit is required, or the edit would be
    // ambiguous.
    const QList<QTreeWidgetItem*> found =
        tree->findItems(rest, Qt::MatchExactly | Qt::MatchRecursive);
    QVERIFY2(found.size() == 1, qPrintable(rest));
    tree->setCurrentItem(found.front());
    form->cmdAddClick();
  } else if (verb == "remove") {
    auto* list = Find<QTreeView>("lstAlphabet");
    // Replaces whatever was selected with this one row. Row -1 gives no valid index, so "remove
    // -1" leaves the list without a selection.
    list->selectionModel()->select(
        list->model()->index(number(0), 0),
        QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // The handler is called directly: a click on the button would do nothing while it is disabled,
    // and the cases where nothing is selected would never reach the handler.
    form->cmdRemoveClick();
  } else if (verb == "clear") {
    // Queued first, since the question is asked and answered inside the click call.
    boxes_->QueueAnswer(answer);
    form->cmdClearClick();
  } else if (verb == "state") {
    form->cmdAddStateClick();
  } else if (verb == "unstate") {
    // Rows and columns count the headings, so row K is the row of State K, row 0 is the heading
    // row, and column 1 is the first one after the state names.
    form->sgStateMouseDown(number(0), 1);
    boxes_->QueueAnswer(answer);
    form->cmdRemoveStateClick();
  } else if (verb == "set") {
    // The mouse press picks the cell that the double click then edits, so it has to come first;
    // the choice must be set before the double click opens the chooser.
    form->sgStateMouseDown(number(0), number(1));
    TfrmSelectState::AnswerNext(number(2));
    form->sgStateDblClick();
  } else if (verb == "cancel") {
    form->sgStateMouseDown(number(0), number(1));
    TfrmSelectState::CancelNext();
    form->sgStateDblClick();
  } else {
    QFAIL(qPrintable("no such edit: " + edit));
  }
}

void TestUndo::ExpectViewsFollowDocument() const {
  const TfrmDfa* form = frmMain_->ActiveDfa();
  const morvane::TDfaDocument& doc = form->Document();
  // With at least one state, row 0 and column 0 of the document hold the headings, which the grid
  // shows in its header views. One state over "Digit" is two rows by three columns in the document
  // ("Digit" and "EOS" beside the names) and one by two in the grid. Without states nothing is
  // subtracted.
  const int offset = doc.StateCount() > 0 ? 1 : 0;
  auto* grid = Find<TStateGrid>("sgState");
  QCOMPARE(grid->horizontalHeader()->count(), doc.ColCount() - offset);
  QCOMPARE(grid->verticalHeader()->count(), doc.RowCount() - offset);
  for (int r = offset; r < doc.RowCount(); ++r) {
    for (int c = offset; c < doc.ColCount(); ++c) {
      // Compared cell by cell, since an undo could restore the right size with wrong texts.
      QCOMPARE(grid->model()->index(r - offset, c - offset).data().toString(),
               QString::fromLatin1(doc.Cell(r, c)));
    }
  }
  auto* list = Find<QTreeView>("lstAlphabet");
  QCOMPARE(list->model()->rowCount(), static_cast<int>(doc.Alphabet().size()));
  // Either state of the selection is accepted, as long as the button agrees with it.
  QCOMPARE(list->selectionModel()->hasSelection(),
           Find<QPushButton>("cmdRemove")->isEnabled());
  QCOMPARE(Find<QPushButton>("cmdRemoveState")->isEnabled(),
           doc.StateCount() > 0);
  QCOMPARE(grid->isEnabled(), doc.StateCount() > 0);
}

// The bare text stands for "nothing to undo" or "nothing to redo", so the expected enabled state
// follows from the text alone.
void TestUndo::ExpectMenu(const QString& undo, const QString& redo) const {
  QCOMPARE(Action("mnuUndo")->text(), undo);
  QCOMPARE(Action("mnuUndo")->isEnabled(), undo != "&Undo");
  QCOMPARE(Action("mnuRedo")->text(), redo);
  QCOMPARE(Action("mnuRedo")->isEnabled(), redo != "&Redo");
}

void TestUndo::editMenuSitsBetweenFileAndView() {
  const QList<QAction*> menus = frmMain_->menuBar()->actions();
  QCOMPARE(menus.size(), 6);
  QCOMPARE(menus[0]->menu(), frmMain_->findChild<QMenu*>("File1"));
  auto* edit = frmMain_->findChild<QMenu*>("Edit1");
  QCOMPARE(menus[1]->menu(), edit);
  QCOMPARE(menus[2]->menu(), frmMain_->findChild<QMenu*>("View1"));
  QCOMPARE(menus[3]->menu(), frmMain_->findChild<QMenu*>("Tools1"));
  QCOMPARE(menus[4]->menu(), frmMain_->findChild<QMenu*>("Window1"));
  QCOMPARE(menus[5]->menu(), frmMain_->findChild<QMenu*>("Help1"));
  QCOMPARE(edit->title(), QString("Edit"));
  // Compares the whole list, so an extra item, a separator or another order fails too.
  QCOMPARE(edit->actions(),
           QList<QAction*>({Action("mnuUndo"), Action("mnuRedo")}));
  QCOMPARE(Action("mnuUndo")->shortcuts(),
           QList<QKeySequence>({QKeySequence("Ctrl+Z")}));
  QCOMPARE(Action("mnuRedo")->shortcuts(),
           QList<QKeySequence>(
               {QKeySequence("Ctrl+Y"), QKeySequence("Ctrl+Shift+Z")}));
  ExpectMenu("&Undo", "&Redo");  // no automaton window

  Action("mnuNew")->trigger();
  ExpectMenu("&Undo", "&Redo");  // nothing done yet
  Edit("add Digit");
  // The keys go to the main window, which tests that the shortcuts work and not just that they are
  // set. Ctrl+Shift+Z and Ctrl+Y are each used once for Redo.
  QTest::keyClick(frmMain_.get(), Qt::Key_Z, Qt::ControlModifier);
  QCOMPARE(frmMain_->ActiveDfa()->Document().Alphabet().size(), 0u);
  ExpectMenu("&Undo", "&Redo Add \"Digit\"");
  QTest::keyClick(frmMain_.get(), Qt::Key_Z,
                  Qt::ControlModifier | Qt::ShiftModifier);
  ExpectMenu("&Undo Add \"Digit\"", "&Redo");
  Action("mnuUndo")->trigger();
  QTest::keyClick(frmMain_.get(), Qt::Key_Y, Qt::ControlModifier);
  ExpectMenu("&Undo Add \"Digit\"", "&Redo");
}

void TestUndo::everyStepUndoneAndRedone_data() {
  QTest::addColumn<QStringList>("edits");
  // The Undo item's text after each edit.
  QTest::addColumn<QStringList>("texts");
  // The "&" is doubled in the expected text because a single one in an action's text marks its
  // access key. "Letter" is added after "a" here without a question; the opposite order is refused
  // in editThatChangesNothingMakesNoStep.
  QTest::newRow("alphabet")
      << QStringList{"add Digit", "add a",    "add Letter",
                     "add &",     "remove 0", "add ASCII Character",
                     "clear"}
      << QStringList{"&Undo Add \"Digit\"",    "&Undo Add \"a\"",
                     "&Undo Add \"Letter\"",   "&Undo Add \"&&\"",
                     "&Undo Remove \"Digit\"", "&Undo Add \"ASCII Character\"",
                     "&Undo Clear Alphabet"};
  // Fills a cell in each of three states, then removes all of them. After State 2 and State 1 have
  // gone, the one left is again named State 1 in the menu, so undo has to restore names as well as
  // cells.
  QTest::newRow("states") << QStringList{"add Digit", "state",     "state",
                                         "state",     "set 1 1 2", "set 3 2 1",
                                         "set 2 1 3", "unstate 2", "unstate 1",
                                         "unstate 1", "state"}
                          << QStringList{"&Undo Add \"Digit\"",
                                         "&Undo Add State",
                                         "&Undo Add State",
                                         "&Undo Add State",
                                         "&Undo Set State 1, \"Digit\"",
                                         "&Undo Set State 3, \"EOS\"",
                                         "&Undo Set State 2, \"Digit\"",
                                         "&Undo Remove State 2",
                                         "&Undo Remove State 1",
                                         "&Undo Remove State 1",
                                         "&Undo Add State"};
  // The column of "EOS" moves with the alphabet: 2 with "Digit" alone, 3 once "Letter" is added, 1
  // after the clear. The second "add Digit" is a step of its own and leaves "Letter" in row 0,
  // which is why "remove 0" then names "Letter".
  QTest::newRow("alphabet changes clear filled cells")
      << QStringList{"add Digit", "state",      "state",     "set 1 1 2",
                     "set 2 2 1", "add Letter", "set 1 2 2", "set 2 3 1",
                     "add Digit", "remove 0",   "set 2 1 1", "clear",
                     "set 1 1 1"}
      << QStringList{"&Undo Add \"Digit\"",
                     "&Undo Add State",
                     "&Undo Add State",
                     "&Undo Set State 1, \"Digit\"",
                     "&Undo Set State 2, \"EOS\"",
                     "&Undo Add \"Letter\"",
                     "&Undo Set State 1, \"Letter\"",
                     "&Undo Set State 2, \"EOS\"",
                     "&Undo Add \"Digit\"",
                     "&Undo Remove \"Letter\"",
                     "&Undo Set State 2, \"Digit\"",
                     "&Undo Clear Alphabet",
                     "&Undo Set State 1, \"EOS\""};
  // Both cells of the only state are filled before it is removed, so undoing the removal must
  // bring back the whole row and not just an empty state.
  QTest::newRow("the last state removed and its row put back")
      << QStringList{"add b",     "state",     "set 1 1 1",
                     "set 1 2 1", "unstate 1", "add c"}
      << QStringList{"&Undo Add \"b\"",          "&Undo Add State",
                     "&Undo Set State 1, \"b\"", "&Undo Set State 1, \"EOS\"",
                     "&Undo Remove State 1",     "&Undo Add \"c\""};
}

void TestUndo::everyStepUndoneAndRedone() {
  QFETCH(QStringList, edits);
  QFETCH(QStringList, texts);
  QCOMPARE(edits.size(), texts.size());
  Action("mnuNew")->trigger();
  TfrmDfa* form = frmMain_->ActiveDfa();
  const auto mode = QAbstractItemModelTester::FailureReportingMode::QtTest;
  // The testers check the models' structure and signals at each change and report through Qt Test.
  // They are attached before the first edit to watch every step, undo and redo.
  QAbstractItemModelTester grid(Find<TStateGrid>("sgState")->model(), mode);
  QAbstractItemModelTester list(Find<QTreeView>("lstAlphabet")->model(), mode);

  // dumps[i] is the document after i edits, so the list ends up one longer than edits, with the
  // untouched document at 0.
  QStringList dumps{DumpOf(form)};
  for (qsizetype i = 0; i < edits.size(); ++i) {
    Edit(edits[i]);
    // An edit that left the dump as it was would make its undo pass without proving anything.
    QVERIFY2(DumpOf(form) != dumps.back(), qPrintable(edits[i]));
    dumps << DumpOf(form);
    ExpectMenu(texts[i], "&Redo");
  }
  // Clear and Remove State ask once each; no other edit shows a box.
  const auto asks = [](const QString& edit) {
    return edit == "clear" || edit.startsWith("unstate ");
  };
  QCOMPARE(boxes_->Requests().size(),
           std::size_t(std::count_if(edits.begin(), edits.end(), asks)));

  // i is the number of steps done before this undo. In the "alphabet" row, i = 7 undoes the clear:
  // the dump must equal dumps[6], Undo shows texts[5] for "ASCII Character", and Redo shows
  // texts[6] with its prefix swapped. At i = 1 no step is left, so Undo is bare.
  for (qsizetype i = edits.size(); i > 0; --i) {
    Action("mnuUndo")->trigger();
    QCOMPARE(DumpOf(form), dumps[i - 1]);
    ExpectViewsFollowDocument();
    ExpectMenu(i > 1 ? texts[i - 2] : "&Undo",
               QString(texts[i - 1]).replace("&Undo", "&Redo"));
  }
  for (qsizetype i = 1; i <= edits.size(); ++i) {
    Action("mnuRedo")->trigger();
    QCOMPARE(DumpOf(form), dumps[i]);
    ExpectViewsFollowDocument();
  }
  ExpectMenu(texts.back(), "&Redo");
}

// Each row runs on a window with "Letter", one state and its first cell set by choice 1. Edit uses
// the answer only for "clear" and "unstate"; in the other rows it just fills the column.
void TestUndo::editThatChangesNothingMakesNoStep_data() {
  QTest::addColumn<QString>("edit");
  QTest::addColumn<TMessageAnswer>("answer");
  const TMessageAnswer yes = TMessageAnswer::Yes;
  QTest::newRow("superset refusal") << "add a" << TMessageAnswer::Ok;
  QTest::newRow("No to clear") << "clear" << TMessageAnswer::No;
  QTest::newRow("No to remove state") << "unstate 1" << TMessageAnswer::No;
  QTest::newRow("remove state on a header") << "unstate 0" << yes;
  // There is only one state, so row 2 lies past the last one.
  QTest::newRow("remove state of no state") << "unstate 2" << yes;
  QTest::newRow("chooser on a header") << "set 0 1 1" << yes;
  QTest::newRow("chooser cancelled") << "cancel 1 1" << yes;
  QTest::newRow("same text chosen again") << "set 1 1 1" << yes;
  QTest::newRow("remove without selection") << "remove -1" << yes;
}

void TestUndo::editThatChangesNothingMakesNoStep() {
  QFETCH(QString, edit);
  QFETCH(TMessageAnswer, answer);
  Action("mnuNew")->trigger();
  TfrmDfa* form = frmMain_->ActiveDfa();
  for (const char* made : {"add Letter", "state", "set 1 1 1"}) Edit(made);
  const QString dump = DumpOf(form);
  // Counted apart from the dump, because a step without effect would leave the dump equal and
  // still give the user an Undo that does nothing.
  const int steps = form->History()->count();

  Edit(edit, answer);
  QCOMPARE(DumpOf(form), dump);
  QCOMPARE(form->History()->count(), steps);
  ExpectMenu("&Undo Set State 1, \"Letter\"", "&Redo");
}

void TestUndo::newEditDropsWhatCouldBeRedone() {
  Action("mnuNew")->trigger();
  TfrmDfa* form = frmMain_->ActiveDfa();
  for (const char* made : {"add Digit", "state", "state", "set 2 1 1"}) {
    Edit(made);
  }
  Action("mnuUndo")->trigger();
  Action("mnuUndo")->trigger();
  // Four steps less two undone: the next undo takes back the first "state" and the next redo
  // repeats the second, so both texts read the same.
  ExpectMenu("&Undo Add State", "&Redo Add State");
  Edit("add Z");
  ExpectMenu("&Undo Add \"Z\"", "&Redo");
  // "add Digit", the first "state" and "add Z". The two undone steps are no longer counted.
  QCOMPARE(form->History()->count(), 3);
  Action("mnuUndo")->trigger();
  // The alphabet, the heading row with its empty corner, then State 1 with two empty cells: the
  // document as it was after the first "state".
  QCOMPARE(DumpOf(form), QString("Digit\n|Digit|EOS\nState 1||\n"));
}

void TestUndo::eachWindowKeepsItsOwnHistory() {
  Action("mnuNew")->trigger();
  TfrmDfa* first = frmMain_->ActiveDfa();
  Edit("add Digit");
  Action("mnuNew")->trigger();
  TfrmDfa* second = frmMain_->ActiveDfa();
  QVERIFY(second != first);
  ExpectMenu("&Undo", "&Redo");
  Edit("state");
  ExpectMenu("&Undo Add State", "&Redo");

  auto* area = frmMain_->findChild<QMdiArea*>("mdiArea_");
  // The list is in order of creation by default, so the front is the first window and the back the
  // second.
  area->setActiveSubWindow(area->subWindowList().front());
  QCOMPARE(frmMain_->ActiveDfa(), first);
  ExpectMenu("&Undo Add \"Digit\"", "&Redo");
  // Undo must reach the active window only: the first loses its "Digit" while the second keeps its
  // state.
  Action("mnuUndo")->trigger();
  QVERIFY(first->Document().Alphabet().empty());
  QCOMPARE(second->Document().StateCount(), 1);

  area->setActiveSubWindow(area->subWindowList().back());
  ExpectMenu("&Undo Add State", "&Redo");
  Action("mnuUndo")->trigger();
  QCOMPARE(second->Document().StateCount(), 0);
  QCOMPARE(DumpOf(first), QString("\n\n"));

  // A closed window takes its history with it.
  area->closeAllSubWindows();
  QVERIFY(frmMain_->ActiveDfa() == nullptr);
  ExpectMenu("&Undo", "&Redo");
}

void TestUndo::openStartsEmptyHistoryAndSaveKeepsIt() {
  const QString path = QDir::toNativeSeparators(dir_->filePath("a.dfa"));
  morvane::TAlphabetTemplate tree;
  morvane::TDfaDocument doc;
  // The file is written from a document made without any window, so the expected content does not
  // depend on the code under test in the form.
  QVERIFY(doc.AddComponent(*tree.Find("Digit")).ok());
  doc.AddState();
  QVERIFY(morvane::WriteDfaFile(doc, ToPath(path)));

  dialogs_->QueueAnswer(path);
  Action("mnuOpen")->trigger();
  QVERIFY(frmMain_->ActiveDfa() != nullptr);
  // Loading fills the document but must not count as steps, or Undo could empty a file just
  // opened.
  ExpectMenu("&Undo", "&Redo");

  Edit("set 1 1 1");
  dialogs_->QueueAnswer(path);
  Action("mnuSave")->trigger();
  ExpectMenu("&Undo Set State 1, \"Digit\"", "&Redo");
  Action("mnuUndo")->trigger();
  // The undo reaches back past the save to the content as opened, although the file on disk was
  // saved after the edit.
  QCOMPARE(frmMain_->ActiveDfa()->Document().Dump(), doc.Dump());
}

// Supplies main with an application object. The .moc file is included after it because a class
// with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestUndo)
#include "UndoTest.moc"
