#include "ui/NewFromRegex.h"

#include <QApplication>
#include <QCursor>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <string>

#include "analysis/RegexDocument.h"
#include "ui/text/CodePage.h"
#include "ui/widgets/Fonts.h"

namespace {

// The longest refusal, the one of an automaton no file can hold, takes
// five lines of this width.
constexpr int kErrorWidth = 380;
constexpr int kErrorLines = 5;

// A refusal as the dialog shows it: "Position 5: "(" is not closed", or
// the text alone, as a sentence; the bytes it quotes as the program shows
// bytes.
QString ErrorText(const morvane::TRegexError& error) {
  QString text = VisibleText(error.Text);
  if (error.Position != 0) {
    return QStringLiteral("Position %1: %2").arg(error.Position).arg(text);
  }
  if (!text.isEmpty()) text[0] = text[0].toUpper();
  return text;
}

// Where the first character of `typed` that stands for no byte is, and
// why; `typed` has one.
QString NoByteError(QStringView typed) {
  qsizetype at = 0;
  while (at < typed.size()) {
    const qsizetype length = typed[at].isHighSurrogate() &&
                                     at + 1 < typed.size() &&
                                     typed[at + 1].isLowSurrogate()
                                 ? 2
                                 : 1;
    const QStringView character = typed.mid(at, length);
    if (!ToCodePage(character)) {
      return QStringLiteral("Position %1: %2")
          .arg(at + 1)
          .arg(NoByteText(character));
    }
    at += length;
  }
  return {};
}

}  // namespace

TfrmNewFromRegex::TfrmNewFromRegex(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint |
                         Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      Label1(new QLabel(tr("&Regular expression:"), this)),
      txtExpression(new QLineEdit(this)),
      lblError(new QLabel(this)),
      cmdOk(new QPushButton(tr("&OK"), this)),
      cmdCancel(new QPushButton(tr("&Cancel"), this)) {
  setWindowTitle(tr("New from Regular Expression"));
  setFont(NamedFont(QStringLiteral("Tahoma"), 11, QFont::SansSerif));

  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setBuddy(txtExpression);
  txtExpression->setObjectName(QStringLiteral("txtExpression"));
  // Brackets and repetitions are told apart more easily at a fixed pitch.
  txtExpression->setFont(
      NamedFont(QStringLiteral("Courier New"), 13, QFont::TypeWriter));
  lblError->setObjectName(QStringLiteral("lblError"));
  lblError->setTextFormat(Qt::PlainText);
  lblError->setWordWrap(true);
  lblError->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  lblError->setFixedSize(kErrorWidth,
                         QFontMetrics(font()).lineSpacing() * kErrorLines);
  cmdOk->setObjectName(QStringLiteral("cmdOk"));
  cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
  for (QPushButton* button : {cmdOk, cmdCancel}) button->setFixedSize(77, 23);
  cmdOk->setDefault(true);  // Enter means OK
  cmdCancel->setAutoDefault(false);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(cmdOk);
  buttons->addWidget(cmdCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Label1);
  layout->addWidget(txtExpression);
  layout->addWidget(lblError);
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  connect(txtExpression, &QLineEdit::textChanged, this,
          &TfrmNewFromRegex::txtExpressionChange);
  connect(cmdOk, &QPushButton::clicked, this, [this] {
    if (document_) accept();
  });
  connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
  txtExpressionChange();
}

void TfrmNewFromRegex::txtExpressionChange() {
  document_.reset();
  const QString typed = txtExpression->text();
  const std::optional<std::string> bytes = ToCodePage(typed);
  QString error;
  // An empty line, the expression of the empty string alone, waits for
  // one: New DFA is the way to a fresh table.
  if (!bytes) {
    error = NoByteError(typed);
  } else if (!bytes->empty()) {
    // A large automaton takes a moment to build.
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    morvane::TRegexDocument built = morvane::RegexDocument(*bytes);
    QApplication::restoreOverrideCursor();
    if (!built.Document) {
      error = ErrorText(built.Error);
    } else if (!built.Unwritable.empty()) {
      error = ErrorText({0, std::string(built.Unwritable)});
    } else {
      document_ = std::move(built.Document);
    }
  }
  lblError->setText(error);
  cmdOk->setEnabled(document_.has_value());
}

std::optional<morvane::TDfaDocument> TfrmNewFromRegex::Ask(QWidget* owner) {
  TfrmNewFromRegex dialog(owner);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.document_;
}
