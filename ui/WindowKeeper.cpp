#include "ui/WindowKeeper.h"

#include <QCloseEvent>
#include <QTimer>

#include "storage/DfaFile.h"
#include "storage/RecoveryFolder.h"
#include "ui/DfaForm.h"

TWindowKeeper::TWindowKeeper(TfrmDfa& form)
    : QObject(&form), form_(form), timer_(new QTimer(this)) {
  setObjectName(QStringLiteral("keeper_"));
  timer_->setSingleShot(true);
  timer_->setInterval(kDelayMilliseconds);
  connect(timer_, &QTimer::timeout, this, &TWindowKeeper::KeepNow);
  // An edit tells of the change before its step is recorded, which is what
  // makes the window modified, so both start the wait. A wait already
  // running is not started again: steady editing is still written.
  const auto wait = [this] {
    if (!closed_ && !timer_->isActive()) timer_->start();
  };
  connect(&form, &TfrmDfa::DocumentChanged, this, wait);
  connect(&form, &TfrmDfa::ModifiedChanged, this, wait);
  form.installEventFilter(this);
}

TWindowKeeper* TWindowKeeper::Of(const TfrmDfa* form) {
  return form == nullptr ? nullptr
                         : form->findChild<TWindowKeeper*>(
                               QString(), Qt::FindDirectChildrenOnly);
}

void TWindowKeeper::Saved(std::filesystem::path path) {
  origin_ = std::move(path);
  form_.SetModified(false);
  timer_->stop();
  Remove();
}

void TWindowKeeper::KeepNow() {
  if (closed_) return;
  timer_->stop();
  if (form_.IsModified()) {
    Write(morvane::TKeepReason::Unsaved);
  } else {
    Remove();
  }
}

void TWindowKeeper::WindowClosing() {
  if (closed_) return;
  timer_->stop();
  if (form_.IsModified()) {
    Write(morvane::TKeepReason::Closed);
  } else {
    Remove();
  }
  closed_ = true;
}

bool TWindowKeeper::eventFilter(QObject* watched, QEvent* event) {
  // The window accepts every close: it goes for good.
  if (watched == &form_ && event->type() == QEvent::Close) WindowClosing();
  return QObject::eventFilter(watched, event);
}

void TWindowKeeper::Write(morvane::TKeepReason reason) {
  // Nothing a file could hold: the work that is kept is the file itself,
  // or nothing at all.
  if (form_.Document().Alphabet().empty()) {
    Remove();
    return;
  }
  const morvane::TRecoveryFolder folder = morvane::RecoveryFolder();
  if (!folder) {
    emit KeepFailed(QString::fromLocal8Bit(folder.Reason));
    return;
  }
  if (name_.empty()) name_ = morvane::NewKeptName();
  const QByteArray caption = form_.Caption().toUtf8();
  const morvane::TKeptAutomaton entry{name_, reason, caption.toStdString(),
                                      origin_.string(), morvane::SecondsNow()};
  const std::string failure = morvane::KeepAutomaton(
      folder.Path, entry, morvane::FormatDfa(form_.Document()));
  if (!failure.empty()) {
    emit KeepFailed(QString::fromLocal8Bit(failure));
    return;
  }
  written_ = true;
  emit KeptChanged();
}

void TWindowKeeper::Remove() {
  if (!written_) return;
  const morvane::TRecoveryFolder folder = morvane::RecoveryFolder();
  if (!folder || !morvane::RemoveKeptAutomaton(folder.Path, name_)) return;
  written_ = false;
  emit KeptChanged();
}
