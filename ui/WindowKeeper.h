// Keeps the work of one automaton window in the recovery folder, so that
// neither closing the window (which asks nothing) nor a crash or a killed
// process loses it.
//
// While the window has changes since it was last saved or opened, its
// document is written as a kept automaton "unsaved" (KeptAutomata.h) a few
// seconds after an edit; one entry per window, rewritten each time. Saving
// the window, or undoing back to what was saved, removes it. Closing the
// window with changes turns it into a "closed" entry, which File > Reopen
// Closed Automaton offers; closing it without changes removes it. An
// automaton with no alphabet entry is never kept: no file can hold it, and
// the save command refuses it too.
#pragma once

#include <QObject>
#include <QString>
#include <filesystem>
#include <string>

#include "storage/KeptAutomata.h"

class QTimer;
class TfrmDfa;

class TWindowKeeper : public QObject {
  Q_OBJECT

 public:
  // How long after an edit the work is written: edits in a row are
  // written together, at most this long after the first of them.
  static constexpr int kDelayMilliseconds = 3000;

  // Keeps the work of `form`, whose child it becomes.
  explicit TWindowKeeper(TfrmDfa& form);

  // The keeper of `form`, or nullptr.
  [[nodiscard]] static TWindowKeeper* Of(const TfrmDfa* form);

  // The file the window's document came from or was last saved to; empty
  // for a new automaton.
  [[nodiscard]] const std::filesystem::path& Origin() const { return origin_; }
  void SetOrigin(std::filesystem::path origin) { origin_ = std::move(origin); }

  // The window's document was just saved to `path`, or opened from it.
  void Saved(std::filesystem::path path);

  // Writes the window's work now rather than after the delay: "unsaved"
  // while it has changes, otherwise its entry goes.
  void KeepNow();

  // The window is closing: its work becomes a "closed" entry when it has
  // changes, otherwise its entry goes. Nothing is written after this.
  void WindowClosing();

  // Whether the window's entry is on disk.
  [[nodiscard]] bool HasEntry() const { return written_; }

 signals:
  // An entry was written or removed.
  void KeptChanged();
  // The work could not be kept, and why ("cannot write PATH", or why there
  // is no recovery folder).
  void KeepFailed(const QString& reason);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Write(morvane::TKeepReason reason);
  void Remove();

  TfrmDfa& form_;
  QTimer* timer_ = nullptr;
  std::filesystem::path origin_;
  std::string name_;
  bool written_ = false;  // the entry name_ is on disk
  bool closed_ = false;
};
