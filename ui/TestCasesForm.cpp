#include "ui/TestCasesForm.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "analysis/Feedback.h"
#include "analysis/LanguageComparison.h"
#include "storage/AtomicSave.h"
#include "storage/CasesText.h"
#include "storage/DfaFile.h"
#include "storage/FileBytes.h"
#include "ui/Application.h"
#include "ui/DfaForm.h"
#include "ui/RegexDialog.h"
#include "ui/cases/CasesModel.h"
#include "ui/cases/CasesTable.h"
#include "ui/cases/PastedCases.h"
#include "ui/text/CodePage.h"
#include "ui/text/PathText.h"
#include "ui/widgets/FileDialog.h"
#include "ui/widgets/MessageBox.h"

namespace {

const QString kCaptionPrefix = QStringLiteral("Test Cases - ");
const QString kMessageCaption = QStringLiteral("Test Cases");

// A CASES file of 100,000 cases is a few megabytes; this is far beyond
// what a window's table is for.
constexpr std::size_t kMaxCasesFileSize = std::size_t{256} << 20;

// The bad lines a message names one by one; past these it counts them.
constexpr std::size_t kNamedBadLines = 5;

const QString kCasesFilter =
    QStringLiteral("Text Files (*.txt);;All Files (*.*)");

TFileDialogRequest CasesFileRequest(QFileDialog::AcceptMode mode,
                                    const QString& title) {
  TFileDialogRequest request;
  request.AcceptMode = mode;
  request.FileMode = mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                     : QFileDialog::AnyFile;
  request.Title = title;
  request.Filter = kCasesFilter;
  request.SelectedFilter = QStringLiteral("Text Files (*.txt)");
  request.DefaultSuffix = QStringLiteral("txt");
  return request;
}

template <typename TWidget>
TWidget* Named(TWidget* widget, const char* name) {
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}

std::vector<TCaseRow> RowsOf(std::vector<morvane::TCase> cases) {
  std::vector<TCaseRow> rows;
  rows.reserve(cases.size());
  for (morvane::TCase& c : cases) {
    TCaseRow row;
    row.ExpectAccepted = c.ExpectAccepted;
    row.Input = std::move(c.Input);
    rows.push_back(std::move(row));
  }
  return rows;
}

QString BadLinesText(const QString& file,
                     const std::vector<std::string>& errors) {
  QString text =
      QStringLiteral("Some lines of %1 are not cases and were left out:\n")
          .arg(file);
  for (std::size_t i = 0; i < errors.size() && i < kNamedBadLines; ++i)
    text += QLatin1Char('\n') + FromCodePage(errors[i]);
  if (errors.size() > kNamedBadLines) {
    text +=
        QStringLiteral("\n(and %1 more)").arg(errors.size() - kNamedBadLines);
  }
  return text;
}

}  // namespace

TfrmTestCases::TfrmTestCases(TfrmDfa* dfa, QWidget* parent)
    : QWidget(parent), dfa_(dfa), model_(new TCasesModel(this)) {
  setObjectName(QStringLiteral("frmTestCases"));
  setAttribute(Qt::WA_DeleteOnClose);

  cmdOpenCases = Named(new QPushButton(QStringLiteral("Open Cases..."), this),
                       "cmdOpenCases");
  cmdSaveCases = Named(new QPushButton(QStringLiteral("Save Cases..."), this),
                       "cmdSaveCases");
  cmdCompareReference =
      Named(new QPushButton(QStringLiteral("Compare with Reference..."), this),
            "cmdCompareReference");
  cmdCompareRegex =
      Named(new QPushButton(
                QStringLiteral("Compare with Regular Expression..."), this),
            "cmdCompareRegex");
  lblReference = Named(new QLabel(this), "lblReference");
  lblReference->setTextFormat(Qt::PlainText);
  lblComparison = Named(new QLabel(this), "lblComparison");
  lblComparison->setTextFormat(Qt::PlainText);
  lblComparison->setWordWrap(true);
  lblScore = Named(new QLabel(this), "lblScore");
  lblScore->setTextFormat(Qt::PlainText);
  lblHint = Named(new QLabel(this), "lblHint");
  lblHint->setTextFormat(Qt::PlainText);
  lblHint->setWordWrap(true);
  cmdShowHint =
      Named(new QPushButton(QStringLiteral("Show"), this), "cmdShowHint");
  HideReferenceLines();
  sgCases = Named(new TCasesTable(this), "sgCases");
  sgCases->setModel(model_);
  sgCases->setColumnWidth(TCasesModel::kExpected, 125);
  sgCases->setColumnWidth(TCasesModel::kString, 130);
  sgCases->setColumnWidth(TCasesModel::kResult, 240);
  sgCases->setColumnWidth(TCasesModel::kStopped, 125);
  lblMessage = Named(new QLabel(this), "lblMessage");
  lblMessage->setTextFormat(Qt::PlainText);
  lblSummary = Named(new QLabel(this), "lblSummary");
  lblSummary->setTextFormat(Qt::PlainText);

  auto* buttons = new QHBoxLayout();
  for (QPushButton* button :
       {cmdOpenCases, cmdSaveCases, cmdCompareReference, cmdCompareRegex})
    buttons->addWidget(button);
  buttons->addStretch(1);
  auto* bottom = new QHBoxLayout();
  bottom->addWidget(lblMessage, 1);
  bottom->addWidget(lblSummary);
  auto* column = new QVBoxLayout(this);
  auto* header = new QHBoxLayout();
  header->addWidget(lblReference, 1);
  header->addWidget(lblScore);
  auto* hint = new QHBoxLayout();
  hint->addWidget(lblHint, 1);
  hint->addWidget(cmdShowHint);
  column->addLayout(buttons);
  column->addLayout(header);
  column->addWidget(lblComparison);
  column->addLayout(hint);
  column->addWidget(sgCases, 1);
  column->addLayout(bottom);
  // A new window is for typing cases: the keys go to the empty row's string.
  sgCases->setCurrentIndex(
      model_->index(model_->rowCount() - 1, TCasesModel::kString));
  setFocusProxy(sgCases);

  connect(cmdOpenCases, &QPushButton::clicked, this,
          &TfrmTestCases::cmdOpenCasesClick);
  connect(cmdSaveCases, &QPushButton::clicked, this,
          &TfrmTestCases::cmdSaveCasesClick);
  connect(cmdCompareReference, &QPushButton::clicked, this,
          &TfrmTestCases::cmdCompareReferenceClick);
  connect(cmdCompareRegex, &QPushButton::clicked, this,
          &TfrmTestCases::cmdCompareRegexClick);
  connect(cmdShowHint, &QPushButton::clicked, this,
          &TfrmTestCases::cmdShowHintClick);
  connect(sgCases, &TCasesTable::RemoveRequested, this,
          &TfrmTestCases::RemoveSelectedCases);
  connect(sgCases, &TCasesTable::TextPasted, this, &TfrmTestCases::PasteCases);
  connect(sgCases, &TCasesTable::FilesDropped, this,
          [this](const QStringList& paths) {
            for (const QString& path : paths)
              OpenCasesFile(ToPath(path), false);
          });
  connect(sgCases->selectionModel(), &QItemSelectionModel::currentRowChanged,
          this, &TfrmTestCases::CaseSelected);
  connect(model_, &TCasesModel::SummaryChanged, this,
          &TfrmTestCases::ShowSummary);
  connect(model_, &TCasesModel::EditRefused, lblMessage, &QLabel::setText);

  connect(dfa, &TfrmDfa::DocumentChanged, this, &TfrmTestCases::RerunAfterEdit);
  connect(dfa, &QWidget::windowTitleChanged, this, &TfrmTestCases::Follow);
  Follow(dfa->windowTitle());
  RerunAfterEdit();
}

TfrmTestCases::~TfrmTestCases() = default;

void TfrmTestCases::Follow(const QString& dfaCaption) {
  setWindowTitle(kCaptionPrefix + dfaCaption);
  // The comparison's line names the automaton by its caption.
  if (reference_ != nullptr) Compare();
}

void TfrmTestCases::RerunAfterEdit() {
  if (dfa_ == nullptr) return;
  compiled_ =
      std::make_shared<const morvane::TCompiledAutomaton>(dfa_->Document());
  model_->SetAutomaton(compiled_);
  Compare();
}

void TfrmTestCases::ShowSummary() { lblSummary->setText(model_->Summary()); }

void TfrmTestCases::CaseSelected(const QModelIndex& current) {
  if (dfa_ == nullptr || !current.isValid() ||
      current.row() >= model_->CaseCount())
    return;
  // Without states the table says so in every row; the test page would
  // say it again in a box at every row.
  if (dfa_->Document().StateCount() == 0) return;
  dfa_->TestInput(model_->Case(current.row()).Input);
}

void TfrmTestCases::PasteCases(const QString& text) {
  TPastedCases pasted = CasesOfPastedText(text);
  if (!pasted.Refusal.isEmpty()) {
    ShowMessage(this, pasted.Refusal, kMessageCaption, TMessageIcon::Warning,
                TMessageButtons::Ok);
    return;
  }
  model_->AddCases(std::move(pasted.Cases));
  lblMessage->setText(pasted.Notice);
}

void TfrmTestCases::RemoveSelectedCases() {
  model_->RemoveCases(sgCases->SelectedRows());
}

void TfrmTestCases::cmdOpenCasesClick() {
  const std::filesystem::path path = ShowFilePathDialog(
      this, CasesFileRequest(QFileDialog::AcceptOpen,
                             QStringLiteral("Open Cases...")));
  if (path.empty()) return;
  OpenCasesFile(path, true);
}

void TfrmTestCases::OpenCasesFile(const std::filesystem::path& path,
                                  bool replace) {
  const QString shown = ShownPath(path);
  morvane::TReadResult<std::string> bytes = morvane::ReadFileBytes(
      path, kMaxCasesFileSize, "a file of cases is at most 256 MiB");
  if (!bytes) {
    ShowErrorBox(shown.toLocal8Bit().toStdString() + ": " + bytes.error().Text +
                 ".");
    return;
  }
  morvane::TCasesReading read =
      morvane::ParseCasesPastErrors(*bytes, shown.toLocal8Bit().toStdString());
  lblMessage->clear();
  if (replace) {
    model_->ReplaceCases(RowsOf(std::move(read.Cases)));
  } else {
    model_->AddCases(RowsOf(std::move(read.Cases)));
  }
  if (!read.Errors.empty()) {
    ShowMessage(this, BadLinesText(shown, read.Errors), kMessageCaption,
                TMessageIcon::Warning, TMessageButtons::Ok);
  }
}

void TfrmTestCases::cmdSaveCasesClick() {
  const std::vector<const TCaseRow*> own = model_->OwnCases();
  std::size_t unjudged = 0;
  for (const TCaseRow* row : own) unjudged += row->Judged() ? 0U : 1U;
  if (unjudged > 0) {
    // A CASES line always expects a verdict.
    const TMessageAnswer answer = ShowMessage(
        this,
        QStringLiteral("%1 of the %2 cases expect no verdict, and a file of "
                       "cases cannot hold them. Save the others?")
            .arg(unjudged)
            .arg(own.size()),
        kMessageCaption, TMessageIcon::Question, TMessageButtons::YesNo);
    if (answer != TMessageAnswer::Yes) return;
  }
  TFileDialogRequest request = CasesFileRequest(
      QFileDialog::AcceptSave, QStringLiteral("Save Cases..."));
  request.FileName = QStringLiteral("cases.txt");
  const std::filesystem::path path = ShowFilePathDialog(this, request);
  if (path.empty()) return;
  std::string text;
  for (const TCaseRow* row : own)
    if (row->Judged())
      morvane::AppendCaseLine(text, *row->ExpectAccepted, row->Input);
  const morvane::TWriteResult saved = morvane::SaveAtomically(path, text);
  if (!saved) {
    ShowMessage(
        this,
        QString::fromLocal8Bit(ErrorBoxText(saved.error().TextWithReason())),
        QString::fromLatin1(kApplicationTitle), TMessageIcon::Error,
        TMessageButtons::Ok);
  }
}

void TfrmTestCases::cmdCompareReferenceClick() {
  TFileDialogRequest request;
  request.AcceptMode = QFileDialog::AcceptOpen;
  request.FileMode = QFileDialog::ExistingFile;
  request.Title = QStringLiteral("Compare with Reference...");
  request.Filter = QStringLiteral("DFA Files (*.dfa);;All Files (*.*)");
  request.SelectedFilter = QStringLiteral("DFA Files (*.dfa)");
  request.DefaultSuffix = QStringLiteral("dfa");
  const std::filesystem::path path = ShowFilePathDialog(this, request);
  if (path.empty()) return;
  CompareWithReferenceFile(path);
}

void TfrmTestCases::CompareWithReferenceFile(
    const std::filesystem::path& path) {
  morvane::TDfaReadResult read = morvane::ReadDfaFile(path);
  if (!read) {
    ShowErrorBox(ShownPath(path).toLocal8Bit().toStdString() + ": " +
                 read.error().Text + ".");
    return;
  }
  reference_ = std::make_unique<morvane::TCompiledAutomaton>(*read);
  referenceName_ = ShownPath(path);
  lblReference->setText(QStringLiteral("Reference: ") + referenceName_);
  lblReference->show();
  Compare();
}

void TfrmTestCases::cmdCompareRegexClick() {
  // The dialog keeps a refused expression for mending; only an automaton
  // comes back.
  const std::optional<TRegexAnswer> answer =
      TfrmRegex::Ask(this, TRegexUse::Reference);
  if (answer) CompareWithRegex(*answer);
}

void TfrmTestCases::CompareWithRegex(const TRegexAnswer& regex) {
  reference_ = std::make_unique<morvane::TCompiledAutomaton>(regex.Document);
  referenceName_ = FromCodePage(regex.Expression);
  lblReference->setText(QStringLiteral("Reference: the regular expression ") +
                        VisibleText(regex.Expression));
  lblReference->show();
  Compare();
}

void TfrmTestCases::HideReferenceLines() {
  for (QWidget* line :
       {static_cast<QWidget*>(lblReference),
        static_cast<QWidget*>(lblComparison), static_cast<QWidget*>(lblScore),
        static_cast<QWidget*>(lblHint), static_cast<QWidget*>(cmdShowHint)})
    line->hide();
}

void TfrmTestCases::Compare() {
  if (reference_ == nullptr || compiled_ == nullptr || dfa_ == nullptr) return;
  const morvane::TLanguageComparison comparison =
      morvane::CompareLanguages(*compiled_, *reference_);
  const QString file = dfa_->windowTitle();
  std::vector<TCasesModel::TReferenceCase> cases;
  hintRow_ = hintCol_ = 0;
  lblHint->hide();
  cmdShowHint->hide();
  lblScore->hide();
  switch (comparison.Verdict) {
    case morvane::TComparisonVerdict::Equivalent:
      lblComparison->setText(QStringLiteral("Equivalent to ") + referenceName_);
      lblScore->setText(QStringLiteral("Score: 100 of 100"));
      lblScore->show();
      break;
    case morvane::TComparisonVerdict::Differs: {
      const bool fileAccepts =
          compiled_->Verdict(comparison.Witness).Accepted();
      lblComparison->setText(QStringLiteral("Differs: %1 %2 \"%3\", %4 %5")
                                 .arg(file,
                                      fileAccepts ? QStringLiteral("accepts")
                                                  : QStringLiteral("rejects"),
                                      VisibleText(comparison.Witness),
                                      referenceName_,
                                      fileAccepts ? QStringLiteral("rejects")
                                                  : QStringLiteral("accepts")));
      const morvane::TCounterexamples examples = morvane::Counterexamples(
          *compiled_, *reference_, kCounterexamplesEachWay);
      for (const std::string& input : examples.FileOnly)
        cases.push_back({input, false});
      for (const std::string& input : examples.ReferenceOnly)
        cases.push_back({input, true});
      if (cases.empty()) cases.push_back({comparison.Witness, !fileAccepts});
      ShowScore();
      ShowHint(dfa_->Document());
      break;
    }
    case morvane::TComparisonVerdict::TooLarge:
      lblComparison->setText(
          QStringLiteral("%1 and %2 are too large to compare.")
              .arg(file, referenceName_));
      break;
  }
  lblComparison->show();
  model_->SetReferenceCases(cases);
}

void TfrmTestCases::ShowScore() {
  const auto reference = static_cast<std::size_t>(reference_->StateCount());
  const auto file = static_cast<std::size_t>(compiled_->StateCount());
  const auto columns = static_cast<std::size_t>(
      std::max(reference_->ColumnCount(), compiled_->ColumnCount()) + 1);
  if (2 * reference * (reference + file) * columns > kScoreSteps) {
    lblScore->setText(QStringLiteral("Score: too large to count"));
    lblScore->setToolTip(
        QStringLiteral("morvane-run --against REFERENCE.dfa --score FILE.dfa "
                       "counts it."));
  } else {
    const morvane::TLanguageScore score =
        morvane::Score(*compiled_, *reference_);
    lblScore->setText(
        score.TooLarge ? QStringLiteral("Score: too large to count")
                       : QStringLiteral("Score: %1 of 100").arg(score.Value));
    lblScore->setToolTip(QString());
  }
  lblScore->show();
}

void TfrmTestCases::ShowHint(const morvane::TDfaDocument& doc) {
  const std::size_t cells =
      static_cast<std::size_t>(doc.StateCount()) * (doc.Alphabet().size() + 1);
  const morvane::TOneChangeHint hint = morvane::OneChangeHint(
      doc, *reference_,
      std::max<std::size_t>(
          1, std::min(kHintChangesTried, kHintCellsTried / (cells + 1))));
  switch (hint.Verdict) {
    case morvane::THintVerdict::Found:
      hintRow_ = hint.State;
      hintCol_ = hint.Column;
      lblHint->setText(
          QStringLiteral("Hint: change State %1, \"%2\" from \"%3\" to "
                         "\"%4\".")
              .arg(hint.State)
              .arg(ShownText(doc.Cell(0, hint.Column)), ShownText(hint.Was),
                   ShownText(hint.Text)));
      cmdShowHint->show();
      break;
    case morvane::THintVerdict::None:
      lblHint->setText(
          QStringLiteral("No change of a single cell makes it equivalent."));
      break;
    case morvane::THintVerdict::GaveUp:
      lblHint->setText(QStringLiteral(
          "No change of a single cell was found in the time given to the "
          "search."));
      break;
    case morvane::THintVerdict::Equivalent:
      return;
  }
  lblHint->show();
}

void TfrmTestCases::cmdShowHintClick() {
  if (dfa_ == nullptr || hintRow_ == 0) return;
  if (auto* window = qobject_cast<QMdiSubWindow*>(dfa_->parentWidget())) {
    if (QMdiArea* area = window->mdiArea()) area->setActiveSubWindow(window);
  }
  dfa_->ShowCell(hintRow_, hintCol_);
}
