#include "ui/NewFromRegex.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <chrono>
#include <memory>
#include <string>
#include <utility>

#include "analysis/RegexSyntax.h"
#include "ui/text/CodePage.h"
#include "ui/widgets/Fonts.h"

namespace {

// The longest refusal, the one of an automaton no file can hold, takes
// five lines of this width.
constexpr int kErrorWidth = 380;
constexpr int kErrorLines = 5;
// How long a build runs before the dialog says it is building.
constexpr std::chrono::milliseconds kBuildingNotice{300};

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

TfrmNewFromRegex::~TfrmNewFromRegex() {
  // The build reads nothing of the dialog, but its thread must end first.
  if (build_ != nullptr) {
    build_->disconnect(this);
    build_->wait();
    delete build_;
  }
}

void TfrmNewFromRegex::txtExpressionChange() {
  ++line_;
  CheckLine();
}

void TfrmNewFromRegex::CheckLine() {
  document_.reset();
  cmdOk->setEnabled(false);
  const QString typed = txtExpression->text();
  const std::optional<std::string> bytes = ToCodePage(typed);
  if (!bytes) {
    ShowAnswer(NoByteError(typed));
    return;
  }
  // An empty line, the expression of the empty string alone, waits for
  // one: New DFA is the way to a fresh table.
  if (bytes->empty()) {
    ShowAnswer({});
    return;
  }
  const morvane::TRegexParse parse = morvane::ParseRegex(*bytes);
  if (!parse.Root) {
    ShowAnswer(ErrorText(parse.Error));
    return;
  }
  lblError->clear();
  // Otherwise the build under way, once it ends, finds the line changed.
  if (build_ == nullptr) StartBuild(*bytes);
}

void TfrmNewFromRegex::StartBuild(std::string expression) {
  auto built = std::make_shared<morvane::TRegexDocument>();
  build_ = QThread::create([built, expression = std::move(expression)] {
    *built = morvane::RegexDocument(expression);
  });
  const std::uint64_t line = line_;
  connect(build_, &QThread::finished, this,
          [this, line, built] { BuildEnded(line, std::move(*built)); });
  build_->start();
  // Most builds end long before anyone could read this.
  QTimer::singleShot(kBuildingNotice, this, [this, line] {
    if (line == line_ && build_ != nullptr) {
      lblError->setText(tr("Building the automaton..."));
    }
  });
}

void TfrmNewFromRegex::BuildEnded(std::uint64_t line,
                                  morvane::TRegexDocument built) {
  build_->deleteLater();
  build_ = nullptr;
  if (line != line_) {
    CheckLine();
    return;
  }
  if (!built.Document) {
    ShowAnswer(ErrorText(built.Error));
  } else if (!built.Unwritable.empty()) {
    ShowAnswer(ErrorText({0, std::string(built.Unwritable)}));
  } else {
    document_ = std::move(built.Document);
    ShowAnswer({});
  }
}

void TfrmNewFromRegex::ShowAnswer(const QString& error) {
  lblError->setText(error);
  cmdOk->setEnabled(document_.has_value());
}

std::optional<morvane::TDfaDocument> TfrmNewFromRegex::Ask(QWidget* owner) {
  TfrmNewFromRegex dialog(owner);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.document_;
}
