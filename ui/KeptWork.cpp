#include "ui/KeptWork.h"

#include <QAction>
#include <QCoreApplication>
#include <QDateTime>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>
#include <system_error>

#include "storage/DfaFile.h"
#include "storage/RecoveryFolder.h"
#include "ui/Application.h"
#include "ui/DfaForm.h"
#include "ui/WindowKeeper.h"
#include "ui/text/WindowTitle.h"

namespace {

const QKeySequence kReopenKeys(Qt::CTRL | Qt::SHIFT | Qt::Key_T);

// Whether `entry` is work that no open window holds. The work of a window
// open in a running Morvane is that window's; so is a before-save copy of
// a save still running in another one.
bool Offerable(const morvane::TKeptAutomaton& entry) {
  if (entry.Reason == morvane::TKeepReason::Closed) return true;
  const std::optional<std::int64_t> writer =
      morvane::RunningWriterOf(entry.Name);
  if (!writer) return true;
  // This program's own saves are over by now; a copy left is a failed one.
  return *writer == QCoreApplication::applicationPid() &&
         entry.Reason == morvane::TKeepReason::BeforeSave;
}

QString CaptionOf(const morvane::TKeptAutomaton& entry) {
  return QString::fromUtf8(entry.Caption);
}

QString OriginOf(const morvane::TKeptAutomaton& entry) {
  return QString::fromLocal8Bit(entry.Origin);
}

// "&1 " to "&9 " and "1&0 ": the item's key is its number.
QString NumberedText(int number, const QString& text) {
  QString shown = QString::number(number);
  shown.insert(shown.size() - 1, QLatin1Char('&'));
  return shown + QLatin1Char(' ') + text;
}

// What the submenu says after an entry's caption, for work that is no
// closed window's.
QString ReasonNote(morvane::TKeepReason reason) {
  switch (reason) {
    case morvane::TKeepReason::Closed:
      break;
    case morvane::TKeepReason::Unsaved:
      return QStringLiteral(" (not saved when Morvane stopped)");
    case morvane::TKeepReason::BeforeSave:
      return QStringLiteral(" (as it was before an unfinished save)");
  }
  return {};
}

// "kept 26 Dec 2026 03:40" and, when it came from a file, " from PATH".
QString KeptNote(const morvane::TKeptAutomaton& entry) {
  QString note = QStringLiteral("kept %1").arg(
      QDateTime::fromSecsSinceEpoch(entry.Kept)
          .toString(QStringLiteral("d MMM yyyy hh:mm")));
  if (!entry.Origin.empty()) {
    note += QStringLiteral(" from ") + VisibleTitle(OriginOf(entry));
  }
  return note;
}

// `path` from the folder it was named in, as the file's origin is kept: a
// later start may run elsewhere.
std::filesystem::path AbsolutePath(const std::filesystem::path& path) {
  std::error_code error;
  std::filesystem::path absolute = std::filesystem::absolute(path, error);
  return error ? path : absolute.lexically_normal();
}

}  // namespace

TKeptWork::TKeptWork(QWidget* owner, QStatusBar* status,
                     TWindowMaker makeWindow)
    : QObject(owner), status_(status), makeWindow_(std::move(makeWindow)) {
  mnuReopen = new QMenu(QStringLiteral("Reopen Closed Automaton"), owner);
  mnuReopen->setObjectName(QStringLiteral("mnuReopen"));
  // Entries of other programs (a save killed elsewhere) show up too.
  connect(mnuReopen, &QMenu::aboutToShow, this, &TKeptWork::Refresh);

  lblKept_ = new QLabel(status);
  lblKept_->setObjectName(QStringLiteral("lblKept_"));
  status->addWidget(lblKept_);
  lblModified_ = new QLabel(QStringLiteral("Modified"), status);
  lblModified_->setObjectName(QStringLiteral("lblModified_"));
  status->addPermanentWidget(lblModified_);
  lblModified_->hide();

  if (const morvane::TRecoveryFolder folder = morvane::RecoveryFolder()) {
    morvane::PurgeKeptAutomata(folder.Path, morvane::SecondsNow());
  }
  Refresh();
}

void TKeptWork::Watch(TfrmDfa* form) {
  auto* keeper = new TWindowKeeper(*form);
  connect(keeper, &TWindowKeeper::KeptChanged, this, &TKeptWork::Refresh);
  connect(keeper, &TWindowKeeper::KeepFailed, this,
          [this, form](const QString& reason) {
            status_->showMessage(
                QStringLiteral("The changes of %1 cannot be kept: %2")
                    .arg(VisibleTitle(form->Caption()), reason));
          });
  connect(form, &TfrmDfa::ModifiedChanged, this, [this, form] {
    if (form == active_) UpdateModifiedMark();
  });
  connect(form, &QObject::destroyed, this, [this, form] {
    if (form == active_) ShowActive(nullptr);
  });
}

void TKeptWork::Opened(TfrmDfa* form, std::filesystem::path path) {
  path = AbsolutePath(path);
  // A save of this file that was cut short left its earlier content here.
  Refresh();
  for (const morvane::TKeptAutomaton& entry : offered_) {
    if (entry.Reason == morvane::TKeepReason::BeforeSave &&
        AbsolutePath(entry.Origin) == path) {
      status_->showMessage(
          QStringLiteral("The content this file had before an unfinished "
                         "save is kept: File > Reopen Closed Automaton"));
      break;
    }
  }
  TWindowKeeper::Of(form)->SetOrigin(std::move(path));
}

void TKeptWork::Saved(TfrmDfa* form, std::filesystem::path path) {
  TWindowKeeper::Of(form)->Saved(AbsolutePath(path));
}

void TKeptWork::ShowActive(TfrmDfa* form) {
  active_ = form;
  UpdateModifiedMark();
}

void TKeptWork::UpdateModifiedMark() {
  lblModified_->setVisible(active_ != nullptr && active_->IsModified());
}

void TKeptWork::KeepOpenWindows(const std::vector<TfrmDfa*>& forms) {
  for (TfrmDfa* form : forms) TWindowKeeper::Of(form)->WindowClosing();
}

void TKeptWork::Refresh() {
  offered_.clear();
  const morvane::TRecoveryFolder folder = morvane::RecoveryFolder();
  if (!folder) {
    lblKept_->setText(QStringLiteral("Unsaved work cannot be kept: ") +
                      QString::fromLocal8Bit(folder.Reason));
    ShowKeptLine(true);
    RebuildMenu();
    return;
  }
  for (morvane::TKeptAutomaton& entry :
       morvane::ListKeptAutomata(folder.Path)) {
    if (Offerable(entry)) offered_.push_back(std::move(entry));
  }
  const auto count = static_cast<int>(offered_.size());
  lblKept_->setText(
      (count == 1 ? QStringLiteral("1 automaton kept")
                  : QStringLiteral("%1 automata kept").arg(count)) +
      QStringLiteral(": File > Reopen Closed Automaton (Ctrl+Shift+T)"));
  ShowKeptLine(count > 0);
  RebuildMenu();
}

void TKeptWork::ShowKeptLine(bool visible) {
  lblKept_->setVisible(visible);
  // The bar hides its line under a message and shows it again after the
  // message; shown meanwhile, it would be drawn over the message. The
  // message, told again, hides it once more.
  const QString message = status_->currentMessage();
  if (!visible || message.isEmpty()) return;
  status_->clearMessage();
  status_->showMessage(message);
}

void TKeptWork::RebuildMenu() {
  for (QAction* action : mnuReopen->actions()) {
    mnuReopen->removeAction(action);
    action->setObjectName(QString());
    // Later: an item's own handler, reopening, makes the menu again.
    action->deleteLater();
  }
  const auto shown =
      std::min(offered_.size(), static_cast<std::size_t>(kMenuEntries));
  for (std::size_t i = 0; i < shown; ++i) {
    const morvane::TKeptAutomaton& entry = offered_[i];
    QAction* action = mnuReopen->addAction(NumberedText(
        static_cast<int>(i) + 1,
        MenuItemText(CaptionOf(entry)) + ReasonNote(entry.Reason)));
    action->setObjectName(QStringLiteral("mnuReopen%1").arg(i + 1));
    action->setStatusTip(KeptNote(entry));
    if (i == 0) action->setShortcut(kReopenKeys);
    connect(action, &QAction::triggered, this,
            [this, entry] { Reopen(entry); });
  }
  mnuReopen->menuAction()->setEnabled(shown > 0);
}

TfrmDfa* TKeptWork::Reopen(const morvane::TKeptAutomaton& entry) {
  const morvane::TRecoveryFolder folder = morvane::RecoveryFolder();
  if (!folder) {
    ShowErrorBox(folder.Reason);
    return nullptr;
  }
  const std::filesystem::path kept =
      morvane::KeptDfaPath(folder.Path, entry.Name);
  morvane::TDfaReadResult read = morvane::ReadDfaFile(kept);
  if (!read) {
    ShowErrorBox(kept.string() + ": " + read.error().Text + ".");
    Refresh();
    return nullptr;
  }
  TfrmDfa* form = makeWindow_(CaptionOf(entry));
  form->TakeDocument(std::move(*read));
  form->ShowTestPage();
  // Work that is in no file, whatever it came from.
  form->SetModified(true);
  TWindowKeeper* keeper = TWindowKeeper::Of(form);
  keeper->SetOrigin(std::filesystem::path(entry.Origin));
  // The window's own entry holds the work before the old one goes.
  keeper->KeepNow();
  if (keeper->HasEntry()) morvane::RemoveKeptAutomaton(folder.Path, entry.Name);
  Refresh();
  status_->showMessage(
      QStringLiteral("Reopened %1, %2")
          .arg(VisibleTitle(CaptionOf(entry)), KeptNote(entry)));
  return form;
}
