/*
 * Turns a message request into an answer. ShowMessage looks at the shared recorder pointer first:
 * while it is set, the recorder keeps the request and answers from its queue, and no box is built.
 * Otherwise MakeMessageBox builds the box, and exec blocks until it closes.
 */
#include "ui/widgets/MessageBox.h"

#include <QMessageBox>

#include "ui/text/WindowTitle.h"

namespace {

TMessageBoxRecorder* recorder = nullptr;

QMessageBox::Icon BoxIcon(TMessageIcon icon) {
  switch (icon) {
    case TMessageIcon::Information:
      return QMessageBox::Information;
    case TMessageIcon::Question:
      return QMessageBox::Question;
    case TMessageIcon::Warning:
      return QMessageBox::Warning;
    case TMessageIcon::Error:
      return QMessageBox::Critical;
  }
  return QMessageBox::NoIcon;
}

}  // namespace

TMessageBoxRecorder::TMessageBoxRecorder() { recorder = this; }

TMessageBoxRecorder::~TMessageBoxRecorder() { recorder = nullptr; }

TMessageAnswer TMessageBoxRecorder::Answer(TMessageRequest request) {
  // Copied out before the request is moved into the list, since the answer for an empty queue
  // depends on it.
  const TMessageButtons buttons = request.Buttons;
  requests_.push_back(std::move(request));
  if (answers_.empty()) {
    return buttons == TMessageButtons::Ok ? TMessageAnswer::Ok
                                          : TMessageAnswer::No;
  }
  const TMessageAnswer answer = answers_.front();
  answers_.pop_front();
  return answer;
}

std::unique_ptr<QMessageBox> MakeMessageBox(QWidget* parent,
                                            const TMessageRequest& request) {
  auto box = std::make_unique<QMessageBox>(
      BoxIcon(request.Icon), LiteralTitle(request.Caption), QString(),
      QMessageBox::NoButton, parent);
  // Under Qt's default, AutoText, a text that looks like markup would be drawn as rich text.
  box->setTextFormat(Qt::PlainText);
  box->setText(request.Text);
  if (request.Buttons == TMessageButtons::Ok) {
    box->setStandardButtons(QMessageBox::Ok);
  } else {
    box->setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    // Escape then gives No, the same result as pressing that button.
    box->setEscapeButton(QMessageBox::No);
  }
  return box;
}

TMessageAnswer ShowMessage(QWidget* parent, const QString& text,
                           const QString& caption, TMessageIcon icon,
                           TMessageButtons buttons) {
  if (recorder != nullptr) {
    return recorder->Answer({text, caption, icon, buttons});
  }
  const std::unique_ptr<QMessageBox> box =
      MakeMessageBox(parent, {text, caption, icon, buttons});
  const int pressed = box->exec();
  // An Ok box has a single outcome, so the result of exec does not matter here, even when the box
  // was closed without a press.
  if (buttons == TMessageButtons::Ok) return TMessageAnswer::Ok;
  return pressed == QMessageBox::Yes ? TMessageAnswer::Yes : TMessageAnswer::No;
}
