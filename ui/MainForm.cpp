/*
 * Builds the frame that holds automaton windows and their companion windows in one document area,
 * and routes menu commands to the window in front. Editing commands find their target through
 * ActiveDfa(), which resolves a diagram or test-case window to its automaton. New, opened,
 * imported and reopened automata alike get their window from CreateDfaWindow(), which ties its
 * history to the shared undo group and its work to keptWork_. Activating a window, changing a
 * document or moving through a history then refreshes which items are enabled. The constructor's
 * order matters, since its later steps insert items beside ones made earlier.
 */
#include "ui/MainForm.h"

#include <QApplication>
#include <QCursor>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QUndoGroup>
#include <algorithm>

#include "MorvaneVersion.h"
#include "storage/DfaFile.h"
#include "ui/Application.h"
#include "ui/DfaForm.h"
#include "ui/DiagramForm.h"
#include "ui/ExchangeFiles.h"
#include "ui/KeptWork.h"
#include "ui/RegexDialog.h"
#include "ui/TestCasesForm.h"
#include "ui/WindowMenu.h"
#include "ui/diagram/DiagramView.h"
#include "ui/history/DfaHistory.h"
#include "ui/text/PathText.h"
#include "ui/widgets/FileDialog.h"
#include "ui/widgets/Fonts.h"
#include "ui/widgets/KeyboardHabits.h"
#include "ui/widgets/MessageBox.h"

namespace {

// Room for two automaton windows side by side, with the menu and the status
// bar.
constexpr QSize kDefaultSize(900, 460);
// Two of these side by side take 872 of the default frame's 900 pixels.
constexpr QSize kDfaWindowSize(436, 380);
constexpr QSize kDiagramWindowSize(480, 360);
// A lower bound rather than a fixed size: mnuTestCasesClick() widens or heightens it where the
// window's own hint asks for more.
constexpr QSize kTestCasesWindowSize(800, 400);

const QString kDfaFilter = QStringLiteral("DFA Files (*.dfa);;All Files (*.*)");
// Repeats the first entry of kDfaFilter word for word, so the dialog can start on it; the two have
// to change together.
const QString kDfaFilterFirst = QStringLiteral("DFA Files (*.dfa)");

// The object name lets the item be found by name whatever its caption says, which matters for Undo
// and Redo, whose captions change. An empty `shortcut` leaves the item without a key.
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
  // Opening demands a file that exists; saving must also accept a name that is not there yet.
  request.FileMode = mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                     : QFileDialog::AnyFile;
  request.Title = title;
  request.Filter = kDfaFilter;
  request.SelectedFilter = kDfaFilterFirst;
  request.DefaultSuffix = QStringLiteral("dfa");
  return request;
}

// "&Undo" or "&Redo" followed by the step's name, whose own "&" are no
// mnemonics.
QString StepCaption(const QString& command, QString step) {
  // No step name means there is nothing to undo or redo, or a step without text; the bare command
  // stands then.
  if (step.isEmpty()) return command;
  // `step` is a copy because replace() changes it in place. A step named "Add a&b" gives "&Undo
  // Add a&&b", which the menu shows as "Undo Add a&b" with only the U underlined.
  return command + QLatin1Char(' ') +
         step.replace(QLatin1Char('&'), QLatin1String("&&"));
}

// The area puts a new window beside the others even where the frame cannot
// show it; such a window is cascaded over the others instead.
void KeepInside(const QMdiArea* area, QMdiSubWindow* window) {
  // Sub-window positions are relative to the viewport, so its rectangle is the one to compare
  // with.
  const QRect room = area->viewport()->rect();
  if (room.contains(window->geometry())) return;
  constexpr int kCascadeStep = 24;
  // The list already counts the new window, hence the minus one: a first window stays at the
  // corner, a third is shifted by 48 pixels.
  const int step =
      kCascadeStep * static_cast<int>(area->subWindowList().size() - 1);
  // The remainder wraps the shift within the spare room. With 464 pixels spare across and 20 down,
  // a step of 48 moves the window to (48, 8). When the window is as large as the room or larger,
  // max() makes the divisor 1, so that coordinate is 0 and there is no division by zero or by a
  // negative number.
  window->move(step % std::max(1, room.width() - window->width()),
               step % std::max(1, room.height() - window->height()));
}

}  // namespace

TfrmMain::TfrmMain(QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("frmMain"));
  setWindowTitle(QString::fromLatin1(kApplicationTitle));
  setWindowIcon(ImageList1.Icon(kIconAlphabetEntry));
  // Child widgets without a font of their own inherit this one.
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
  mnuNew =
      AddAction(File1, "mnuNew", QStringLiteral("New DFA"),
                ImageList1.Icon(kIconNew), QKeySequence(Qt::CTRL | Qt::Key_N));
  N1 = AddSeparator(File1, "N1");
  mnuOpen =
      AddAction(File1, "mnuOpen", QStringLiteral("Open DFA..."),
                ImageList1.Icon(kIconOpen), QKeySequence(Qt::CTRL | Qt::Key_O));
  mnuSave =
      AddAction(File1, "mnuSave", QStringLiteral("Save DFA..."),
                ImageList1.Icon(kIconSave), QKeySequence(Qt::CTRL | Qt::Key_S));
  mnuImport = AddAction(File1, "mnuImport", QStringLiteral("&Import..."),
                        QIcon(), QKeySequence());
  mnuExport = AddAction(File1, "mnuExport", QStringLiteral("&Export..."),
                        QIcon(), QKeySequence());
  N2 = AddSeparator(File1, "N2");
  Exit1 = AddAction(File1, "Exit1", QStringLiteral("Exit"), QIcon(),
                    QKeySequence());
  Edit1 = menuBar()->addMenu(QStringLiteral("Edit"));
  Edit1->setObjectName(QStringLiteral("Edit1"));
  mnuUndo = AddAction(Edit1, "mnuUndo", QStringLiteral("&Undo"), QIcon(),
                      QKeySequence(Qt::CTRL | Qt::Key_Z));
  mnuRedo = AddAction(Edit1, "mnuRedo", QStringLiteral("&Redo"), QIcon(),
                      QKeySequence());
  // Replaces the empty shortcut given above with two keys. The first in the list is the primary
  // one, so the menu shows Ctrl+Y while Ctrl+Shift+Z works as well.
  mnuRedo->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y),
                         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
  View1 = menuBar()->addMenu(QStringLiteral("View"));
  View1->setObjectName(QStringLiteral("View1"));
  mnuDiagram = AddAction(View1, "mnuDiagram", QStringLiteral("&Diagram"),
                         QIcon(), QKeySequence(Qt::CTRL | Qt::Key_D));
  mnuTestCases = AddAction(View1, "mnuTestCases", QStringLiteral("Test &Cases"),
                           QIcon(), QKeySequence(Qt::CTRL | Qt::Key_T));
  View1->addSeparator();
  // The keys belong to the diagram window itself; the menu names them.
  const auto keyText = [](QKeyCombination key) {
    // Menu text after a tab is drawn in the shortcut column, so the key is displayed without being
    // registered for the action.
    return QLatin1Char('\t') +
           QKeySequence(key).toString(QKeySequence::NativeText);
  };
  mnuZoomIn = AddAction(View1, "mnuZoomIn",
                        "Zoom &In" + keyText(Qt::CTRL | Qt::Key_Plus), QIcon(),
                        QKeySequence());
  mnuZoomOut = AddAction(View1, "mnuZoomOut",
                         "Zoom &Out" + keyText(Qt::CTRL | Qt::Key_Minus),
                         QIcon(), QKeySequence());
  mnuFitToWindow = AddAction(View1, "mnuFitToWindow",
                             "&Fit to Window" + keyText(Qt::CTRL | Qt::Key_0),
                             QIcon(), QKeySequence());
  // Has to exist before AddToolsMenu() runs, which places the Tools menu in front of it.
  Window1 = new TWindowMenu(mdiArea_, this);
  menuBar()->addMenu(Window1);
  Help1 = menuBar()->addMenu(QStringLiteral("Help"));
  Help1->setObjectName(QStringLiteral("Help1"));
  mnuAbout = AddAction(Help1, "mnuAbout", QStringLiteral("About..."),
                       ImageList1.Icon(kIconAbout), QKeySequence(Qt::Key_F1));

  connect(mnuNew, &QAction::triggered, this, &TfrmMain::mnuNewClick);
  connect(mnuOpen, &QAction::triggered, this, &TfrmMain::mnuOpenClick);
  connect(mnuSave, &QAction::triggered, this, &TfrmMain::mnuSaveClick);
  connect(mnuImport, &QAction::triggered, this, &TfrmMain::mnuImportClick);
  connect(mnuExport, &QAction::triggered, this, &TfrmMain::mnuExportClick);
  connect(mnuDiagram, &QAction::triggered, this, &TfrmMain::mnuDiagramClick);
  connect(mnuTestCases, &QAction::triggered, this,
          &TfrmMain::mnuTestCasesClick);
  // The zoom handlers look the diagram up at the moment of the click, so they need no reconnecting
  // when another window comes to the front.
  connect(mnuZoomIn, &QAction::triggered, this, [this] {
    if (TfrmDiagram* diagram = ActiveDiagram()) diagram->View()->ZoomIn();
  });
  connect(mnuZoomOut, &QAction::triggered, this, [this] {
    if (TfrmDiagram* diagram = ActiveDiagram()) diagram->View()->ZoomOut();
  });
  connect(mnuFitToWindow, &QAction::triggered, this, [this] {
    if (TfrmDiagram* diagram = ActiveDiagram()) diagram->View()->FitToWindow();
  });
  connect(mnuAbout, &QAction::triggered, this, &TfrmMain::mnuAboutClick);
  connect(Exit1, &QAction::triggered, this, &TfrmMain::Exit1Click);
  connect(mnuUndo, &QAction::triggered, this, &TfrmMain::mnuUndoClick);
  connect(mnuRedo, &QAction::triggered, this, &TfrmMain::mnuRedoClick);

  undoGroup_ = new QUndoGroup(this);
  // Also emitted with no window when the last one goes, in which case `form` is null and the items
  // below are turned off. The lambda uses keptWork_ and the Tools actions, which are created
  // further down; that works because no sub-window can be activated before the constructor has
  // made them.
  connect(mdiArea_, &QMdiArea::subWindowActivated, this, [this] {
    TfrmDfa* form = ActiveDfa();
    // A null stack leaves the group without an active one, so Undo and Redo have nothing to act
    // on.
    undoGroup_->setActiveStack(form == nullptr ? nullptr : form->History());
    // Without an automaton window there is nothing to draw.
    mnuDiagram->setEnabled(form != nullptr);
    mnuTestCases->setEnabled(form != nullptr);
    UpdateViewMenu();
    UpdateToolsMenu();
    keptWork_->ShowActive(form);
  });
  // Every push, undo, redo and clear moves the index of the active stack,
  // and a change of the active stack is told as a change of the index too.
  connect(undoGroup_, &QUndoGroup::indexChanged, this,
          &TfrmMain::UpdateEditMenu);
  // No signal has fired yet, so the starting state of the items is set by hand here and in the
  // lines below.
  UpdateEditMenu();
  mnuDiagram->setEnabled(false);
  mnuTestCases->setEnabled(false);
  UpdateViewMenu();

  // These three insert beside items made above: the reopen menu before mnuSave, the
  // regular-expression item before N1 and Tools before Window1. They cannot move ahead of the menu
  // building.
  AddKeptWork();
  AddNewFromRegex();
  AddToolsMenu();
  AddFrameKeys(this, mdiArea_);

  resize(kDefaultSize);
}

TfrmMain::~TfrmMain() {
  // The automaton windows go while this window is still whole: their views
  // ask for the shared icons as they hide, and their histories tell the
  // group, and through it the Edit menu, that they leave. The area still
  // reports activations as it hides, to nobody. Their work is kept first,
  // as if each were closed.
  keptWork_->KeepOpenWindows(DfaWindows());
  // The list is a copy, so deleting windows does not disturb the iteration, and deleting each
  // sub-window deletes the form inside it.
  qDeleteAll(mdiArea_->subWindowList());
  mdiArea_->disconnect(this);
}

TfrmDfa* TfrmMain::ActiveDfa() const {
  // The current sub-window stays current while a dialog of this program
  // has the focus, unlike activeSubWindow().
  QMdiSubWindow* window = mdiArea_->currentSubWindow();
  // Callers must expect null: the area may be empty.
  if (window == nullptr) return nullptr;
  // A diagram in front stands for its automaton window, so saving, undoing
  // and Ctrl+D act on the automaton it shows.
  if (const auto* diagram = qobject_cast<TfrmDiagram*>(window->widget())) {
    return diagram->Dfa();
  }
  if (const auto* cases = qobject_cast<TfrmTestCases*>(window->widget())) {
    return cases->Dfa();
  }
  return qobject_cast<TfrmDfa*>(window->widget());
}

// The caller gets a form that is already on screen but has no document loaded yet; those that have
// one hand it over with TakeDocument() afterwards. The sub-window owns the form.
TfrmDfa* TfrmMain::CreateDfaWindow(const QString& caption) {
  auto* form = new TfrmDfa(ImageList1);
  form->SetCaption(caption);
  // Has to come before show(): showing activates the window, and the group ignores a request to
  // activate a stack it does not contain. The stack leaves the group by itself when it is
  // destroyed.
  undoGroup_->addStack(form->History());
  keptWork_->Watch(form);
  // Activation alone is not enough for the Tools items, because states can appear or vanish while
  // the same window stays in front.
  connect(form, &TfrmDfa::DocumentChanged, this, &TfrmMain::UpdateToolsMenu);
  QMdiSubWindow* window = mdiArea_->addSubWindow(form);
  window->resize(kDfaWindowSize);
  window->show();
  // Comes after the resize and show(), so the geometry tested is the one the window really has.
  KeepInside(mdiArea_, window);
  return form;
}

void TfrmMain::mnuNewClick() {
  // Counted up first, so the first window is "Untitled DFA 1".
  ++UntitledCount;
  CreateDfaWindow(QStringLiteral("Untitled DFA %1").arg(UntitledCount));
}

void TfrmMain::mnuOpenClick() {
  const std::filesystem::path path = ShowFilePathDialog(
      this, DfaFileRequest(QFileDialog::AcceptOpen,
                           QStringLiteral("Open DFA File...")));
  // An empty path means that no file was chosen, and the command ends quietly; the other file
  // commands treat it alike.
  if (path.empty()) return;
  OpenDfaFile(path);
}

TfrmDfa* TfrmMain::OpenDfaFile(const std::filesystem::path& path,
                               TNoAutomatonNotice noAutomaton) {
  // Read before any window is made, so a failure leaves no empty window behind.
  morvane::TDfaReadResult read = morvane::ReadDfaFile(path);
  if (!read) {
    // A file picked in the dialog that holds no automaton opens nothing and
    // says nothing; every other failure says why.
    if (read.error().Kind != morvane::TDfaReadFailure::NoAutomaton ||
        noAutomaton == TNoAutomatonNotice::Report) {
      // A sentence of its own: the error box adds no full stop after the
      // closing parenthesis some reasons end with.
      ShowErrorBox(ShownPath(path).toLocal8Bit().toStdString() + ": " +
                   read.error().Text + ".");
    }
    return nullptr;
  }
  TfrmDfa* form = CreateDfaWindow(ShownPath(path));
  form->TakeDocument(std::move(*read));
  form->ShowTestPage();
  // Told last, when the form already holds the document read from `path`.
  keptWork_->Opened(form, path);
  return form;
}

void TfrmMain::OpenDfaFiles(const std::vector<std::filesystem::path>& paths) {
  // Asked for by name, so a file without an automaton says so too.
  for (const std::filesystem::path& path : paths) {
    OpenDfaFile(path, TNoAutomatonNotice::Report);
  }
}

void TfrmMain::mnuSaveClick() {
  TfrmDfa* form = ActiveDfa();
  // Save tests the alphabet where Export and the tools test the number of states. A document that
  // fails the test ends the command without a dialog or a message.
  if (form == nullptr || form->Document().Alphabet().empty()) return;
  TFileDialogRequest request = DfaFileRequest(
      QFileDialog::AcceptSave, QStringLiteral("Save DFA File..."));
  request.FileName = QStringLiteral("Untitled.dfa");
  const std::filesystem::path path = ShowFilePathDialog(this, request);
  if (path.empty()) return;
  const morvane::TWriteResult saved =
      morvane::WriteDfaFile(form->Document(), path);
  if (!saved) {
    // The box says what it always said; the reason goes below.
    StatusBar1->showMessage(
        QString::fromLocal8Bit(saved.error().TextWithReason()));
    ShowErrorBox(saved.error().Text());  // and the caption stays
    return;
  }
  // Takes away the reason left by an earlier failed attempt.
  StatusBar1->clearMessage();
  // Only a successful write reaches this point, so the caption and the kept work do not refer to a
  // file that could not be written.
  form->SetCaption(ShownPath(path));
  keptWork_->Saved(form, path);
}

void TfrmMain::mnuImportClick() {
  TFileDialogRequest request;
  request.Title = QStringLiteral("Import Automaton...");
  request.Filter = ImportFilter();
  // Filters are separated by ";;", so section 0 is the first of them: "A (*.a);;B (*.b)" gives "A
  // (*.a)".
  request.SelectedFilter = ImportFilter().section(QStringLiteral(";;"), 0, 0);
  const std::filesystem::path path = ShowFilePathDialog(this, request);
  if (path.empty()) return;
  TImportedFile imported = ImportFile(path);
  if (!imported.Document) {
    ShowErrorBox(imported.Error);
    return;
  }
  // Another tool's file is not this automaton's file: the window is
  // untitled, and Save asks where to keep it.
  ++UntitledCount;
  TfrmDfa* form =
      CreateDfaWindow(QStringLiteral("Untitled DFA %1").arg(UntitledCount));
  form->TakeDocument(std::move(*imported.Document));
  form->ShowTestPage();
}

void TfrmMain::mnuExportClick() {
  TfrmDfa* form = ActiveDfa();
  if (form == nullptr || form->Document().StateCount() == 0) return;
  TFileDialogRequest request;
  request.AcceptMode = QFileDialog::AcceptSave;
  request.FileMode = QFileDialog::AnyFile;
  request.Title = QStringLiteral("Export Automaton...");
  request.Filter = ExportFilter();
  request.SelectedFilter = ExportFilter().section(QStringLiteral(";;"), 0, 0);
  request.DefaultSuffix = QStringLiteral("jff");
  request.FileName = QStringLiteral("Untitled.jff");
  const std::filesystem::path path = ShowFilePathDialog(this, request);
  if (path.empty()) return;
  // An empty string means success. Unlike Save, Export leaves the caption and keptWork_ alone: the
  // exported copy does not become the automaton's own file.
  const std::string failure =
      ExportFile(form->Document(), path, DiagramPlaces(form->Document()));
  if (!failure.empty()) {
    ShowErrorBox(failure);
    return;
  }
  StatusBar1->showMessage(QStringLiteral("Exported to ") + ShownPath(path));
}

void TfrmMain::mnuUndoClick() { undoGroup_->undo(); }

void TfrmMain::mnuRedoClick() { undoGroup_->redo(); }

// Runs on each index change in the group. Without an active stack both texts are empty and both
// items are disabled, so the captions fall back to plain "Undo" and "Redo".
void TfrmMain::UpdateEditMenu() {
  mnuUndo->setEnabled(undoGroup_->canUndo());
  mnuUndo->setText(
      StepCaption(QStringLiteral("&Undo"), undoGroup_->undoText()));
  mnuRedo->setEnabled(undoGroup_->canRedo());
  mnuRedo->setText(
      StepCaption(QStringLiteral("&Redo"), undoGroup_->redoText()));
}

// Unlike ActiveDfa(), this does not look for a related window: an automaton window in front gives
// null even if its diagram is open behind it.
TfrmDiagram* TfrmMain::ActiveDiagram() const {
  QMdiSubWindow* window = mdiArea_->currentSubWindow();
  return window == nullptr ? nullptr
                           : qobject_cast<TfrmDiagram*>(window->widget());
}

// Called when the front window changes and when a diagram reports PictureShown, since a diagram
// may come to the front before it has a picture.
void TfrmMain::UpdateViewMenu() {
  const TfrmDiagram* diagram = ActiveDiagram();
  const bool picture = diagram != nullptr && diagram->HasPicture();
  for (QAction* action : {mnuZoomIn, mnuZoomOut, mnuFitToWindow})
    action->setEnabled(picture);
}

void TfrmMain::mnuDiagramClick() {
  TfrmDfa* form = ActiveDfa();
  if (form == nullptr) return;
  // Windows are matched by the form they belong to, not by caption. A closed diagram is deleted
  // with its sub-window, so it is not found here and a new one is made.
  for (QMdiSubWindow* window : mdiArea_->subWindowList()) {
    const auto* diagram = qobject_cast<TfrmDiagram*>(window->widget());
    if (diagram != nullptr && diagram->Dfa() == form) {
      mdiArea_->setActiveSubWindow(window);
      return;
    }
  }
  auto* diagram = new TfrmDiagram(form);
  QMdiSubWindow* window = mdiArea_->addSubWindow(diagram);
  window->resize(kDiagramWindowSize);
  // The diagram goes with its automaton window.
  connect(form, &QObject::destroyed, window, &QWidget::close);
  connect(diagram, &TfrmDiagram::PictureShown, this, &TfrmMain::UpdateViewMenu);
  window->show();
  KeepInside(mdiArea_, window);
}

void TfrmMain::mnuTestCasesClick() {
  TfrmDfa* form = ActiveDfa();
  if (form == nullptr) return;
  for (QMdiSubWindow* window : mdiArea_->subWindowList()) {
    const auto* cases = qobject_cast<TfrmTestCases*>(window->widget());
    if (cases != nullptr && cases->Dfa() == form) {
      mdiArea_->setActiveSubWindow(window);
      return;
    }
  }
  auto* cases = new TfrmTestCases(form);
  QMdiSubWindow* window = mdiArea_->addSubWindow(cases);
  // Takes the larger value in each direction: a hint of 850 by 300 gives 850 by 400.
  window->resize(kTestCasesWindowSize.expandedTo(window->sizeHint()));
  // The cases go with their automaton window.
  connect(form, &QObject::destroyed, window, &QWidget::close);
  window->show();
  KeepInside(mdiArea_, window);
  cases->setFocus();  // the table's empty row, ready for typing
}

void TfrmMain::mnuAboutClick() {
  ShowMessage(this,
              QStringLiteral("Morvane\n"
                             "A workbench for deterministic finite automata "
                             "over 8-bit characters.\n"
                             "Version %1. Copyright (c) the Morvane "
                             "developers.")
                  .arg(QString::fromLatin1(kMorvaneVersion)),
              QString::fromLatin1(kApplicationTitle), TMessageIcon::Information,
              TMessageButtons::Ok);
}

void TfrmMain::Exit1Click() { close(); }

// --- Kept work ------------------------------------------------------------

void TfrmMain::AddKeptWork() {
  // Reopened automata are made through the same function as the others, so they too join the undo
  // group and are watched.
  keptWork_ = new TKeptWork(this, StatusBar1, [this](const QString& caption) {
    return CreateDfaWindow(caption);
  });
  File1->insertMenu(mnuSave, keptWork_->ReopenMenu());
}

// Diagram and test-case windows fail the cast and are left out. The pointers do not own the forms
// and hold only as long as the windows stay open.
std::vector<TfrmDfa*> TfrmMain::DfaWindows() const {
  std::vector<TfrmDfa*> forms;
  for (QMdiSubWindow* window : mdiArea_->subWindowList()) {
    if (auto* form = qobject_cast<TfrmDfa*>(window->widget())) {
      forms.push_back(form);
    }
  }
  return forms;
}

// --- Tools ----------------------------------------------------------------

void TfrmMain::AddToolsMenu() {
  Tools1 = new QMenu(QStringLiteral("Tools"), this);
  Tools1->setObjectName(QStringLiteral("Tools1"));
  menuBar()->insertMenu(Window1->menuAction(), Tools1);
  const auto add = [this](const char* name, const QString& caption,
                          TDfaTool tool) {
    QAction* action = AddAction(Tools1, name, caption, QIcon(), QKeySequence());
    // `tool` is captured by value, because the lambda outlives this call.
    connect(action, &QAction::triggered, this, [this, tool] { RunTool(tool); });
    return action;
  };
  mnuMinimize =
      add("mnuMinimize", QStringLiteral("&Minimize"), TDfaTool::Minimize);
  mnuSimplifyAlphabet =
      add("mnuSimplifyAlphabet", QStringLiteral("Simplify &Alphabet"),
          TDfaTool::SimplifyAlphabet);
  mnuRemoveUnreachable =
      add("mnuRemoveUnreachable", QStringLiteral("Remove &Unreachable States"),
          TDfaTool::RemoveUnreachableStates);
  mnuRenumber = add("mnuRenumber", QStringLiteral("&Renumber States"),
                    TDfaTool::RenumberStates);
  // The first safe moment for this call: it enables the four actions just made, which were null
  // until now.
  UpdateToolsMenu();
}

void TfrmMain::UpdateToolsMenu() {
  const TfrmDfa* form = ActiveDfa();
  const bool hasStates = form != nullptr && form->Document().StateCount() > 0;
  // mnuExport sits in the File menu but follows the same condition, so it is switched here too.
  for (QAction* action : {mnuMinimize, mnuSimplifyAlphabet,
                          mnuRemoveUnreachable, mnuRenumber, mnuExport})
    action->setEnabled(hasStates);
}

void TfrmMain::RunTool(TDfaTool tool) {
  TfrmDfa* form = ActiveDfa();
  if (form == nullptr || form->Document().StateCount() == 0) return;
  // The largest table takes a second or two.
  QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
  const QString status = form->ApplyTool(tool);
  QApplication::restoreOverrideCursor();
  StatusBar1->showMessage(status);
}

// --- New from a regular expression ----------------------------------------

void TfrmMain::AddNewFromRegex() {
  // insertAction() does not take ownership, so File1 is given as the parent.
  mnuNewFromRegex =
      new QAction(QStringLiteral("New from &Regular Expression..."), File1);
  mnuNewFromRegex->setObjectName(QStringLiteral("mnuNewFromRegex"));
  File1->insertAction(N1, mnuNewFromRegex);
  connect(mnuNewFromRegex, &QAction::triggered, this,
          &TfrmMain::mnuNewFromRegexClick);
}

void TfrmMain::mnuNewFromRegexClick() {
  std::optional<TRegexAnswer> answer =
      TfrmRegex::Ask(this, TRegexUse::NewAutomaton);
  // No answer means the dialog gave no automaton; the counter below has not moved by then.
  if (!answer) return;
  ++UntitledCount;
  TfrmDfa* form =
      CreateDfaWindow(QStringLiteral("Untitled DFA %1").arg(UntitledCount));
  // A finished automaton, ready to be tried, as an opened one is.
  form->TakeDocument(std::move(answer->Document));
  form->ShowTestPage();
}
