/*
 * Shows a modal message box and translates the button pressed into an answer, unless a recorder is
 * alive: then the request is stored and a queued answer is returned without a box.
 */
#include "MessageBox.h"

#include <QMessageBox>

namespace {

// A single slot: constructing a recorder fills it, destroying one empties it.
TMessageBoxRecorder* recorder = nullptr;

QMessageBox::Icon BoxIcon(TMessageIcon icon) {
  switch (icon) {
    case TMessageIcon::Information: return QMessageBox::Information;
    case TMessageIcon::Question: return QMessageBox::Question;
    case TMessageIcon::Warning: return QMessageBox::Warning;
    case TMessageIcon::Error: return QMessageBox::Critical;
  }
  return QMessageBox::NoIcon;
}

}  // namespace

TMessageBoxRecorder::TMessageBoxRecorder() { recorder = this; }

TMessageBoxRecorder::~TMessageBoxRecorder() { recorder = nullptr; }

TMessageAnswer TMessageBoxRecorder::Answer(TMessageRequest request) {
  // Copied first, because `request` is moved from on the next line.
  const TMessageButtons buttons = request.Buttons;
  requests_.push_back(std::move(request));
  // With no answer queued, a plain box gets Ok and a question gets No.
  if (answers_.empty()) {
    return buttons == TMessageButtons::Ok ? TMessageAnswer::Ok
                                          : TMessageAnswer::No;
  }
  const TMessageAnswer answer = answers_.front();
  answers_.pop_front();
  return answer;
}

TMessageAnswer ShowMessage(QWidget* parent, const QString& text,
                           const QString& caption, TMessageIcon icon,
                           TMessageButtons buttons) {
  if (recorder != nullptr) {
    return recorder->Answer({text, caption, icon, buttons});
  }
  QMessageBox box(BoxIcon(icon), caption, text, QMessageBox::NoButton, parent);
  if (buttons == TMessageButtons::Ok) {
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
    return TMessageAnswer::Ok;
  }
  box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
  // Escape or closing the box counts as No.
  box.setEscapeButton(QMessageBox::No);
  return box.exec() == QMessageBox::Yes ? TMessageAnswer::Yes
                                        : TMessageAnswer::No;
}
