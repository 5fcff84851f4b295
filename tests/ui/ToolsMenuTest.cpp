// The Tools menu of the main window: where it stands, when its commands
// are enabled, and each command on the active automaton as one step of
// its window's history, undone and redone, with the line it leaves in the
// status bar. A command that gains nothing makes no step.
#include <QAction>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>
#include <QTreeView>
#include <memory>
#include <string>
#include <vector>

#include "analysis/Minimize.h"
#include "tests/ui/WindowTestSupport.h"
#include "ui/DfaForm.h"
#include "ui/MainForm.h"
#include "ui/grid/StateGrid.h"

Q_DECLARE_METATYPE(morvane::TDfaDocument)

namespace {

using morvane::TDfaDocument;

// An automaton with `alphabet` as it stands and one state per row: its
// cells, one per entry and then the "EOS" cell.
TDfaDocument Automaton(const std::vector<std::string>& alphabet,
                       const std::vector<std::vector<std::string>>& rows) {
  TDfaDocument doc;
  for (const std::string& name : alphabet) doc.AppendAlphabetItem(name);
  doc.AddStates(static_cast<int>(rows.size()));
  for (std::size_t r = 0; r < rows.size(); ++r) {
    for (std::size_t c = 0; c < rows[r].size(); ++c) {
      const morvane::TEditResult set = doc.SetTransition(
          static_cast<int>(r) + 1, static_cast<int>(c) + 1, rows[r][c]);
      if (!set) qFatal("cell outside the table");
    }
  }
  return doc;
}

QString DumpOf(const TDfaDocument& doc) {
  return QString::fromLatin1(doc.Dump());
}

// State 3 accepts what state 2 accepts, and no run reaches state 4.
TDfaDocument WithTwinAndStray() {
  return Automaton({"a", "b"}, {{"State 2", "State 3", "Error"},
                                {"State 2", "State 2", "Accept"},
                                {"State 3", "State 3", "Accept"},
                                {"State 1", "State 4", "Accept"}});
}

// State 1 meets state 3 first, on "a".
TDfaDocument OutOfOrder() {
  return Automaton({"a", "b"}, {{"State 3", "State 2", "Error"},
                                {"State 2", "State 2", "Accept"},
                                {"State 1", "State 3", "Accept"}});
}

// 26 lowercase letters, every state treating them alike.
TDfaDocument LetterByLetter() {
  std::vector<std::string> letters;
  for (char c = 'a'; c <= 'z'; ++c) letters.emplace_back(1, c);
  std::vector<std::string> first(26, "State 2");
  first.emplace_back("Error");
  std::vector<std::string> second(26, "State 2");
  second.emplace_back("Accept");
  return Automaton(letters, {first, second});
}

// Nothing for any command to gain.
TDfaDocument AlreadyClean() {
  return Automaton({"a"}, {{"State 1", "Accept"}});
}

const char* const kToolActions[] = {"mnuMinimize", "mnuSimplifyAlphabet",
                                    "mnuRemoveUnreachable", "mnuRenumber"};

}  // namespace

class TestToolsMenu : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void standsAfterViewWithItsCommands();
  void enabledOnlyForAnAutomatonWithStates();
  void eachCommandUndoneAndRedone_data();
  void eachCommandUndoneAndRedone();
  void commandThatGainsNothingMakesNoStep_data();
  void commandThatGainsNothingMakesNoStep();
  void actsOnTheAutomatonInFront();

 private:
  QAction* Action(const char* name) const {
    return FindChild<QAction>(frmMain_.get(), name);
  }
  QString Status() const {
    return FindChild<QStatusBar>(frmMain_.get(), "StatusBar1")
        ->currentMessage();
  }
  // A new automaton window holding `doc`, as if opened, in front.
  TfrmDfa* Show(TDfaDocument doc) const {
    frmMain_->mnuNewClick();
    TfrmDfa* form = frmMain_->ActiveDfa();
    form->TakeDocument(std::move(doc));
    return form;
  }
  // The grid and the alphabet list show as many rows and columns as the
  // document has.
  static void ExpectViewsFollow(const TfrmDfa* form);
  void ExpectToolsEnabled(bool enabled) const {
    for (const char* name : kToolActions) {
      QVERIFY2(Action(name)->isEnabled() == enabled, name);
    }
  }

  const TTemporaryStateHome stateHome_;
  std::unique_ptr<TfrmMain> frmMain_;
};

void TestToolsMenu::init() {
  frmMain_ = std::make_unique<TfrmMain>();
  frmMain_->show();
  QVERIFY(QTest::qWaitForWindowExposed(frmMain_.get()));
}

void TestToolsMenu::cleanup() { frmMain_.reset(); }

void TestToolsMenu::ExpectViewsFollow(const TfrmDfa* form) {
  const TDfaDocument& doc = form->Document();
  auto* grid = FindChild<TStateGrid>(form, "sgState");
  QCOMPARE(grid->horizontalHeader()->count(), doc.ColCount() - 1);
  QCOMPARE(grid->verticalHeader()->count(), doc.RowCount() - 1);
  for (int r = 1; r < doc.RowCount(); ++r) {
    for (int c = 1; c < doc.ColCount(); ++c) {
      QCOMPARE(grid->model()->index(r - 1, c - 1).data().toString(),
               QString::fromLatin1(doc.Cell(r, c)));
    }
  }
  QCOMPARE(FindChild<QTreeView>(form, "lstAlphabet")->model()->rowCount(),
           static_cast<int>(doc.Alphabet().size()));
}

void TestToolsMenu::standsAfterViewWithItsCommands() {
  const QList<QAction*> menus = frmMain_->menuBar()->actions();
  auto* tools = FindChild<QMenu>(frmMain_.get(), "Tools1");
  const qsizetype view =
      menus.indexOf(FindChild<QMenu>(frmMain_.get(), "View1")->menuAction());
  QVERIFY(view >= 0 && view + 1 < menus.size());
  QCOMPARE(menus[view + 1], tools->menuAction());
  QCOMPARE(tools->title(), QString("Tools"));
  QStringList captions;
  for (const QAction* action : tools->actions()) captions << action->text();
  QCOMPARE(captions,
           QStringList({"&Minimize", "Simplify &Alphabet",
                        "Remove &Unreachable States", "&Renumber States"}));
  QCOMPARE(
      tools->actions(),
      QList<QAction*>({Action("mnuMinimize"), Action("mnuSimplifyAlphabet"),
                       Action("mnuRemoveUnreachable"), Action("mnuRenumber")}));
}

void TestToolsMenu::enabledOnlyForAnAutomatonWithStates() {
  ExpectToolsEnabled(false);
  // Triggered all the same (a key), a command does nothing and says
  // nothing.
  Action("mnuMinimize")->trigger();
  QVERIFY(Status().isEmpty());

  frmMain_->mnuNewClick();
  TfrmDfa* form = frmMain_->ActiveDfa();
  ExpectToolsEnabled(false);
  ClickAdd(form, "Digit");
  ExpectToolsEnabled(false);
  Action("mnuRenumber")->trigger();
  QVERIFY(Status().isEmpty());

  FindChild<QPushButton>(form, "cmdAddState")->click();
  ExpectToolsEnabled(true);
  Action("mnuUndo")->trigger();  // the state goes again
  ExpectToolsEnabled(false);
  Action("mnuRedo")->trigger();
  ExpectToolsEnabled(true);

  // A second, empty window in front, then the first again.
  frmMain_->mnuNewClick();
  ExpectToolsEnabled(false);
  FindChild<QMdiArea>(frmMain_.get(), "mdiArea_")
      ->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(form->parentWidget()));
  QCOMPARE(frmMain_->ActiveDfa(), form);
  ExpectToolsEnabled(true);

  // The last window closed.
  FindChild<QMdiArea>(frmMain_.get(), "mdiArea_")->closeAllSubWindows();
  QVERIFY(frmMain_->ActiveDfa() == nullptr);
  ExpectToolsEnabled(false);
}

void TestToolsMenu::eachCommandUndoneAndRedone_data() {
  QTest::addColumn<QString>("action");
  QTest::addColumn<TDfaDocument>("before");
  QTest::addColumn<TDfaDocument>("after");
  QTest::addColumn<QString>("step");
  QTest::addColumn<QString>("status");

  QTest::newRow("minimize")
      << "mnuMinimize" << WithTwinAndStray()
      << morvane::MinimizeStates(WithTwinAndStray()) << "Minimize"
      << "Minimized: 4 states to 2.";
  QTest::newRow("simplify alphabet")
      << "mnuSimplifyAlphabet" << LetterByLetter()
      << Automaton({"Lowercase"}, {{"State 2", "Error"}, {"State 2", "Accept"}})
      << "Simplify Alphabet"
      << "Simplified: 26 alphabet entries to 1.";
  QTest::newRow("remove unreachable states")
      << "mnuRemoveUnreachable" << WithTwinAndStray()
      << Automaton({"a", "b"}, {{"State 2", "State 3", "Error"},
                                {"State 2", "State 2", "Accept"},
                                {"State 3", "State 3", "Accept"}})
      << "Remove Unreachable States"
      << "Removed 1 unreachable state.";
  QTest::newRow("renumber states")
      << "mnuRenumber" << OutOfOrder()
      << Automaton({"a", "b"}, {{"State 2", "State 3", "Error"},
                                {"State 1", "State 2", "Accept"},
                                {"State 3", "State 3", "Accept"}})
      << "Renumber States"
      << "States renumbered in breadth-first order.";
}

void TestToolsMenu::eachCommandUndoneAndRedone() {
  QFETCH(QString, action);
  QFETCH(TDfaDocument, before);
  QFETCH(TDfaDocument, after);
  QFETCH(QString, step);
  QFETCH(QString, status);
  // Another window behind, whose document stays as it is.
  TfrmDfa* other = Show(before);
  TfrmDfa* form = Show(before);
  const QString caption = form->Caption();
  QSignalSpy changed(form, &TfrmDfa::DocumentChanged);

  Action(action.toLatin1().constData())->trigger();
  QCOMPARE(DumpOf(form->Document()), DumpOf(after));
  QCOMPARE(Status(), status);
  QCOMPARE(changed.count(), 1);  // the diagram and the lists follow this
  ExpectViewsFollow(form);
  QVERIFY(form->IsModified());
  QCOMPARE(form->Caption(), caption);
  QCOMPARE(Action("mnuUndo")->text(), "&Undo " + step);
  QVERIFY(Action("mnuUndo")->isEnabled());
  QVERIFY(!Action("mnuRedo")->isEnabled());

  Action("mnuUndo")->trigger();
  QCOMPARE(DumpOf(form->Document()), DumpOf(before));
  ExpectViewsFollow(form);
  QVERIFY(!form->IsModified());
  QCOMPARE(Action("mnuRedo")->text(), "&Redo " + step);

  Action("mnuRedo")->trigger();
  QCOMPARE(DumpOf(form->Document()), DumpOf(after));
  ExpectViewsFollow(form);
  QVERIFY(form->IsModified());
  QCOMPARE(Action("mnuUndo")->text(), "&Undo " + step);
  QCOMPARE(changed.count(), 3);

  QCOMPARE(DumpOf(other->Document()), DumpOf(before));
  QVERIFY(!other->IsModified());
}

void TestToolsMenu::commandThatGainsNothingMakesNoStep_data() {
  QTest::addColumn<QString>("action");
  QTest::addColumn<QString>("status");
  QTest::newRow("minimize") << "mnuMinimize"
                            << "Already minimal.";
  QTest::newRow("simplify alphabet") << "mnuSimplifyAlphabet"
                                     << "Alphabet already simplest.";
  QTest::newRow("remove unreachable states") << "mnuRemoveUnreachable"
                                             << "No unreachable states.";
  QTest::newRow("renumber states")
      << "mnuRenumber"
      << "Already numbered in breadth-first order.";
}

void TestToolsMenu::commandThatGainsNothingMakesNoStep() {
  QFETCH(QString, action);
  QFETCH(QString, status);
  // A minimal table of the empty language: a Minimize that went ahead
  // would write "Error" into its empty "EOS" cell; it stays.
  const TDfaDocument doc = Automaton({"a"}, {{"State 1", ""}});
  TfrmDfa* form = Show(doc);
  Action(action.toLatin1().constData())->trigger();
  QCOMPARE(Status(), status);
  QCOMPARE(DumpOf(form->Document()), DumpOf(doc));
  QVERIFY(!form->IsModified());
  QVERIFY(!Action("mnuUndo")->isEnabled());

  // The same on a table that needed nothing from the start.
  Show(AlreadyClean());
  Action(action.toLatin1().constData())->trigger();
  QCOMPARE(Status(), status);
  QVERIFY(!frmMain_->ActiveDfa()->IsModified());
}

void TestToolsMenu::actsOnTheAutomatonInFront() {
  TfrmDfa* form = Show(WithTwinAndStray());
  // With its diagram in front, a command still acts on the automaton.
  Action("mnuDiagram")->trigger();
  QVERIFY(qobject_cast<TfrmDfa*>(FindChild<QMdiArea>(frmMain_.get(), "mdiArea_")
                                     ->currentSubWindow()
                                     ->widget()) == nullptr);
  ExpectToolsEnabled(true);
  Action("mnuMinimize")->trigger();
  QCOMPARE(form->Document().StateCount(), 2);
  QCOMPARE(Status(), QString("Minimized: 4 states to 2."));
  // One command after another, each its own step.
  Action("mnuSimplifyAlphabet")->trigger();
  QCOMPARE(Status(), QString("Alphabet already simplest."));
  Action("mnuUndo")->trigger();
  QCOMPARE(DumpOf(form->Document()), DumpOf(WithTwinAndStray()));
}

QTEST_MAIN(TestToolsMenu)
#include "ToolsMenuTest.moc"
