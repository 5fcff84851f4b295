/*
 * Each change of the text takes one path: the line is parsed at once, and if it parses, its
 * automaton is built in the background and handed back to the dialog. The document, the refusal
 * and the OK button are updated along that path, so OK is enabled only while a document of the
 * current text is held. Ask() then moves that document out to its caller.
 */
#include "ui/RegexDialog.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "analysis/RegexSyntax.h"
#include "ui/text/CodePage.h"
#include "ui/widgets/Fonts.h"
#include "ui/widgets/NewestWork.h"

namespace {

// The longest refusal, the one of an automaton no file can hold, takes
// five lines of this width.
constexpr int kErrorWidth = 380;
constexpr int kErrorLines = 5;

}  // namespace

TfrmRegex::TfrmRegex(TRegexUse use, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint |
                         Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      Label1(new QLabel(tr("&Regular expression:"), this)),
      txtExpression(new QLineEdit(this)),
      lblError(new QLabel(this)),
      cmdOk(new QPushButton(tr("&OK"), this)),
      cmdCancel(new QPushButton(tr("&Cancel"), this)),
      use_(use),
      build_(new TNewestWork(this)) {
  setWindowTitle(use == TRegexUse::NewAutomaton
                     ? tr("New from Regular Expression")
                     : tr("Compare with Regular Expression"));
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
  // The label keeps its five lines even when empty, so the dialog does not change size as refusals
  // come and go.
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
          &TfrmRegex::txtExpressionChange);
  connect(txtExpression, &QLineEdit::returnPressed, this,
          &TfrmRegex::txtExpressionReturn);
  connect(cmdOk, &QPushButton::clicked, this, [this] {
    if (document_) accept();
  });
  connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
  // No textChanged has come for the initial empty line, so this call disables OK at the start.
  txtExpressionChange();
}

bool TfrmRegex::Busy() const { return build_->Busy(); }

void TfrmRegex::txtExpressionChange() {
  // Counted before the check, because StartBuild() captures the new number for its notice.
  ++line_;
  CheckLine();
}

void TfrmRegex::txtExpressionReturn() {
  // Positions count from 1, and 0 leaves the cursor alone: position 5 puts the cursor at 4, just
  // before the fifth character.
  if (refusal_.Position > 0) {
    txtExpression->setCursorPosition(static_cast<int>(
        std::min(refusal_.Position - 1, txtExpression->text().size())));
  }
}

void TfrmRegex::CheckLine() {
  // The automaton of the line before is no longer wanted.
  build_->Drop();
  // This has to come before the returns below, since ShowAnswer() enables OK whenever a document
  // is held, even one of the previous text.
  document_.reset();
  cmdOk->setEnabled(false);
  const QString typed = txtExpression->text();
  const std::optional<std::string> bytes = ToCodePage(typed);
  if (!bytes) {
    ShowAnswer(NoByteRefusal(typed));
    return;
  }
  // An empty line, the expression of the empty string alone, waits for
  // one: New DFA is the way to a fresh table, and "()" says the empty
  // string plainly.
  if (bytes->empty()) {
    ShowAnswer({});
    return;
  }
  const morvane::TRegexParse parse = morvane::ParseRegex(*bytes);
  if (!parse.Root) {
    ShowAnswer(RegexRefusal(parse.Error));
    return;
  }
  // The line parses, so Enter must not jump to the place an earlier refusal named.
  refusal_ = {};
  lblError->clear();
  StartBuild(*bytes);
}

void TfrmRegex::StartBuild(std::string expression) {
  // Both functions hold the result by shared pointer, so it outlives this call. The work itself
  // touches no member of the dialog.
  auto built = std::make_shared<morvane::TRegexDocument>();
  build_->Start(
      [built, expression = std::move(expression)] {
        *built = morvane::RegexDocument(expression);
      },
      [this, built] { BuildEnded(std::move(*built)); });
  // A quick build shows no notice. If the line goes from number 4 to 5 before the timer fires, the
  // timer of 4 does nothing and that of 5 decides.
  const std::uint64_t line = line_;
  QTimer::singleShot(kBusyNotice, this, [this, line] {
    if (line == line_ && build_->Busy()) {
      lblError->setText(tr("Building the automaton..."));
    }
  });
}

void TfrmRegex::BuildEnded(morvane::TRegexDocument built) {
  if (!built.Document) {
    ShowAnswer(RegexRefusal(built.Error));
  } else if (use_ == TRegexUse::NewAutomaton && !built.Unwritable.empty()) {
    // Position 0, because this refusal concerns the automaton as a whole and no single character.
    // A reference skips this branch, so it may be one that no file can hold.
    ShowAnswer(RegexRefusal({0, std::string(built.Unwritable)}));
  } else {
    // Set before ShowAnswer(), which reads it to enable OK.
    document_ = std::move(built.Document);
    ShowAnswer({});
  }
}

void TfrmRegex::ShowAnswer(TRegexRefusal refusal) {
  lblError->setText(refusal.Text);
  refusal_ = std::move(refusal);
  cmdOk->setEnabled(document_.has_value());
}

std::optional<TRegexAnswer> TfrmRegex::Ask(QWidget* owner, TRegexUse use) {
  TfrmRegex dialog(use, owner);
  if (dialog.exec() != QDialog::Accepted || !dialog.document_) {
    return std::nullopt;
  }
  // A document is there only for a line of bytes.
  return TRegexAnswer{ToCodePage(dialog.txtExpression->text()).value_or(""),
                      std::move(*dialog.document_)};
}
