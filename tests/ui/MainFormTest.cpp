// The main window: its menu, the untitled count, open, save, About, Exit and
// the error box of a failed save.
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <QWindow>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "MorvaneVersion.h"
#include "storage/DfaFile.h"
#include "tests/support/OversizedTable.h"
#include "tests/ui/WindowTestSupport.h"
#include "ui/Application.h"
#include "ui/DfaForm.h"
#include "ui/MainForm.h"
#include "ui/text/PathText.h"
#include "ui/widgets/FileDialog.h"
#include "ui/widgets/MessageBox.h"

namespace {

// A small automaton: the entries "Digit" and the character 0xE9, two states.
morvane::TDfaDocument SmallAutomaton() {
  // The transition columns count from 1 in the order the entries are added: column 1 is "Digit",
  // column 2 is 0xE9, and column 3 is the one after the last entry. The second transition below
  // uses that last column, so adding an entry here would shift it.
  morvane::TAlphabetTemplate tree;
  morvane::TDfaDocument doc;
  (void)doc.AddComponent(*tree.Find("Digit"));
  (void)doc.AddComponent(*tree.Find("\xE9"));
  // Both states are added before the transitions, because the first transition names "State 2" as
  // its target and the second one starts from it.
  doc.AddState();
  doc.AddState();
  (void)doc.SetTransition(1, 1, "State 2");
  (void)doc.SetTransition(2, 3, "Accept");
  return doc;
}

}  // namespace

// Qt Test runs the private slots by name. Each test gets a new main window and new recorders from
// init(), so it counts untitled windows, dialogs and boxes from zero and depends on no other test.
// Dialogs and message boxes are recorded instead of shown. A test queues the file dialog's answer
// beforehand and reads the requests afterwards.
class TestMainForm : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test calls this before every test function and again for every data row, so rows do not
  // share windows or files either.
  void init();
  // Runs after a failed test too, since a failing QVERIFY or QCOMPARE only returns from the test
  // function.
  void cleanup();

  // A slot ending in _data fills the table of rows, and the slot with the same name without that
  // ending then runs once per row.
  void menuAndFrame_data();
  void menuAndFrame();
  void startsWithoutAutomata();
  void untitledNumberingNeverGoesBack();
  void openAsksForExistingDfaFile();
  void openShowsFileOnTestPage();
  void openedFileTakesKeysInString();
  void openOfFileWithoutAutomatonShowsNothing_data();
  void openOfFileWithoutAutomatonShowsNothing();
  void openOfFileThatCannotBeOpenedSaysWhy_data();
  void openOfFileThatCannotBeOpenedSaysWhy();
  void openFilesOneByOneNamingEachFailure();
  void clearQuestionCaptionedWithPath_data();
  void clearQuestionCaptionedWithPath();
  void saveShowsNothingWithoutAlphabet();
  void saveWritesAndCaptionsWithPath();
  void saveCancelledChangesNothing();
  void namesThatAreNotUtf8();
  void failedSaveShowsErrorBoxAndKeepsCaption_data();
  void failedSaveShowsErrorBoxAndKeepsCaption();
  void aboutBox();
  void exitClosesWithoutQuestion();
  void menuKeys_data();
  void menuKeys();
  void closeKeysCloseActiveWindow_data();
  void closeKeysCloseActiveWindow();
  void ctrlTabOnTabsTurnsPages();

 private:
  // A missing action ends the whole program through qFatal, so callers can use the result without
  // a null check.
  QAction* Action(const char* name) const {
    auto* action = frmMain_->findChild<QAction*>(QString::fromLatin1(name));
    if (action == nullptr) qFatal("no action %s", name);
    return action;
  }
  [[nodiscard]] QMdiArea* Area() const {
    return frmMain_->findChild<QMdiArea*>("mdiArea_");
  }
  // The captions come oldest window first, as subWindowList() lists windows in creation order by
  // default, whichever is in front. It expects automaton windows alone in the area: another kind
  // of widget would make the cast give null.
  [[nodiscard]] QStringList Captions() const;
  // Opens `path` through the menu, as the user picks it in the dialog.
  void Open(const QString& path) const;
  // A file path inside the test's own folder.
  [[nodiscard]] QString PathOf(const QString& name) const {
    return QDir::toNativeSeparators(dir_->filePath(name));
  }

  // The members are declared in the order init() fills them, so they would also be destroyed with
  // the main window first and the folder last.
  std::unique_ptr<QTemporaryDir> dir_;
  std::unique_ptr<TTemporaryStateHome> stateHome_;
  std::unique_ptr<TMessageBoxRecorder> boxes_;
  std::unique_ptr<TFileDialogRecorder> dialogs_;
  std::unique_ptr<TfrmMain> frmMain_;
};

void TestMainForm::init() {
  dir_ = std::make_unique<QTemporaryDir>();
  QVERIFY(dir_->isValid());
  // The state folder has to be replaced before the main window is built, or the window would work
  // with the kept automata of the user who runs the test.
  stateHome_ = std::make_unique<TTemporaryStateHome>();
  boxes_ = std::make_unique<TMessageBoxRecorder>();
  dialogs_ = std::make_unique<TFileDialogRecorder>();
  // Built after both recorders, so that a box or dialog it asks for is recorded from the start and
  // cannot block the test.
  frmMain_ = std::make_unique<TfrmMain>();
  frmMain_->show();
  // Several tests check visibility, geometry or pixels, which are only settled once the window
  // system has exposed the window.
  QVERIFY(QTest::qWaitForWindowExposed(frmMain_.get()));
}

void TestMainForm::cleanup() {
  // The reverse of init(): whatever the main window writes or asks while it goes still meets the
  // test's own state folder and recorders. A test that has already reset the window loses nothing
  // here, as resetting an empty pointer does nothing.
  frmMain_.reset();
  dialogs_.reset();
  boxes_.reset();
  stateHome_.reset();
  dir_.reset();
}

QStringList TestMainForm::Captions() const {
  QStringList captions;
  for (QMdiSubWindow* window : Area()->subWindowList()) {
    captions << qobject_cast<TfrmDfa*>(window->widget())->Caption();
  }
  return captions;
}

void TestMainForm::Open(const QString& path) const {
  // The answer must be queued first, because the dialog is asked for and answered inside
  // trigger(). Each dialog uses up one answer, so a later command without a new one counts as
  // cancelled.
  dialogs_->QueueAnswer(path);
  Action("mnuOpen")->trigger();
}

void TestMainForm::menuAndFrame_data() {
  // The rows below stream their values in the order of these columns and with exactly these types;
  // Qt Test stops on a mismatch.
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("caption");
  QTest::addColumn<QKeySequence>("shortcut");
  QTest::addColumn<bool>("hasIcon");
  QTest::newRow("new") << "mnuNew"
                       << "New DFA" << QKeySequence("Ctrl+N") << true;
  QTest::newRow("open") << "mnuOpen"
                        << "Open DFA..." << QKeySequence("Ctrl+O") << true;
  QTest::newRow("save") << "mnuSave"
                        << "Save DFA..." << QKeySequence("Ctrl+S") << true;
  // An empty key sequence states that Exit has no shortcut, so giving it one fails this row.
  QTest::newRow("exit") << "Exit1"
                        << "Exit" << QKeySequence() << false;
  QTest::newRow("about") << "mnuAbout"
                         << "About..." << QKeySequence("F1") << true;
}

void TestMainForm::menuAndFrame() {
  QFETCH(QString, name);
  QFETCH(QString, caption);
  QFETCH(QKeySequence, shortcut);
  QFETCH(bool, hasIcon);
  // Looked up directly and not through Action(), so that a missing item fails its own row and the
  // other rows still run.
  auto* action = frmMain_->findChild<QAction*>(name);
  QVERIFY(action != nullptr);
  QCOMPARE(action->text(), caption);
  QCOMPARE(action->shortcut(), shortcut);
  QCOMPARE(!action->icon().isNull(), hasIcon);
}

void TestMainForm::startsWithoutAutomata() {
  QCOMPARE(frmMain_->windowTitle(), QString("Morvane"));
  auto* file = frmMain_->findChild<QMenu*>("File1");
  auto* help = frmMain_->findChild<QMenu*>("Help1");
  QCOMPARE(file->title(), QString("File"));
  QCOMPARE(help->title(), QString("Help"));
  auto* reopen = frmMain_->findChild<QMenu*>("mnuReopen");
  // The whole list is compared by pointer, so an added, missing or moved item fails, separators
  // included. A submenu stands in its parent menu as its menuAction().
  QCOMPARE(
      file->actions(),
      QList<QAction*>({Action("mnuNew"), Action("mnuNewFromRegex"),
                       Action("N1"), Action("mnuOpen"), reopen->menuAction(),
                       Action("mnuSave"), Action("mnuImport"),
                       Action("mnuExport"), Action("N2"), Action("Exit1")}));
  // Nothing kept yet: nothing to reopen, and nothing in the status bar.
  QVERIFY(!reopen->menuAction()->isEnabled());
  QVERIFY(Action("N1")->isSeparator() && Action("N2")->isSeparator());
  QCOMPARE(help->actions(), QList<QAction*>({Action("mnuAbout")}));

  auto* status = frmMain_->findChild<QStatusBar*>("StatusBar1");
  QVERIFY(status != nullptr && status->isVisible());
  QVERIFY(status->currentMessage().isEmpty());
  QVERIFY(Area()->subWindowList().isEmpty());
  QVERIFY(frmMain_->ActiveDfa() == nullptr);
  // Two automaton windows fit side by side.
  QVERIFY(Area()->viewport()->width() >= 2 * 436);
  // A new automaton window measures 436 by 380, as untitledNumberingNeverGoesBack() checks, so two
  // side by side need 2 * 436 = 872 pixels of width and one window's height.
  QVERIFY(Area()->viewport()->height() >= 380);
}

void TestMainForm::untitledNumberingNeverGoesBack() {
  for (int i = 0; i < 3; ++i) Action("mnuNew")->trigger();
  QCOMPARE(Captions(),
           QStringList({"Untitled DFA 1", "Untitled DFA 2", "Untitled DFA 3"}));
  // With the three above this makes eight windows, so the numbers 1 to 8 are taken.
  for (int i = 0; i < 5; ++i) Action("mnuNew")->trigger();
  for (QMdiSubWindow* window : Area()->subWindowList()) {
    // Every new window lies inside the frame, however many there are.
    QVERIFY(Area()->viewport()->rect().contains(window->geometry()));
  }
  // Closes the five newest and leaves three. The loop counts on a closed window leaving the list
  // at once, so that back() is the next one on each turn.
  for (int i = 0; i < 5; ++i) Area()->subWindowList().back()->close();
  // Closed windows are deleted through a posted DeferredDelete event, which would otherwise wait
  // for an event loop this test does not return to. Naming the event type delivers it now.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  for (QMdiSubWindow* window : Area()->subWindowList()) {
    // The windows that stay keep their size and their first page when others close.
    QCOMPARE(window->size(), QSize(436, 380));
    QCOMPARE(qobject_cast<QTabWidget*>(
                 window->widget()->findChild<QTabWidget*>("PageControl1"))
                 ->currentIndex(),
             0);
  }
  // A QPointer becomes null when its object is destroyed, so it shows that the form itself was
  // deleted and not only taken out of the area.
  QPointer<QWidget> first = Area()->subWindowList().front()->widget();
  Area()->closeAllSubWindows();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QVERIFY(Area()->subWindowList().isEmpty());
  QVERIFY(first.isNull());
  QVERIFY(frmMain_->ActiveDfa() == nullptr);

  // A window opened from a file takes no number; nor does the count go
  // back for the windows closed.
  const QString path = PathOf("numbering.dfa");
  QVERIFY(morvane::WriteDfaFile(SmallAutomaton(), ToPath(path)));
  Open(path);
  Action("mnuNew")->trigger();
  // Eight untitled windows were made before, all closed by now, and the file's window took no
  // number, so the next is 9 and not 1 or 10.
  QCOMPARE(Captions(), QStringList({path, "Untitled DFA 9"}));
  QVERIFY(boxes_->Requests().empty());
}

void TestMainForm::openAsksForExistingDfaFile() {
  Action("mnuOpen")->trigger();  // no answer queued: the user cancels
  // A cancelled dialog is recorded as well, which lets the test read what was asked without
  // opening a file.
  QCOMPARE(dialogs_->Requests().size(), std::size_t{1});
  const TFileDialogRequest& dialog = dialogs_->Requests().front();
  QCOMPARE(dialog.AcceptMode, QFileDialog::AcceptOpen);
  QCOMPARE(dialog.FileMode, QFileDialog::ExistingFile);
  QCOMPARE(dialog.Title, QString("Open DFA File..."));
  QCOMPARE(dialog.Filter, QString("DFA Files (*.dfa);;All Files (*.*)"));
  QCOMPARE(dialog.SelectedFilter, QString("DFA Files (*.dfa)"));
  QCOMPARE(dialog.DefaultSuffix, QString("dfa"));
  // Equal to the default value: no option is set on the open dialog.
  QCOMPARE(dialog.Options, QFileDialog::Options());
  QVERIFY(Area()->subWindowList().isEmpty());
  QVERIFY(boxes_->Requests().empty());
}

void TestMainForm::openShowsFileOnTestPage() {
  // A name beyond ASCII must reach the file system unchanged.
  const QString path = PathOf(QString("Zust%1nde.dfa").arg(QChar(0x00E4)));
  const morvane::TDfaDocument written = SmallAutomaton();
  QVERIFY(morvane::WriteDfaFile(written, ToPath(path)));

  Open(path);
  Open(path);  // every open makes a window of its own
  QCOMPARE(Captions(), QStringList({path, path}));
  // The last window in creation order is the one from the second open, and it must also be the
  // active one.
  auto* form = qobject_cast<TfrmDfa*>(Area()->subWindowList().back()->widget());
  QCOMPARE(frmMain_->ActiveDfa(), form);
  // Dump() gives the two documents a form that can be compared, so a cell lost or changed between
  // writing and opening shows up here.
  QCOMPARE(form->Document().Dump(), written.Dump());
  auto* pages = form->findChild<QTabWidget*>("PageControl1");
  // An opened file starts on the third page, whereas a new automaton starts on page 0.
  QCOMPARE(pages->currentWidget(), form->findChild<QWidget*>("TabSheet3"));
  QVERIFY(form->findChild<QWidget*>("sgState")->isEnabled());
  QVERIFY(form->findChild<QWidget*>("cmdRemoveState")->isEnabled());
  QCOMPARE(
      form->findChild<QAbstractItemView*>("lstAlphabet")->model()->rowCount(),
      2);
  // The alphabet page, looked at later, has its whole tree.
  pages->setCurrentWidget(form->findChild<QWidget*>("TabSheet1"));
  auto* tree = form->findChild<QTreeWidget*>("treeTemplate");
  QCOMPARE(tree->topLevelItemCount(), 1);
  QCOMPARE(tree->topLevelItem(0)->childCount(), 4);
  QVERIFY(tree->topLevelItem(0)->isExpanded());
  QVERIFY(boxes_->Requests().empty());
}

// Opened to be tried: what the user types goes into the string to test, not
// to the page's tabs.
void TestMainForm::openedFileTakesKeysInString() {
  const QString path = PathOf("small.dfa");
  QVERIFY(morvane::WriteDfaFile(SmallAutomaton(), ToPath(path)));
  // Qt gives a widget the keyboard focus only in an active window, so the test waits for
  // activation before it opens anything.
  frmMain_->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(frmMain_.get()));
  Open(path);
  Open(path);  // the second window too, in front of the first
  auto* string = frmMain_->ActiveDfa()->findChild<QLineEdit*>("txtString");
  // The focus may move only after pending events have run, so this check retries where a plain
  // QCOMPARE could come too early.
  QTRY_COMPARE(QApplication::focusWidget(), string);
  // The keys go to whatever holds the focus, as real typing would, and not straight to the string
  // field.
  QTest::keyClicks(QApplication::focusWidget(), "ab");
  QCOMPARE(string->text(), QString("ab"));
}

void TestMainForm::openOfFileWithoutAutomatonShowsNothing_data() {
  QTest::addColumn<QByteArray>("content");
  QTest::newRow("states but no alphabet")
      << QByteArray("[State 1]\r\n1=Error\r\n");
  // The section is there but has no key in it, which counts the same as no section at all.
  QTest::newRow("empty alphabet")
      << QByteArray("[Alphabet]\r\n[State 1]\r\n1=Error\r\n");
  QTest::newRow("empty file") << QByteArray();
}

// Opening through the menu stays silent for such a file. OpenDfaFiles() shows an error box for the
// same content, as openFilesOneByOneNamingEachFailure() checks.
void TestMainForm::openOfFileWithoutAutomatonShowsNothing() {
  QFETCH(QByteArray, content);
  const QString path = PathOf("nothing.dfa");
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(content);
  // Closing writes out QFile's buffer. Without it the file could still be empty when it is opened,
  // and the three rows would test the same case.
  file.close();
  Open(path);
  QVERIFY(Area()->subWindowList().isEmpty());
  QVERIFY(boxes_->Requests().empty());
}

void TestMainForm::openOfFileThatCannotBeOpenedSaysWhy_data() {
  // What the test folder holds, and the error box's text after the path.
  QTest::addColumn<QString>("name");
  QTest::addColumn<QByteArray>("content");
  QTest::addColumn<QString>("reason");
  // Empty content means that the test writes no file, so here the path really does not exist.
  QTest::newRow("missing file") << "missing.dfa" << QByteArray()
                                << ": cannot read: No such file or directory.";
  QTest::newRow("folder") << "folder.dfa" << QByteArray()
                          << ": cannot read: Is a directory.";
  // The only row with content: the file can be read, but its table is over the limit named in the
  // message.
  QTest::newRow("too many cells")
      << "big.dfa"
      << QByteArray::fromStdString(morvane::test::OversizedTableText())
      << ": the automaton is too large to open (more than 16,777,216 cells).";
}

void TestMainForm::openOfFileThatCannotBeOpenedSaysWhy() {
  QFETCH(QString, name);
  QFETCH(QByteArray, content);
  QFETCH(QString, reason);
  const QString path = PathOf(name);
  // Makes a folder under the file's name, so the path exists but cannot be read as a file.
  if (name == "folder.dfa") QVERIFY(QDir(dir_->path()).mkdir(name));
  if (!content.isEmpty()) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The file is closed at the end of this block, so its content is on disk before Open() reads
    // it.
    file.write(content);
  }
  Open(path);
  QVERIFY(Area()->subWindowList().isEmpty());
  QCOMPARE(boxes_->Requests().size(), std::size_t{1});
  const TMessageRequest& box = boxes_->Requests().front();
  // The box shows the path exactly as the caption would, followed directly by the reason, which
  // brings its own colon and full stop.
  QCOMPARE(box.Text, path + reason);
  QCOMPARE(box.Caption, QString("Morvane"));
  QCOMPARE(box.Icon, TMessageIcon::Error);
  QCOMPARE(box.Buttons, TMessageButtons::Ok);
}

// As the command line and a later start ask for them.
void TestMainForm::openFilesOneByOneNamingEachFailure() {
  const QString first = PathOf("first.dfa");
  const QString second = PathOf("second.dfa");
  const QString empty = PathOf("empty.dfa");
  const QString missing = PathOf("missing.dfa");
  QVERIFY(morvane::WriteDfaFile(SmallAutomaton(), ToPath(first)));
  QVERIFY(morvane::WriteDfaFile(SmallAutomaton(), ToPath(second)));
  QFile file(empty);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.close();

  // Five requests with two failures between them: the missing and the empty file must not stop
  // those that follow, and a file named twice opens twice. The second file is given relative to
  // the working folder.
  frmMain_->OpenDfaFiles({ToPath(first), ToPath(missing),
                          ToPath(QDir::current().relativeFilePath(second)),
                          ToPath(empty), ToPath(first)});
  // The file given by a relative path is captioned with its full path.
  QCOMPARE(Captions(), QStringList({first, second, first}));
  // One box for each failure, in the order of the files: first the missing one, then the empty
  // one.
  QCOMPARE(boxes_->Requests().size(), std::size_t{2});
  QVERIFY(boxes_->Requests()[0].Text.startsWith(missing + ": cannot read: "));
  QCOMPARE(boxes_->Requests()[1].Text,
           empty + ": holds no automaton (no key in its Alphabet section).");
  for (const TMessageRequest& box : boxes_->Requests()) {
    QCOMPARE(box.Caption, QString("Morvane"));
    QCOMPARE(box.Icon, TMessageIcon::Error);
    QCOMPARE(box.Buttons, TMessageButtons::Ok);
  }
}

// Paths are shown as they are: "[*]" is no modified marker to drop, and
// markup is no markup. A line break or a tab, which would break the title
// bar's one line or vanish, shows as its code.
void TestMainForm::clearQuestionCaptionedWithPath_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("shown");
  QTest::newRow("plain") << "clear.dfa"
                         << "clear.dfa";
  // In a Qt window title "[*]" is the placeholder for the modified mark and disappears unless it
  // is escaped.
  QTest::newRow("modified marker") << "[*]clear[*].dfa"
                                   << "[*]clear[*].dfa";
  QTest::newRow("markup") << "<b>clear.dfa"
                          << "<b>clear.dfa";
  // The line break is U+000A and the tab U+0009. Each is shown as its code between the two
  // box-drawing characters, while the file's real name keeps the raw characters.
  QTest::newRow("line break and tab")
      << "new\nline\tclear.dfa"
      << "new\u251CU+000A\u2524line\u251CU+0009\u2524clear.dfa";
}

void TestMainForm::clearQuestionCaptionedWithPath() {
  QFETCH(QString, name);
  QFETCH(QString, shown);
  const QString path = PathOf(name);
  QVERIFY(morvane::WriteDfaFile(SmallAutomaton(), ToPath(path)));
  Open(path);
  TfrmDfa* form = frmMain_->ActiveDfa();
  // Caption() gives the path itself; the codes for control characters appear only in the title
  // that is shown.
  QCOMPARE(form->Caption(), path);
  // A maximized window's caption joins the frame's, which the system shows.
  Area()->currentSubWindow()->showMaximized();
  // The window handle's title is the text passed to the window system, after Qt has dealt with
  // "[*]", so it is checked instead of windowTitle().
  QCOMPARE(frmMain_->windowHandle()->title(),
           QStringLiteral("Morvane - [%1]").arg(PathOf(shown)));
  form->findChild<QPushButton*>("cmdClear")->click();
  QCOMPARE(boxes_->Requests().size(), std::size_t{1});
  // The question's caption is the raw path, also in the row with the line break and the tab.
  QCOMPARE(boxes_->Requests().front().Caption, path);
}

void TestMainForm::saveShowsNothingWithoutAlphabet() {
  Action("mnuSave")->trigger();  // no automaton window
  Action("mnuNew")->trigger();
  // Adds a state but no alphabet entry, so the window has changes and still nothing that can be
  // saved.
  frmMain_->ActiveDfa()->findChild<QPushButton*>("cmdAddState")->click();
  Action("mnuSave")->trigger();  // states but an empty alphabet
  // Covers both attempts above: neither gets as far as asking for a file name.
  QVERIFY(dialogs_->Requests().empty());
  QVERIFY(boxes_->Requests().empty());
}

void TestMainForm::saveWritesAndCaptionsWithPath() {
  const QString opened = PathOf("opened.dfa");
  const morvane::TDfaDocument doc = SmallAutomaton();
  QVERIFY(morvane::WriteDfaFile(doc, ToPath(opened)));
  // An untitled window stays behind the opened one, to show that the save writes and renames only
  // the window in front.
  Action("mnuNew")->trigger();
  Open(opened);

  const QString saved = PathOf("saved.dfa");
  dialogs_->QueueAnswer(saved);
  Action("mnuSave")->trigger();
  // The first request came from Open(), the second from the save, so back() is the save dialog.
  QCOMPARE(dialogs_->Requests().size(), std::size_t{2});
  const TFileDialogRequest& dialog = dialogs_->Requests().back();
  QCOMPARE(dialog.AcceptMode, QFileDialog::AcceptSave);
  QCOMPARE(dialog.FileMode, QFileDialog::AnyFile);
  QCOMPARE(dialog.Title, QString("Save DFA File..."));
  QCOMPARE(dialog.Filter, QString("DFA Files (*.dfa);;All Files (*.*)"));
  QCOMPARE(dialog.SelectedFilter, QString("DFA Files (*.dfa)"));
  QCOMPARE(dialog.DefaultSuffix, QString("dfa"));
  // Also for a window that came from a file.
  QCOMPARE(dialog.FileName, QString("Untitled.dfa"));
  // With this option unset, the dialog itself asks before an existing file is replaced.
  QVERIFY(!dialog.Options.testFlag(QFileDialog::DontConfirmOverwrite));

  QCOMPARE(Captions(), QStringList({"Untitled DFA 1", saved}));
  const morvane::TDfaReadResult back = morvane::ReadDfaFile(ToPath(saved));
  QVERIFY(back.has_value());
  QCOMPARE(back->Dump(), doc.Dump());

  Action("mnuNew")->trigger();
  // Number 1 went to the first window; neither opening nor saving a file used one up.
  QCOMPARE(Captions().back(), QString("Untitled DFA 2"));
  QVERIFY(boxes_->Requests().empty());
}

void TestMainForm::saveCancelledChangesNothing() {
  const QString path = PathOf("kept.dfa");
  QVERIFY(morvane::WriteDfaFile(SmallAutomaton(), ToPath(path)));
  Open(path);
  Action("mnuSave")->trigger();  // no answer queued: the user cancels
  // Two requests show that the save dialog did come up and was cancelled, not that the command did
  // nothing.
  QCOMPARE(dialogs_->Requests().size(), std::size_t{2});
  QCOMPARE(Captions(), QStringList({path}));
}

// Qt's dialog reads "bad\xff.dfa" as "bad\uFFFD.dfa", a name that is no
// file. Opened, it stands for the one file it can mean, captioned with the
// byte's code; the command line's bytes open the same file. A save never
// guesses: it writes the name as shown, beside the file.
void TestMainForm::namesThatAreNotUtf8() {
  // Built from raw bytes with std::filesystem, because a QString cannot carry the lone byte 0xFF.
  // The escape ends at the dot, which is no hex digit.
  const std::filesystem::path bad = ToPath(dir_->path()) / "bad\xff.dfa";
  QVERIFY(morvane::WriteDfaFile(SmallAutomaton(), bad));
  const auto bytesOf = [](const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  // Taken before the save, to compare with the file's bytes afterwards.
  const std::string before = bytesOf(bad);
  const QString shown = PathOf(QStringLiteral("bad\uFFFD.dfa"));
  const QString caption = PathOf(QStringLiteral("bad\u251CFF\u2524.dfa"));

  // Opens the file once by the name the dialog gives and once by its real bytes. Both windows must
  // end up with the same caption, which shows the byte as FF.
  Open(shown);
  frmMain_->OpenDfaFiles({bad});
  QCOMPARE(Captions(), QStringList({caption, caption}));
  QVERIFY(boxes_->Requests().empty());

  dialogs_->QueueAnswer(shown);
  Action("mnuSave")->trigger();
  QVERIFY(boxes_->Requests().empty());
  // After the save the window stands for the new file, so its caption changes from the byte's code
  // to the name with U+FFFD.
  QCOMPARE(Captions().back(), shown);
  QVERIFY(bytesOf(bad) == before);
  // The save made a second, readable file under the name as shown.
  QVERIFY(morvane::ReadDfaFile(ToPath(shown)).has_value());
  std::filesystem::remove(bad);  // which the temporary folder cannot
}

void TestMainForm::failedSaveShowsErrorBoxAndKeepsCaption_data() {
  // The save command shows its own failure: the event loop's last guard
  // is not needed, though a command that arrives through it must work too.
  QTest::addColumn<bool>("throughEventLoop");
  QTest::newRow("called directly") << false;
  QTest::newRow("through the event loop") << true;
}

void TestMainForm::failedSaveShowsErrorBoxAndKeepsCaption() {
  QFETCH(bool, throughEventLoop);
  Action("mnuNew")->trigger();
  TfrmDfa* form = frmMain_->ActiveDfa();
  // Save does nothing without an alphabet entry, so one is needed to reach the failing write.
  ClickAdd(form, "ASCII Character");

  // The parent folder does not exist, so the write fails whatever rights the user has.
  const QString path = PathOf("no such folder/automaton.dfa");
  dialogs_->QueueAnswer(path);
  if (throughEventLoop) {
    // Only posts the call. It runs when QTRY_COMPARE below processes events, so the error box
    // comes up from inside the event loop.
    QMetaObject::invokeMethod(Action("mnuSave"), &QAction::trigger,
                              Qt::QueuedConnection);
  } else {
    frmMain_->mnuSaveClick();
  }
  QTRY_COMPARE(boxes_->Requests().size(), std::size_t{1});
  const TMessageRequest& box = boxes_->Requests().front();
  QCOMPARE(box.Text, "Unable to write to " + path + ".");
  QCOMPARE(box.Caption, QString("Morvane"));
  QCOMPARE(box.Icon, TMessageIcon::Error);
  QCOMPARE(box.Buttons, TMessageButtons::Ok);
  // The system's reason, which the box leaves out, is in the status bar.
  QCOMPARE(frmMain_->findChild<QStatusBar*>("StatusBar1")->currentMessage(),
           "Unable to write to " + path + ": No such file or directory");
  // A failed save leaves the window untitled, not captioned with a path that was never written.
  QCOMPARE(Captions(), QStringList({"Untitled DFA 1"}));
  QVERIFY(frmMain_->isVisible());
}

void TestMainForm::aboutBox() {
  Action("mnuAbout")->trigger();
  QCOMPARE(boxes_->Requests().size(), std::size_t{1});
  const TMessageRequest& box = boxes_->Requests().front();
  const QStringList lines = box.Text.split('\n');
  QCOMPARE(lines.size(), 3);
  QCOMPARE(lines[0], QString("Morvane"));
  // The full stop and space after the version keep a longer number that merely begins the same
  // from passing.
  QVERIFY(lines[2].startsWith(QString("Version %1. ").arg(kMorvaneVersion)));
  QVERIFY(lines[2].contains("the Morvane developers"));
  QCOMPARE(box.Caption, QString("Morvane"));
  QCOMPARE(box.Icon, TMessageIcon::Information);
  QCOMPARE(box.Buttons, TMessageButtons::Ok);
}

void TestMainForm::exitClosesWithoutQuestion() {
  Action("mnuNew")->trigger();
  Action("mnuNew")->trigger();
  Action("Exit1")->trigger();
  // Exit hides the frame but does not destroy it, so the form can still be asked for below.
  QVERIFY(!frmMain_->isVisible());
  QVERIFY(boxes_->Requests().empty());
  QPointer<TfrmDfa> form = frmMain_->ActiveDfa();
  frmMain_.reset();  // the program's end: the windows go with the frame
  // The form is destroyed together with the frame, without waiting for a deferred deletion.
  QVERIFY(form.isNull());
}

void TestMainForm::menuKeys_data() {
  QTest::addColumn<int>("key");
  QTest::addColumn<bool>("opens");  // the first menu opens, or is highlighted
  QTest::newRow("F10") << int(Qt::Key_F10) << true;
  QTest::newRow("Alt alone") << int(Qt::Key_Alt) << false;
}

void TestMainForm::menuKeys() {
  QFETCH(int, key);
  QFETCH(bool, opens);
  frmMain_->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(frmMain_.get()));
  // With no automaton open, no widget may have the focus, and the keys then go to the frame
  // itself.
  QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget()
                                               : frmMain_.get();
  // Pressing Alt already carries the Alt modifier, while its release no longer does. One keyClick
  // sends the same modifiers for both, so press and release are sent apart.
  const Qt::KeyboardModifiers modifiers =
      key == Qt::Key_Alt ? Qt::AltModifier : Qt::NoModifier;
  QTest::keyPress(focus, Qt::Key(key), modifiers);
  QTest::keyRelease(focus, Qt::Key(key), Qt::NoModifier);
  auto* file = frmMain_->findChild<QMenu*>("File1");
  QMenuBar* menus = frmMain_->menuBar();
  // Both keys make "File" the active item; only F10 also drops the menu down.
  QCOMPARE(menus->activeAction(), file->menuAction());
  QCOMPARE(file->isVisible(), opens);
  // The user sees where the keys went: "File" in the highlight colour.
  const QImage shown = menus->grab().toImage();
  const QRect item = menus->actionGeometry(file->menuAction());
  // Two pixels in from the item's left edge and halfway down, a spot meant to show the background
  // and not the text.
  QCOMPARE(shown.pixelColor(item.left() + 2, item.center().y()),
           menus->palette().color(QPalette::Highlight));
  // Closes the menu that F10 left open before cleanup() destroys the window; for Alt it is already
  // closed.
  file->close();
}

void TestMainForm::closeKeysCloseActiveWindow_data() {
  QTest::addColumn<int>("key");
  QTest::newRow("Ctrl+F4") << int(Qt::Key_F4);
  QTest::newRow("Ctrl+W") << int(Qt::Key_W);
}

void TestMainForm::closeKeysCloseActiveWindow() {
  QFETCH(int, key);
  Action("mnuNew")->trigger();
  Action("mnuNew")->trigger();
  // The key is sent to the focus widget, which exists only once the window is active.
  QVERIFY(QTest::qWaitForWindowActive(frmMain_.get()));
  QCOMPARE(Captions(), QStringList({"Untitled DFA 1", "Untitled DFA 2"}));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key(key),
                  Qt::ControlModifier);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  // Only the second window, the one in front, was closed.
  QCOMPARE(Captions(), QStringList({"Untitled DFA 1"}));
}

// With two automata, Ctrl+Tab would switch windows; on the page control's
// tabs it turns the pages of the window in front.
void TestMainForm::ctrlTabOnTabsTurnsPages() {
  Action("mnuNew")->trigger();
  Action("mnuNew")->trigger();
  QVERIFY(QTest::qWaitForWindowActive(frmMain_.get()));
  TfrmDfa* form = frmMain_->ActiveDfa();
  auto* pages = form->findChild<QTabWidget*>("PageControl1");
  QWidget* tabs = pages->tabBar();
  // The focus must be on the tab bar itself, because elsewhere in the window the same key switches
  // between the automata.
  tabs->setFocus();
  QTest::keyClick(tabs, Qt::Key_Tab, Qt::ControlModifier);
  QCOMPARE(pages->currentIndex(), 1);
  QTest::keyClick(tabs, Qt::Key_Tab, Qt::ControlModifier);
  QTest::keyClick(tabs, Qt::Key_Tab, Qt::ControlModifier);
  // There are three pages, so three steps forward go 0, 1, 2 and wrap round to 0.
  QCOMPARE(pages->currentIndex(), 0);
  // Qt reports Shift+Tab as Key_Backtab, not as Key_Tab with Shift. One step back from page 0
  // wraps to page 2.
  QTest::keyClick(tabs, Qt::Key_Backtab,
                  Qt::ControlModifier | Qt::ShiftModifier);
  QCOMPARE(pages->currentIndex(), 2);
  // The pages turned, but the window in front stayed the same.
  QCOMPARE(frmMain_->ActiveDfa(), form);
}

int main(int argc, char** argv) {
  // The application object must exist before the first widget and outlast the last, so it is
  // declared before the test. The result of qExec, 0 when no test failed, becomes the exit code.
  TApplication application(argc, argv);
  TestMainForm test;
  return QTest::qExec(&test, argc, argv);
}

#include "MainFormTest.moc"
