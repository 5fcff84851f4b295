/*
 * Lets the user pick one of a list of code-page strings in a modal dialog, or lets a test answer
 * in advance. Choose() fills a local dialog, then either runs exec() or clicks a button itself, so
 * both paths end in the same accept or reject and are read from result(). Texts become Unicode on
 * the way into the list and bytes again on the way out. The queued answers and recorded choices
 * sit in one static object shared by all dialogs, so they outlast each one.
 */
#include "ui/grid/SelectState.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <deque>

#include "ui/grid/StateTyping.h"
#include "ui/text/CodePage.h"
#include "ui/widgets/Fonts.h"

namespace {

constexpr QSize kClientSize(232, 102);

// The test hook's state. nullopt in the queue stands for Cancel.
struct TQueuedAnswers {
  std::deque<std::optional<int>> answers;
  std::vector<std::string> lastChoices;
};

TQueuedAnswers& Hook() {
  static TQueuedAnswers hook;
  return hook;
}

}  // namespace

TfrmSelectState::TfrmSelectState(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint |
                         Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      Label1(new QLabel(tr("Please select transition:"), this)),
      cbStuff(new QComboBox(this)),
      cmdOk(new QPushButton(tr("&OK"), this)),
      cmdCancel(new QPushButton(tr("&Cancel"), this)) {
  setWindowTitle(tr("Select Transition"));
  setFont(NamedFont(QStringLiteral("MS Sans Serif"), 11, QFont::SansSerif));
  setFixedSize(kClientSize);

  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->move(44, 16);
  cbStuff->setObjectName(QStringLiteral("cbStuff"));
  cbStuff->setEditable(false);
  cbStuff->setGeometry(44, 36, 145, cbStuff->sizeHint().height());
  // This can come before SetChoices(): the typing filter searches the list's items at each key
  // press and keeps no copy of them.
  AddStateTyping(cbStuff);
  cmdOk->setObjectName(QStringLiteral("cmdOk"));
  cmdOk->setGeometry(64, 72, 77, 23);
  cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
  cmdCancel->setGeometry(148, 72, 77, 23);
  // A dialog would make the first auto-default button its default when
  // shown, so Enter in the list would choose; neither button is default.
  for (QPushButton* button : {cmdOk, cmdCancel}) {
    button->setAutoDefault(false);
    button->setDefault(false);
  }

  // accept() and reject() set result() even on a dialog that was never shown, which the queued
  // answers in Choose() rely on.
  connect(cmdOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmSelectState::SetChoices(const std::vector<std::string>& choices) {
  cbStuff->clear();
  for (const std::string& choice : choices)
    cbStuff->addItem(FromCodePage(choice));
  // With no choices the index is -1, the current text is empty and ChosenText() returns "".
  cbStuff->setCurrentIndex(choices.empty() ? -1 : 0);
}

std::string TfrmSelectState::ChosenText() const {
  // Every item came from FromCodePage, so it always has its bytes.
  return ToCodePage(cbStuff->currentText()).value_or(std::string());
}

void TfrmSelectState::keyPressEvent(QKeyEvent* event) {
  const bool enter =
      event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  if (!enter) {
    QDialog::keyPressEvent(event);  // Escape cancels
    return;
  }
  // Enter on a button presses that button, as on the platform's dialogs;
  // anywhere else (the drop-down list) it means OK.
  auto* button = qobject_cast<QPushButton*>(focusWidget());
  // The cast gives null when the focus is on the list or nowhere; null differs from cmdCancel, so
  // it falls to cmdOk too.
  if (button != cmdCancel) button = cmdOk;
  button->click();
}

std::optional<std::string> TfrmSelectState::Choose(
    QWidget* owner, const std::vector<std::string>& choices) {
  TQueuedAnswers& hook = Hook();
  // Recorded before the dialog runs, so LastChoices() is already up to date while exec() is still
  // waiting.
  hook.lastChoices = choices;
  TfrmSelectState dialog(owner);
  dialog.SetChoices(choices);
  if (hook.answers.empty()) {
    dialog.exec();
  } else {
    const std::optional<int> answer = hook.answers.front();
    // Each answer serves one call: after AnswerNext(2) and CancelNext(), the first Choose() takes
    // item 2 and the second returns std::nullopt.
    hook.answers.pop_front();
    if (answer) {
      dialog.cbStuff->setCurrentIndex(*answer);
      dialog.cmdOk->click();
    } else {
      dialog.cmdCancel->click();
    }
  }
  // OK on an empty list returns "", which callers can tell from the std::nullopt of a cancel.
  if (dialog.result() != QDialog::Accepted) return std::nullopt;
  return dialog.ChosenText();
}

void TfrmSelectState::AnswerNext(int choiceIndex) {
  Hook().answers.emplace_back(choiceIndex);
}

void TfrmSelectState::CancelNext() { Hook().answers.emplace_back(); }

// The reference is to the shared record, so the next Choose() or ResetTestHook() changes what it
// shows; copy it to keep it.
const std::vector<std::string>& TfrmSelectState::LastChoices() {
  return Hook().lastChoices;
}

int TfrmSelectState::PendingAnswers() {
  return static_cast<int>(Hook().answers.size());
}

void TfrmSelectState::ResetTestHook() { Hook() = TQueuedAnswers(); }
