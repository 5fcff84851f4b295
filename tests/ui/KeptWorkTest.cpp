// Work that closing asks nothing about, kept: windows closed with changes
// come back through File > Reopen Closed Automaton, the open windows' work
// is written a few seconds after an edit so that a killed program loses
// nothing, the next start offers what is kept without opening it, and the
// status bar marks a window with changes.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "storage/DfaFile.h"
#include "storage/KeptAutomata.h"
#include "storage/RecoveryFolder.h"
#include "tests/ui/WindowTestSupport.h"
#include "ui/Application.h"
#include "ui/DfaForm.h"
#include "ui/KeptWork.h"
#include "ui/MainForm.h"
#include "ui/WindowKeeper.h"
#include "ui/history/DfaHistory.h"
#include "ui/text/PathText.h"
#include "ui/widgets/FileDialog.h"
#include "ui/widgets/MessageBox.h"

namespace {

constexpr char kChildMode[] = "--edit-then-wait";

// Gives `form` an alphabet entry and a state: an edit of each kind the
// history records.
void Edit(TfrmDfa* form, const char* entry = "Digit") {
  ClickAdd(form, entry);
  FindChild<QPushButton>(form, "cmdAddState")->click();
}

morvane::TDfaDocument SmallAutomaton() {
  morvane::TAlphabetTemplate tree;
  morvane::TDfaDocument doc;
  (void)doc.AddComponent(*tree.Find("Letter"));
  doc.AddState();
  (void)doc.SetTransition(1, 1, "State 1");
  (void)doc.SetTransition(1, 2, "Accept");
  return doc;
}

// The child of the crash test: edits a new automaton, waits until its work
// is written, prints the document's bytes in hex and waits to be killed.
int EditThenWait(int argc, char** argv) {
  TApplication application(argc, argv);
  TfrmMain frmMain;
  frmMain.show();
  frmMain.mnuNewClick();
  Edit(frmMain.ActiveDfa(), "Uppercase");
  const auto folder = morvane::RecoveryFolder();
  if (!folder) return 2;
  while (morvane::ListKeptAutomata(folder.Path).empty()) QTest::qWait(50);
  const std::string bytes = morvane::FormatDfa(frmMain.ActiveDfa()->Document());
  std::printf("%s\n", QByteArray::fromStdString(bytes).toHex().constData());
  std::fflush(stdout);
  return application.exec();
}

}  // namespace

class TestKeptWork : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void windowClosedWithChangesComesBack();
  void keptLineWaitsForTheMessageToGo();
  void windowWithoutChangesIsNotKept_data();
  void windowWithoutChangesIsNotKept();
  void reopenListsNewestFirstWithCaptions();
  void originIsKeptAsAFullPath();
  void menuHoldsTheTenNewest();
  void openWindowsWorkWrittenAfterAnEditAndGoneOnSave();
  void exitKeepsChangedWindowsAndNextStartOffersThem();
  void startOffersWhatNoRunningWindowHolds();
  void beforeSaveCopyReopensTheEarlierBytes();
  void keptFileThatCannotBeReadSaysWhy();
  void modifiedMarkFollowsTheWindowInFront();
  void folderOpenToOthersIsNotUsedAndSaysSo();
  void killedProgramLosesNothing();

 private:
  [[nodiscard]] QMdiArea* Area() const {
    return frmMain_->findChild<QMdiArea*>("mdiArea_");
  }
  [[nodiscard]] QMenu* Reopen() const {
    return FindChild<QMenu>(frmMain_.get(), "mnuReopen");
  }
  [[nodiscard]] QLabel* Label(const char* name) const {
    return FindChild<QLabel>(frmMain_.get(), name);
  }
  [[nodiscard]] std::filesystem::path Folder() const {
    return ToPath(stateHome_->RecoveryPath());
  }
  [[nodiscard]] std::vector<morvane::TKeptAutomaton> Kept() const {
    return morvane::ListKeptAutomata(Folder());
  }
  [[nodiscard]] std::string KeptBytes(const std::string& name) const {
    QFile file(
        QString::fromStdString(morvane::KeptDfaPath(Folder(), name).string()));
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : "";
  }
  // The texts of the Reopen submenu's items, as it shows them.
  [[nodiscard]] QStringList ReopenTexts() const;
  // Closes the automaton window in front, as its close button does.
  void CloseActive() const;
  // A main window as the program starts it, in place of the one there is.
  void Restart();
  [[nodiscard]] QString PathOf(const QString& name) const {
    return QDir::toNativeSeparators(dir_->filePath(name));
  }

  std::unique_ptr<QTemporaryDir> dir_;
  std::unique_ptr<TTemporaryStateHome> stateHome_;
  std::unique_ptr<TMessageBoxRecorder> boxes_;
  std::unique_ptr<TFileDialogRecorder> dialogs_;
  std::unique_ptr<TfrmMain> frmMain_;
};

void TestKeptWork::init() {
  dir_ = std::make_unique<QTemporaryDir>();
  QVERIFY(dir_->isValid());
  stateHome_ = std::make_unique<TTemporaryStateHome>();
  boxes_ = std::make_unique<TMessageBoxRecorder>();
  dialogs_ = std::make_unique<TFileDialogRecorder>();
  Restart();
}

void TestKeptWork::cleanup() {
  frmMain_.reset();
  dialogs_.reset();
  boxes_.reset();
  stateHome_.reset();
  dir_.reset();
}

void TestKeptWork::Restart() {
  frmMain_.reset();
  frmMain_ = std::make_unique<TfrmMain>();
  frmMain_->show();
  QVERIFY(QTest::qWaitForWindowExposed(frmMain_.get()));
}

QStringList TestKeptWork::ReopenTexts() const {
  QStringList texts;
  for (const QAction* action : Reopen()->actions()) texts << action->text();
  return texts;
}

void TestKeptWork::CloseActive() const {
  Area()->currentSubWindow()->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A window closed while the bar shows a message: the bar's line of kept
// automata comes after the message, never drawn over it.
void TestKeptWork::keptLineWaitsForTheMessageToGo() {
  frmMain_->mnuNewClick();
  Edit(frmMain_->ActiveDfa());
  auto* bar = FindChild<QStatusBar>(frmMain_.get(), "StatusBar1");
  bar->showMessage(QStringLiteral("Exported to somewhere.jff"));
  CloseActive();
  QCOMPARE(bar->currentMessage(), QStringLiteral("Exported to somewhere.jff"));
  QVERIFY(Label("lblKept_")->isHidden());
  bar->clearMessage();
  QVERIFY(Label("lblKept_")->isVisible());
  QCOMPARE(Label("lblKept_")->text(),
           QString("1 automaton kept: File > Reopen Closed Automaton "
                   "(Ctrl+Shift+T)"));
}

void TestKeptWork::windowClosedWithChangesComesBack() {
  QVERIFY(!Reopen()->menuAction()->isEnabled());
  QVERIFY(Label("lblKept_")->isHidden());
  frmMain_->mnuNewClick();
  TfrmDfa* form = frmMain_->ActiveDfa();
  Edit(form);
  const morvane::TDfaDocument edited = form->Document();
  CloseActive();
  QVERIFY(Area()->subWindowList().isEmpty());
  QVERIFY(boxes_->Requests().empty());  // closing still asks nothing

  const std::vector<morvane::TKeptAutomaton> kept = Kept();
  QCOMPARE(kept.size(), std::size_t{1});
  QCOMPARE(kept[0].Reason, morvane::TKeepReason::Closed);
  QCOMPARE(kept[0].Caption, std::string("Untitled DFA 1"));
  QCOMPARE(kept[0].Origin, std::string());
  const QString keptBytes = QString::fromStdString(morvane::FormatDfa(edited));
  QCOMPARE(Label("lblKept_")->text(),
           QString("1 automaton kept: File > Reopen Closed Automaton "
                   "(Ctrl+Shift+T)"));
  QVERIFY(Label("lblKept_")->isVisible());
  QVERIFY(Reopen()->menuAction()->isEnabled());
  QCOMPARE(ReopenTexts(), QStringList({"&1 Untitled DFA 1"}));
  QCOMPARE(Reopen()->actions().front()->shortcut(),
           QKeySequence("Ctrl+Shift+T"));

  // The key reopens the newest, without the menu.
  QTest::keyClick(frmMain_.get(), Qt::Key_T,
                  Qt::ControlModifier | Qt::ShiftModifier);
  QCOMPARE(Area()->subWindowList().size(), 1);
  TfrmDfa* back = frmMain_->ActiveDfa();
  QCOMPARE(back->Caption(), QString("Untitled DFA 1"));
  QCOMPARE(back->Document().Dump(), edited.Dump());
  QCOMPARE(QString::fromStdString(morvane::FormatDfa(back->Document())),
           keptBytes);
  QVERIFY(back->IsModified());
  QVERIFY(Label("lblModified_")->isVisible());
  QVERIFY(frmMain_->statusBar()->currentMessage().startsWith(
      "Reopened Untitled DFA 1, kept "));
  // The window holds the work now: its own entry, which is not offered.
  QCOMPARE(Kept().size(), std::size_t{1});
  QCOMPARE(Kept()[0].Reason, morvane::TKeepReason::Unsaved);
  QVERIFY(!Reopen()->menuAction()->isEnabled());
  QVERIFY(Label("lblKept_")->isHidden());

  // Saved, it is kept no more.
  const QString path = PathOf("saved.dfa");
  dialogs_->QueueAnswer(path);
  frmMain_->mnuSaveClick();
  QVERIFY(Kept().empty());
  QVERIFY(!back->IsModified());
  QVERIFY(Label("lblModified_")->isHidden());
  CloseActive();
  QVERIFY(Kept().empty());
  QVERIFY(boxes_->Requests().empty());
}

void TestKeptWork::windowWithoutChangesIsNotKept_data() {
  QTest::addColumn<QString>("how");
  QTest::newRow("new, untouched") << "new";
  QTest::newRow("edited, then undone") << "undone";
  QTest::newRow("opened, untouched") << "opened";
  QTest::newRow("edited, then saved") << "saved";
  QTest::newRow("states but no alphabet") << "no alphabet";
}

void TestKeptWork::windowWithoutChangesIsNotKept() {
  QFETCH(QString, how);
  const QString path = PathOf("small.dfa");
  QVERIFY(morvane::WriteDfaFile(SmallAutomaton(), ToPath(path)));
  if (how == "opened") {
    frmMain_->OpenDfaFiles({ToPath(path)});
  } else {
    frmMain_->mnuNewClick();
  }
  TfrmDfa* form = frmMain_->ActiveDfa();
  if (how == "undone" || how == "saved") {
    Edit(form);
    TWindowKeeper::Of(form)->KeepNow();
    QCOMPARE(Kept().size(), std::size_t{1});
  }
  if (how == "undone") {
    form->History()->undo();
    form->History()->undo();
  }
  if (how == "saved") {
    dialogs_->QueueAnswer(PathOf("saved.dfa"));
    frmMain_->mnuSaveClick();
  }
  if (how == "no alphabet") {
    FindChild<QPushButton>(form, "cmdAddState")->click();
    QVERIFY(form->IsModified());
  }
  QCOMPARE(Label("lblModified_")->isVisible(), how == "no alphabet");
  CloseActive();
  QVERIFY(Kept().empty());
  QVERIFY(QDir(stateHome_->RecoveryPath())
              .entryList(QDir::Files | QDir::Hidden)
              .isEmpty());
  QVERIFY(!Reopen()->menuAction()->isEnabled());
}

void TestKeptWork::reopenListsNewestFirstWithCaptions() {
  const QString path = PathOf("a&b [*].dfa");
  QVERIFY(morvane::WriteDfaFile(SmallAutomaton(), ToPath(path)));
  frmMain_->OpenDfaFiles({ToPath(path)});
  Edit(frmMain_->ActiveDfa());
  CloseActive();
  for (int i = 0; i < 2; ++i) {
    frmMain_->mnuNewClick();
    Edit(frmMain_->ActiveDfa());
    CloseActive();
  }
  // Kept within one second: the later name comes first.
  QCOMPARE(ReopenTexts(),
           QStringList({"&1 Untitled DFA 2", "&2 Untitled DFA 1",
                        "&3 " + QString(path).replace("&", "&&")}));
  QCOMPARE(Label("lblKept_")->text(),
           QString("3 automata kept: File > Reopen Closed Automaton "
                   "(Ctrl+Shift+T)"));
  // An entry tells where it came from when the pointer rests on it.
  QVERIFY(Reopen()->actions()[2]->statusTip().endsWith(" from " + path));
  QVERIFY(Reopen()->actions()[0]->statusTip().startsWith("kept "));
  QVERIFY(!Reopen()->actions()[0]->statusTip().contains(" from "));

  Reopen()->actions()[2]->trigger();
  TfrmDfa* form = frmMain_->ActiveDfa();
  QCOMPARE(form->Caption(), path);
  QCOMPARE(TWindowKeeper::Of(form)->Origin(), ToPath(path));
  QVERIFY(frmMain_->statusBar()->currentMessage().endsWith(" from " + path));
  QCOMPARE(ReopenTexts(),
           QStringList({"&1 Untitled DFA 2", "&2 Untitled DFA 1"}));
  // The key takes the newest, then the next.
  QTest::keyClick(frmMain_.get(), Qt::Key_T,
                  Qt::ControlModifier | Qt::ShiftModifier);
  QTest::keyClick(frmMain_.get(), Qt::Key_T,
                  Qt::ControlModifier | Qt::ShiftModifier);
  QStringList captions;
  for (QMdiSubWindow* window : Area()->subWindowList()) {
    captions << qobject_cast<TfrmDfa*>(window->widget())->Caption();
  }
  QCOMPARE(captions, QStringList({path, "Untitled DFA 2", "Untitled DFA 1"}));
  QVERIFY(ReopenTexts().isEmpty());
  // A reopened window closed again is kept again.
  CloseActive();
  QCOMPARE(ReopenTexts(), QStringList({"&1 Untitled DFA 1"}));
  // New windows go on counting.
  frmMain_->mnuNewClick();
  QCOMPARE(frmMain_->ActiveDfa()->Caption(), QString("Untitled DFA 3"));
}

// A file named from another folder (on the command line) is kept with its
// full path, which a later start elsewhere can still use.
void TestKeptWork::originIsKeptAsAFullPath() {
  const QString path = PathOf("relative.dfa");
  QVERIFY(morvane::WriteDfaFile(SmallAutomaton(), ToPath(path)));
  frmMain_->OpenDfaFiles({ToPath(QDir::current().relativeFilePath(path))});
  Edit(frmMain_->ActiveDfa());
  CloseActive();
  QCOMPARE(Kept().size(), std::size_t{1});
  QCOMPARE(QString::fromStdString(Kept()[0].Origin), QDir::cleanPath(path));
}

void TestKeptWork::menuHoldsTheTenNewest() {
  const std::int64_t now = morvane::SecondsNow();
  for (int i = 1; i <= 12; ++i) {
    const std::string caption = "Untitled DFA " + std::to_string(i);
    QCOMPARE(morvane::KeepAutomaton(
                 Folder(),
                 {"entry" + std::to_string(i), morvane::TKeepReason::Closed,
                  caption, "", now - 100 + i},
                 morvane::FormatDfa(SmallAutomaton())),
             std::string());
  }
  Restart();
  const QStringList texts = ReopenTexts();
  QCOMPARE(texts.size(), TKeptWork::kMenuEntries);
  QCOMPARE(texts.front(), QString("&1 Untitled DFA 12"));
  QCOMPARE(texts[8], QString("&9 Untitled DFA 4"));
  QCOMPARE(texts.back(), QString("1&0 Untitled DFA 3"));
  QCOMPARE(Label("lblKept_")->text(),
           QString("12 automata kept: File > Reopen Closed Automaton "
                   "(Ctrl+Shift+T)"));
  // The older ones come up as newer ones are reopened.
  Reopen()->actions().front()->trigger();
  QCOMPARE(ReopenTexts().back(), QString("1&0 Untitled DFA 2"));
}

void TestKeptWork::openWindowsWorkWrittenAfterAnEditAndGoneOnSave() {
  frmMain_->mnuNewClick();
  TfrmDfa* form = frmMain_->ActiveDfa();
  Edit(form);
  QVERIFY(Kept().empty());  // not at once: a few seconds after the edit
  QTRY_COMPARE_WITH_TIMEOUT(Kept().size(), std::size_t{1},
                            TWindowKeeper::kDelayMilliseconds * 3);
  const morvane::TKeptAutomaton entry = Kept()[0];
  QCOMPARE(entry.Reason, morvane::TKeepReason::Unsaved);
  QCOMPARE(entry.Caption, std::string("Untitled DFA 1"));
  QCOMPARE(KeptBytes(entry.Name), morvane::FormatDfa(form->Document()));
  // An open window's work is its own, not offered.
  QVERIFY(!Reopen()->menuAction()->isEnabled());

  // The next edit rewrites the same entry.
  ClickAdd(form, "Lowercase");
  TWindowKeeper::Of(form)->KeepNow();
  QCOMPARE(Kept().size(), std::size_t{1});
  QCOMPARE(Kept()[0].Name, entry.Name);
  QCOMPARE(KeptBytes(entry.Name), morvane::FormatDfa(form->Document()));

  dialogs_->QueueAnswer(PathOf("saved.dfa"));
  frmMain_->mnuSaveClick();
  QVERIFY(Kept().empty());
  QCOMPARE(TWindowKeeper::Of(form)->Origin(), ToPath(PathOf("saved.dfa")));
}

void TestKeptWork::exitKeepsChangedWindowsAndNextStartOffersThem() {
  frmMain_->mnuNewClick();
  Edit(frmMain_->ActiveDfa());
  frmMain_->mnuNewClick();  // no changes
  FindChild<QAction>(frmMain_.get(), "Exit1")->trigger();
  QVERIFY(boxes_->Requests().empty());
  Restart();
  // Offered, and nothing opened by itself.
  QVERIFY(Area()->subWindowList().isEmpty());
  QVERIFY(boxes_->Requests().empty());
  QCOMPARE(Label("lblKept_")->text(),
           QString("1 automaton kept: File > Reopen Closed Automaton "
                   "(Ctrl+Shift+T)"));
  QVERIFY(Label("lblKept_")->isVisible());
  QCOMPARE(ReopenTexts(), QStringList({"&1 Untitled DFA 1"}));
  // The count starts again at start.
  frmMain_->mnuNewClick();
  QCOMPARE(frmMain_->ActiveDfa()->Caption(), QString("Untitled DFA 1"));
}

// Entries as another run left them: work of windows of a program that is
// gone and of one that runs, a copy left by a killed save, and what is
// older than 30 days.
void TestKeptWork::startOffersWhatNoRunningWindowHolds() {
  frmMain_.reset();
  const std::string bytes = morvane::FormatDfa(SmallAutomaton());
  QProcess gone;
  gone.start("true", {});
  QVERIFY(gone.waitForFinished());
  const std::string gonePid = std::to_string(gone.processId());
  const std::int64_t now = morvane::SecondsNow();
  const std::string ms = std::to_string(now * 1000);
  const std::string ownPid = std::to_string(QCoreApplication::applicationPid());
  using R = morvane::TKeepReason;
  const std::vector<morvane::TKeptAutomaton> entries = {
      {ms + "-" + gonePid + "-1", R::Unsaved, "Untitled DFA 4", "", now - 10},
      {ms + "-" + ownPid + "-1", R::Unsaved, "Untitled DFA 9", "", now - 5},
      {"copy-of-a", R::BeforeSave, "/tmp/a.dfa", "/tmp/a.dfa", now - 20},
      {ms + "-" + gonePid + "-2", R::Closed, "Untitled DFA 2", "", now - 30},
      {ms + "-" + gonePid + "-3", R::Closed, "Untitled DFA 1", "",
       now - 31 * 24 * 3600},
  };
  std::filesystem::create_directories(Folder());
  for (const morvane::TKeptAutomaton& entry : entries) {
    QCOMPARE(morvane::KeepAutomaton(Folder(), entry, bytes), std::string());
  }
  Restart();
  QCOMPARE(ReopenTexts(),
           QStringList({"&1 Untitled DFA 4 (not saved when Morvane stopped)",
                        "&2 /tmp/a.dfa (as it was before an unfinished save)",
                        "&3 Untitled DFA 2"}));
  QCOMPARE(Label("lblKept_")->text(),
           QString("3 automata kept: File > Reopen Closed Automaton "
                   "(Ctrl+Shift+T)"));
  // The old one went at start; the running window's stays for it.
  QCOMPARE(Kept().size(), std::size_t{4});
  QVERIFY(Area()->subWindowList().isEmpty());
  QVERIFY(boxes_->Requests().empty());
}

void TestKeptWork::beforeSaveCopyReopensTheEarlierBytes() {
  const QString path = PathOf("written in place.dfa");
  const std::string earlier = morvane::FormatDfa(SmallAutomaton());
  QVERIFY(morvane::WriteDfaFile(SmallAutomaton(), ToPath(path)));
  {
    QFile cut(path);  // what a killed save in place leaves
    QVERIFY(cut.open(QIODevice::ReadWrite));
    cut.write("[Alphabet]\r\n0=Digit\r\n");
  }
  const std::string origin = ToPath(path).string();
  QCOMPARE(morvane::KeepAutomaton(
               Folder(),
               {"copy", morvane::TKeepReason::BeforeSave,
                path.toUtf8().toStdString(), origin, morvane::SecondsNow()},
               earlier),
           std::string());
  Restart();
  QCOMPARE(ReopenTexts().size(), 1);
  // Opening the file says its earlier content is kept.
  frmMain_->OpenDfaFiles({ToPath(path)});
  QCOMPARE(frmMain_->statusBar()->currentMessage(),
           QString("The content this file had before an unfinished save is "
                   "kept: File > Reopen Closed Automaton"));
  CloseActive();
  Reopen()->actions().front()->trigger();
  TfrmDfa* form = frmMain_->ActiveDfa();
  QCOMPARE(form->Caption(), path);
  QCOMPARE(morvane::FormatDfa(form->Document()), earlier);
  QVERIFY(form->IsModified());
  QCOMPARE(TWindowKeeper::Of(form)->Origin(), ToPath(path));

  // Saved back over the file, nothing is kept any more.
  dialogs_->QueueAnswer(path);
  frmMain_->mnuSaveClick();
  QFile file(path);
  QVERIFY(file.open(QIODevice::ReadOnly));
  QCOMPARE(file.readAll().toStdString(), earlier);
  QVERIFY(Kept().empty());
}

void TestKeptWork::keptFileThatCannotBeReadSaysWhy() {
  QCOMPARE(morvane::KeepAutomaton(Folder(),
                                  {"broken", morvane::TKeepReason::Closed,
                                   "Untitled DFA 3", "", morvane::SecondsNow()},
                                  "[State 1]\r\n"),
           std::string());
  Restart();
  QTest::keyClick(frmMain_.get(), Qt::Key_T,
                  Qt::ControlModifier | Qt::ShiftModifier);
  QVERIFY(Area()->subWindowList().isEmpty());
  QCOMPARE(boxes_->Requests().size(), std::size_t{1});
  const TMessageRequest& box = boxes_->Requests().front();
  QCOMPARE(box.Text,
           QString::fromStdString(
               morvane::KeptDfaPath(Folder(), "broken").string()) +
               ": holds no automaton (no key in its Alphabet section).");
  QCOMPARE(box.Caption, QString("Morvane"));
  QCOMPARE(box.Icon, TMessageIcon::Error);
  // Kept still: nothing is thrown away unread.
  QCOMPARE(Kept().size(), std::size_t{1});
}

void TestKeptWork::modifiedMarkFollowsTheWindowInFront() {
  frmMain_->mnuNewClick();
  TfrmDfa* changed = frmMain_->ActiveDfa();
  Edit(changed);
  QVERIFY(Label("lblModified_")->isVisible());
  QCOMPARE(Label("lblModified_")->text(), QString("Modified"));
  frmMain_->mnuNewClick();
  QVERIFY(Label("lblModified_")->isHidden());
  Area()->setActiveSubWindow(Area()->subWindowList().front());
  QVERIFY(Label("lblModified_")->isVisible());
  // Undone back to where it started, it has no changes.
  changed->History()->setIndex(0);
  QVERIFY(Label("lblModified_")->isHidden());
  changed->History()->redo();
  QVERIFY(Label("lblModified_")->isVisible());
  // Its diagram in front stands for it.
  FindChild<QAction>(frmMain_.get(), "mnuDiagram")->trigger();
  QVERIFY(Label("lblModified_")->isVisible());
  // The window's caption is the one specified, with no mark.
  QCOMPARE(Area()->subWindowList().front()->windowTitle(),
           QString("Untitled DFA 1"));
}

void TestKeptWork::folderOpenToOthersIsNotUsedAndSaysSo() {
  frmMain_.reset();
  QVERIFY(QDir().mkpath(stateHome_->RecoveryPath()));
  QVERIFY(QFile::setPermissions(
      stateHome_->RecoveryPath(),
      QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
          QFileDevice::ReadOther | QFileDevice::ExeOther));
  Restart();
  const QString reason =
      "the folder " + stateHome_->RecoveryPath() + " is open to other users";
  QCOMPARE(Label("lblKept_")->text(), "Unsaved work cannot be kept: " + reason);
  QVERIFY(Label("lblKept_")->isVisible());
  frmMain_->mnuNewClick();
  Edit(frmMain_->ActiveDfa());
  CloseActive();
  QCOMPARE(frmMain_->statusBar()->currentMessage(),
           "The changes of Untitled DFA 1 cannot be kept: " + reason);
  QVERIFY(QDir(stateHome_->RecoveryPath()).isEmpty());
  QVERIFY(boxes_->Requests().empty());
}

// A child edits, its work is written, and it is killed; the next start
// brings the work back byte for byte.
void TestKeptWork::killedProgramLosesNothing() {
  frmMain_.reset();
  QProcess child;
  child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  child.start(QCoreApplication::applicationFilePath(), {kChildMode});
  QVERIFY(child.waitForStarted());
  QVERIFY2(child.waitForReadyRead(30000), "the child wrote no work");
  const QByteArray bytes = QByteArray::fromHex(child.readLine().trimmed());
  QVERIFY(!bytes.isEmpty());
  child.kill();
  QVERIFY(child.waitForFinished());
  QCOMPARE(child.exitStatus(), QProcess::CrashExit);

  Restart();
  QVERIFY(Area()->subWindowList().isEmpty());
  QCOMPARE(ReopenTexts(),
           QStringList({"&1 Untitled DFA 1 (not saved when Morvane stopped)"}));
  QVERIFY(Label("lblKept_")->isVisible());
  QTest::keyClick(frmMain_.get(), Qt::Key_T,
                  Qt::ControlModifier | Qt::ShiftModifier);
  TfrmDfa* form = frmMain_->ActiveDfa();
  QVERIFY(form != nullptr);
  QCOMPARE(form->Caption(), QString("Untitled DFA 1"));
  QCOMPARE(QByteArray::fromStdString(morvane::FormatDfa(form->Document())),
           bytes);
  QVERIFY(boxes_->Requests().empty());
}

int main(int argc, char** argv) {
  if (argc == 2 && qstrcmp(argv[1], kChildMode) == 0) {
    return EditThenWait(argc, argv);
  }
  TApplication application(argc, argv);
  TestKeptWork test;
  return QTest::qExec(&test, argc, argv);
}

#include "KeptWorkTest.moc"
