// File > Import and File > Export: another tool's file in a new untitled
// window, refusals in the error box, and the window's automaton written in
// each format through the atomic save, placed by the diagram's layout.
#include <QAction>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "exchange/ExchangeFormat.h"
#include "exchange/JffFormat.h"
#include "storage/DfaFile.h"
#include "tests/ui/WindowTestSupport.h"
#include "ui/Application.h"
#include "ui/DfaForm.h"
#include "ui/MainForm.h"
#include "ui/diagram/DiagramLayoutProcess.h"
#include "ui/widgets/FileDialog.h"
#include "ui/widgets/MessageBox.h"

namespace {

// Each state lacks one move: q0 has none on b and q1 none on a. The import test expects these gaps
// to show up as Error entries.
const char kPartialDfa[] = R"({"states": ["q0", "q1"],
  "input_symbols": ["a", "b"],
  "transitions": {"q0": {"a": "q1"}, "q1": {"b": "q0"}},
  "initial_state": "q0", "final_states": ["q1"]})";

// Binary mode keeps every byte, so the result can be compared exactly with what the exporter
// returns. A file that cannot be opened gives an empty string, not a failure.
std::string FileText(const QString& path) {
  std::ifstream in(std::filesystem::path(path.toStdString()), std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The stream is a temporary, so it is flushed and closed when the statement ends, before a caller
// triggers the menu that reads the file. Existing content is replaced.
void WriteText(const QString& path, const std::string& text) {
  std::ofstream(std::filesystem::path(path.toStdString()), std::ios::binary)
      << text;
}

}  // namespace

// Drives a real main window through its menu actions. A test queues the file dialog's answer,
// triggers the action, then inspects the active form, the written file and the requests held by
// the recorders. Qt Test runs init and cleanup around each test and each data row, so no window or
// recorded request carries over.
class TestExchangeMenu : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void importOpensUntitledWindow();
  void importRefusalNamesFileAndLine();
  void exportNeedsStates();
  void exportWritesEachFormat_data();
  void exportWritesEachFormat();
  void exportPlacesStatesByTheLayout();

 private:
  // qFatal ends the program on an unknown name, so callers use the result without a null check.
  QAction* Action(const char* name) const {
    auto* action = frmMain_->findChild<QAction*>(QString::fromLatin1(name));
    if (action == nullptr) qFatal("no action %s", name);
    return action;
  }
  [[nodiscard]] int WindowCount() const {
    return static_cast<int>(
        frmMain_->findChild<QMdiArea*>("mdiArea_")->subWindowList().size());
  }
  [[nodiscard]] QString PathOf(const QString& name) const {
    return QDir::toNativeSeparators(dir_->filePath(name));
  }
  // Imports kPartialDfa through the menu.
  TfrmDfa* ImportPartialDfa();

  // Declared in the order init fills them. Members are destroyed in reverse, so the window goes
  // first here too.
  std::unique_ptr<QTemporaryDir> dir_;
  std::unique_ptr<TTemporaryStateHome> stateHome_;
  std::unique_ptr<TMessageBoxRecorder> boxes_;
  std::unique_ptr<TFileDialogRecorder> dialogs_;
  std::unique_ptr<TfrmMain> frmMain_;
};

// The recorders and the temporary state home exist before the window is built, so they are in
// place for whatever it does from its construction on.
void TestExchangeMenu::init() {
  SetDiagramLayoutProgram(QStringLiteral(MORVANE_LAYOUT_PATH));
  dir_ = std::make_unique<QTemporaryDir>();
  QVERIFY(dir_->isValid());
  stateHome_ = std::make_unique<TTemporaryStateHome>();
  boxes_ = std::make_unique<TMessageBoxRecorder>();
  dialogs_ = std::make_unique<TFileDialogRecorder>();
  frmMain_ = std::make_unique<TfrmMain>();
  frmMain_->show();
  QVERIFY(QTest::qWaitForWindowExposed(frmMain_.get()));
}

// Undoes init in reverse, so the window is destroyed while the recorders and directories it may
// use still exist.
void TestExchangeMenu::cleanup() {
  frmMain_.reset();
  dialogs_.reset();
  boxes_.reset();
  stateHome_.reset();
  dir_.reset();
}

TfrmDfa* TestExchangeMenu::ImportPartialDfa() {
  const QString path = PathOf(QStringLiteral("course.json"));
  WriteText(path, kPartialDfa);
  // The answer has to be queued before the trigger, because the form is read as soon as trigger
  // returns.
  dialogs_->QueueAnswer(path);
  Action("mnuImport")->trigger();
  return frmMain_->ActiveDfa();
}

void TestExchangeMenu::importOpensUntitledWindow() {
  QCOMPARE(Action("mnuImport")->text(), QStringLiteral("&Import..."));
  TfrmDfa* form = ImportPartialDfa();
  QVERIFY(form != nullptr);
  QCOMPARE(form->Caption(), QStringLiteral("Untitled DFA 1"));
  // The row of q0 reads: on a to State 2, no move on b, and Error at EOS because q0 is not final.
  // q1 is final, so its row ends in Accept.
  QCOMPARE(form->Document().Dump(),
           std::string("a|b\n|a|b|EOS\nState 1|State 2|Error|Error\n"
                       "State 2|Error|State 1|Accept\n"));
  const TFileDialogRequest& request = dialogs_->Requests().back();
  QCOMPARE(request.AcceptMode, QFileDialog::AcceptOpen);
  QVERIFY(request.Filter.startsWith(
      "Automata of other tools (*.jff *.json *.att *.txt)"));
  QVERIFY(boxes_->Requests().empty());
}

void TestExchangeMenu::importRefusalNamesFileAndLine() {
  const QString path = PathOf(QStringLiteral("broken.jff"));
  WriteText(path, "<structure>\n<type>fa</typo></structure>");
  dialogs_->QueueAnswer(path);
  Action("mnuImport")->trigger();
  QCOMPARE(WindowCount(), 0);
  QCOMPARE(boxes_->Requests().size(), std::size_t{1});
  QCOMPARE(boxes_->Requests()[0].Text,
           path + ": line 2, column 15: <type> is closed by </typo>.");
}

void TestExchangeMenu::exportWritesEachFormat_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<int>("format");
  // The format travels as an int and is cast back in the test.
  QTest::newRow("json") << "out.json"
                        << static_cast<int>(morvane::TExchangeFormat::Json);
  QTest::newRow("att") << "out.att"
                       << static_cast<int>(morvane::TExchangeFormat::Att);
}

// Export, like the Tools, waits for an automaton with states in front.
void TestExchangeMenu::exportNeedsStates() {
  QVERIFY(!Action("mnuExport")->isEnabled());
  frmMain_->mnuNewClick();
  QVERIFY(!Action("mnuExport")->isEnabled());
  QVERIFY(ImportPartialDfa() != nullptr);
  QVERIFY(Action("mnuExport")->isEnabled());
}

void TestExchangeMenu::exportWritesEachFormat() {
  QFETCH(QString, name);
  QFETCH(int, format);
  TfrmDfa* form = ImportPartialDfa();
  QVERIFY(form != nullptr);
  const QString path = PathOf(name);
  // Any of this text left behind would break the exact comparison below, so the export must
  // replace the whole file.
  WriteText(path, "earlier content");
  dialogs_->QueueAnswer(path);
  Action("mnuExport")->trigger();
  QVERIFY(boxes_->Requests().empty());
  QCOMPARE(dialogs_->Requests().back().AcceptMode, QFileDialog::AcceptSave);
  // The expected text comes from the same exporter, so this checks the path from menu to file, not
  // the format itself.
  QCOMPARE(FileText(path), morvane::ExportAutomaton(
                               static_cast<morvane::TExchangeFormat>(format),
                               form->Document()));
}

void TestExchangeMenu::exportPlacesStatesByTheLayout() {
  TfrmDfa* form = ImportPartialDfa();
  QVERIFY(form != nullptr);
  const QString jff = PathOf(QStringLiteral("out.jff"));
  dialogs_->QueueAnswer(jff);
  Action("mnuExport")->trigger();
  const QString tex = PathOf(QStringLiteral("out.tex"));
  // Each export opens its own dialog and needs its own queued answer.
  dialogs_->QueueAnswer(tex);
  Action("mnuExport")->trigger();
  QVERIFY(boxes_->Requests().empty());
  // The ranked layout draws state 1 and state 2 apart, in another place
  // than the circle.
  const std::string text = FileText(jff);
  // An empty or missing file would also pass the inequality below; this check rules that out.
  QVERIFY(text.find("<initial/>") != std::string::npos);
  // Exporting the document alone gives other text than the menu did, which shows that the menu
  // added the layout's positions.
  QVERIFY(text != morvane::ExportAutomaton(morvane::TExchangeFormat::Jff,
                                           form->Document()));
  const morvane::TImportResult back =
      morvane::ImportAutomaton(morvane::TExchangeFormat::Jff, text, false);
  QVERIFY(back.Document);
  // Positions aside, reading the file back must give the same automaton.
  QCOMPARE(back.Document->Dump(), form->Document().Dump());
  QVERIFY(FileText(tex).find("\\begin{tikzpicture}") != std::string::npos);
}

// The application object must exist before any widget and outlive the test. The exit code is zero
// only if no test failed.
int main(int argc, char** argv) {
  TApplication application(argc, argv);
  TestExchangeMenu test;
  return QTest::qExec(&test, argc, argv);
}

#include "ExchangeMenuTest.moc"
