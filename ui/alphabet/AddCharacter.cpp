/*
 * Asks the user for one character and gives back its byte, or nullopt when the dialog is not
 * accepted. Each change of the text is read by ReadTypedByte, whose byte fills the preview and
 * enables OK and whose note appears below, so OK works only while the text stands for a byte. Ask
 * normally runs the dialog modally; when the test hook's queue holds an answer, it takes the front
 * one and works the same controls without showing the window.
 */
#include "ui/alphabet/AddCharacter.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <deque>
#include <string>

#include "ui/text/CodePage.h"
#include "ui/text/TypedByte.h"
#include "ui/widgets/Fonts.h"

namespace {

// The longest refusal takes three lines of this width.
constexpr int kNoteWidth = 280;
constexpr int kNoteLines = 3;

// The test hook's queue; nullopt stands for Cancel.
std::deque<std::optional<QString>>& Answers() {
  // Created at the first use and shared by every dialog until the process ends, so an answer no
  // Ask has taken waits for the next one.
  static std::deque<std::optional<QString>> answers;
  return answers;
}

}  // namespace

TfrmAddCharacter::TfrmAddCharacter(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint |
                         Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      Label1(new QLabel(tr("&Character:"), this)),
      txtCharacter(new QLineEdit(this)),
      lblPreview(new QLabel(this)),
      lblNote(new QLabel(this)),
      cmdOk(new QPushButton(tr("&OK"), this)),
      cmdCancel(new QPushButton(tr("&Cancel"), this)) {
  setWindowTitle(tr("Add Character"));
  setFont(NamedFont(QStringLiteral("Tahoma"), 11, QFont::SansSerif));

  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setBuddy(txtCharacter);
  txtCharacter->setObjectName(QStringLiteral("txtCharacter"));
  // Room for an escape and a little more; what is longer is refused anyway.
  txtCharacter->setMaxLength(32);
  // The byte as the alphabet list shows it, in the list's font.
  lblPreview->setObjectName(QStringLiteral("lblPreview"));
  const QFont listFont =
      NamedFont(QStringLiteral("Courier New"), 13, QFont::TypeWriter);
  lblPreview->setFont(listFont);
  lblPreview->setTextFormat(Qt::PlainText);
  lblPreview->setAlignment(Qt::AlignCenter);
  lblPreview->setFrameShape(QFrame::StyledPanel);
  lblPreview->setBackgroundRole(QPalette::Base);
  lblPreview->setAutoFillBackground(true);
  // Wide enough for the widest shown byte, a control's code in its box.
  lblPreview->setFixedSize(
      QFontMetrics(listFont).horizontalAdvance(VisibleText("\x01")) + 16,
      txtCharacter->sizeHint().height());
  lblNote->setObjectName(QStringLiteral("lblNote"));
  lblNote->setTextFormat(Qt::PlainText);
  lblNote->setWordWrap(true);
  lblNote->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // A fixed size keeps the window from changing size as notes come and go while the user types.
  lblNote->setFixedSize(kNoteWidth,
                        QFontMetrics(font()).lineSpacing() * kNoteLines);
  cmdOk->setObjectName(QStringLiteral("cmdOk"));
  cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
  for (QPushButton* button : {cmdOk, cmdCancel}) button->setFixedSize(77, 23);
  cmdOk->setDefault(true);  // Enter means OK
  // With auto-default on, Cancel would take Enter over whenever it has the focus.
  cmdCancel->setAutoDefault(false);

  auto* entry = new QHBoxLayout;
  entry->addWidget(Label1);
  entry->addWidget(txtCharacter, 1);
  entry->addWidget(lblPreview);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(cmdOk);
  buttons->addWidget(cmdCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(entry);
  layout->addWidget(lblNote);
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  connect(txtCharacter, &QLineEdit::textChanged, this,
          &TfrmAddCharacter::txtCharacterChange);
  connect(cmdOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
  // No textChanged has come yet, so the preview, the note and the OK button are set for the empty
  // text here.
  txtCharacterChange();
}

void TfrmAddCharacter::txtCharacterChange() {
  const TTypedByte typed = ReadTypedByte(txtCharacter->text());
  QString shown;
  if (typed.Byte) {
    // The count of 1 keeps byte 0 as a one-character string; read as a C string it would come out
    // empty.
    shown = VisibleText(std::string(1, static_cast<char>(*typed.Byte)));
  }
  lblPreview->setText(shown);
  lblNote->setText(typed.Note);
  cmdOk->setEnabled(typed.Byte.has_value());
}

std::optional<unsigned char> TfrmAddCharacter::ChosenByte() const {
  return ReadTypedByte(txtCharacter->text()).Byte;
}

std::optional<unsigned char> TfrmAddCharacter::Ask(QWidget* owner) {
  TfrmAddCharacter dialog(owner);
  std::deque<std::optional<QString>>& answers = Answers();
  if (answers.empty()) {
    dialog.exec();
  } else {
    // A copy, because pop_front destroys the element.
    const std::optional<QString> answer = answers.front();
    answers.pop_front();
    if (answer) {
      dialog.txtCharacter->setText(*answer);
      // click() does nothing on a disabled button, so a refused text leaves the result at its
      // initial Rejected and Ask returns nullopt, as for Cancel.
      dialog.cmdOk->click();
    } else {
      dialog.cmdCancel->click();
    }
  }
  if (dialog.result() != QDialog::Accepted) return std::nullopt;
  return dialog.ChosenByte();
}

void TfrmAddCharacter::TypeNext(const QString& typed) {
  Answers().emplace_back(typed);
}

// Without arguments emplace_back adds an empty optional, while an empty string queued by TypeNext
// still counts as a text to type.
void TfrmAddCharacter::CancelNext() { Answers().emplace_back(); }

int TfrmAddCharacter::PendingAnswers() {
  return static_cast<int>(Answers().size());
}

void TfrmAddCharacter::ResetTestHook() { Answers().clear(); }
