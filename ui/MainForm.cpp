#include "MainForm.h"

#include <algorithm>

#include <QDir>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QStatusBar>

#include "Application.h"
#include "DfaForm.h"
#include "DfaFile.h"
#include "FileDialog.h"
#include "Fonts.h"
#include "KeyboardHabits.h"
#include "MessageBox.h"
#include "PathText.h"

namespace {

// Room for two automaton windows side by side, with the menu and the status
// bar.
constexpr QSize kDefaultSize(900, 460);
constexpr QSize kDfaWindowSize(436, 380);

const QString kDfaFilter =
    QStringLiteral("DFA Files (*.dfa);;All Files (*.*)");
const QString kDfaFilterFirst = QStringLiteral("DFA Files (*.dfa)");

QAction* AddAction(QMenu* menu, const char* name, const QString& caption,
                   const QIcon& icon, const QKeySequence& shortcut) {
  QAction* action = menu->addAction(icon, caption);
  action->setObjectName(QString::fromLatin1(name));
  action->setShortcut(shortcut);
  return action;
}

QAction* AddSeparator(QMenu* menu, const char* name) {
  QAction* separator = menu->addSeparator();
  separator->setObjectName(QString::fromLatin1(name));
  return separator;
}

TFileDialogRequest DfaFileRequest(QFileDialog::AcceptMode mode,
                                  const QString& title) {
  TFileDialogRequest request;
  request.AcceptMode = mode;
  request.FileMode = mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                     : QFileDialog::AnyFile;
  request.Title = title;
  request.Filter = kDfaFilter;
  request.SelectedFilter = kDfaFilterFirst;
  request.DefaultSuffix = QStringLiteral("dfa");
  return request;
}

// A chosen path as the caption shows it: absolute, in the system's own
// separators.
QString CaptionOf(const QString& path) {
  return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}

}  // namespace

TfrmMain::TfrmMain(QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("frmMain"));
  setWindowTitle(QString::fromLatin1(kApplicationTitle));
  setWindowIcon(ImageList1.Icon(kIconAlphabetEntry));
  setFont(NamedFont(QStringLiteral("MS Sans Serif"), 11, QFont::SansSerif));

  mdiArea_ = new QMdiArea(this);
  mdiArea_->setObjectName(QStringLiteral("mdiArea_"));
  setCentralWidget(mdiArea_);

  StatusBar1 = new QStatusBar(this);
  StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
  setStatusBar(StatusBar1);

  menuBar()->setObjectName(QStringLiteral("MainMenu1"));
  File1 = menuBar()->addMenu(QStringLiteral("File"));
  File1->setObjectName(QStringLiteral("File1"));
  mnuNew = AddAction(File1, "mnuNew", QStringLiteral("New DFA"),
                     ImageList1.Icon(kIconNew), QKeySequence(Qt::CTRL | Qt::Key_N));
  N1 = AddSeparator(File1, "N1");
  mnuOpen = AddAction(File1, "mnuOpen", QStringLiteral("Open DFA..."),
                      ImageList1.Icon(kIconOpen),
                      QKeySequence(Qt::CTRL | Qt::Key_O));
  mnuSave = AddAction(File1, "mnuSave", QStringLiteral("Save DFA..."),
                      ImageList1.Icon(kIconSave),
                      QKeySequence(Qt::CTRL | Qt::Key_S));
  N2 = AddSeparator(File1, "N2");
  Exit1 = AddAction(File1, "Exit1", QStringLiteral("Exit"), QIcon(),
                    QKeySequence());
  Help1 = menuBar()->addMenu(QStringLiteral("Help"));
  Help1->setObjectName(QStringLiteral("Help1"));
  mnuAbout = AddAction(Help1, "mnuAbout", QStringLiteral("About..."),
                       ImageList1.Icon(kIconAbout), QKeySequence(Qt::Key_F1));

  connect(mnuNew, &QAction::triggered, this, &TfrmMain::mnuNewClick);
  connect(mnuOpen, &QAction::triggered, this, &TfrmMain::mnuOpenClick);
  connect(mnuSave, &QAction::triggered, this, &TfrmMain::mnuSaveClick);
  connect(mnuAbout, &QAction::triggered, this, &TfrmMain::mnuAboutClick);
  connect(Exit1, &QAction::triggered, this, &TfrmMain::Exit1Click);
  AddFrameKeys(this, mdiArea_);

  resize(kDefaultSize);
}

TfrmDfa* TfrmMain::ActiveDfa() const {
  // The current sub-window stays current while a dialog of this program
  // has the focus, unlike activeSubWindow().
  QMdiSubWindow* window = mdiArea_->currentSubWindow();
  return window == nullptr ? nullptr : qobject_cast<TfrmDfa*>(window->widget());
}

TfrmDfa* TfrmMain::CreateDfaWindow(const QString& caption) {
  auto* form = new TfrmDfa(ImageList1);
  form->SetCaption(caption);
  QMdiSubWindow* window = mdiArea_->addSubWindow(form);
  window->resize(kDfaWindowSize);
  window->show();
  // The area puts a new window beside the others even where the frame
  // cannot show it; such a window is cascaded over the others instead.
  const QRect area = mdiArea_->viewport()->rect();
  if (!area.contains(window->geometry())) {
    constexpr int kCascadeStep = 24;
    const int step = kCascadeStep *
                     static_cast<int>(mdiArea_->subWindowList().size() - 1);
    window->move(step % std::max(1, area.width() - window->width()),
                 step % std::max(1, area.height() - window->height()));
  }
  return form;
}

void TfrmMain::mnuNewClick() {
  ++UntitledCount;
  CreateDfaWindow(QStringLiteral("Untitled DFA %1").arg(UntitledCount));
}

void TfrmMain::mnuOpenClick() {
  const QString path = ShowFileDialog(
      this, DfaFileRequest(QFileDialog::AcceptOpen,
                           QStringLiteral("Open DFA File...")));
  if (path.isEmpty()) return;
  std::optional<morvane::TDfaDocument> doc = morvane::ReadDfaFile(ToPath(path));
  if (!doc) return;
  TfrmDfa* form = CreateDfaWindow(CaptionOf(path));
  form->TakeDocument(std::move(*doc));
  form->ShowTestPage();
}

void TfrmMain::mnuSaveClick() {
  TfrmDfa* form = ActiveDfa();
  if (form == nullptr || form->Document().Alphabet().empty()) return;
  TFileDialogRequest request = DfaFileRequest(
      QFileDialog::AcceptSave, QStringLiteral("Save DFA File..."));
  request.FileName = QStringLiteral("Untitled.dfa");
  const QString path = ShowFileDialog(this, request);
  if (path.isEmpty()) return;
  // A failed write throws; the error box shows it and the caption stays.
  morvane::WriteDfaFile(form->Document(), ToPath(path));
  form->SetCaption(CaptionOf(path));
}

void TfrmMain::mnuAboutClick() {
  ShowMessage(this,
              QStringLiteral("Morvane\n"
                             "A workbench for deterministic finite automata "
                             "over 8-bit characters.\n"
                             "Copyright (c) the Morvane developers."),
              QString::fromLatin1(kApplicationTitle),
              TMessageIcon::Information, TMessageButtons::Ok);
}

void TfrmMain::Exit1Click() { close(); }
