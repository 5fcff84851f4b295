/*
 * Runs a table of test strings against the automaton of one editor window and compares that
 * automaton with a reference once one is chosen. An edit there compiles the automaton anew, gives
 * it to the table's model and starts a comparison; choosing a .dfa file or a regular expression
 * sets the reference and starts one too. The comparison runs in the background, and its result
 * fills the labels and the model's reference cases. The methods that use the editor window first
 * test that it is still there.
 */
#include "ui/TestCasesForm.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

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
#include "ui/cases/ReferenceLines.h"
#include "ui/text/CodePage.h"
#include "ui/text/PathText.h"
#include "ui/widgets/FileDialog.h"
#include "ui/widgets/MessageBox.h"
#include "ui/widgets/NewestWork.h"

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

// The string column's width: its texts have no bound.
constexpr int kStringColumnWidth = 130;

// Sizes each column of `table` for its widest usual text in the bold
// italics of a changed reference row, so that none is cut short; returns
// the width of them all.
int SizeColumns(QTableView* table) {
  QFont widest = table->font();
  widest.setBold(true);
  widest.setItalic(true);
  const QFontMetrics metrics(widest);
  // Room for the cell's margins and the ellipsis Qt keeps in reserve.
  const int margins = 4 * table->style()->pixelMetric(
                              QStyle::PM_FocusFrameHMargin, nullptr, table) +
                      metrics.horizontalAdvance(QLatin1Char('m'));
  int total = 0;
  for (int column = 0; column < TCasesModel::kColumnCount; ++column) {
    const QString text = TCasesModel::WidestText(column);
    // An empty text stands for a column without a widest text, which gets the fixed width instead.
    const int width = text.isEmpty()
                          ? kStringColumnWidth
                          : metrics.horizontalAdvance(text) + margins;
    table->setColumnWidth(column, width);
    total += width;
  }
  return total;
}

TFileDialogRequest CasesFileRequest(QFileDialog::AcceptMode mode,
                                    const QString& title) {
  TFileDialogRequest request;
  request.AcceptMode = mode;
  // Opening asks for a file that exists, while saving may name a new one.
  request.FileMode = mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                     : QFileDialog::AnyFile;
  request.Title = title;
  request.Filter = kCasesFilter;
  request.SelectedFilter = QStringLiteral("Text Files (*.txt)");
  request.DefaultSuffix = QStringLiteral("txt");
  return request;
}

// Returns the widget with its own type, so a widget can be created, named and assigned in one
// expression.
template <typename TWidget>
TWidget* Named(TWidget* widget, const char* name) {
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}

// Only the expectation and the string come from the file; the other fields of a row keep their
// defaults. The cases are taken by value so that their strings can be moved, not copied.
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
  // Seven errors give five lines and "(and 2 more)"; exactly five give no such line.
  if (errors.size() > kNamedBadLines) {
    text +=
        QStringLiteral("\n(and %1 more)").arg(errors.size() - kNamedBadLines);
  }
  return text;
}

}  // namespace

TfrmTestCases::TfrmTestCases(TfrmDfa* dfa, QWidget* parent)
    : QWidget(parent),
      dfa_(dfa),
      model_(new TCasesModel(this)),
      comparison_(new TNewestWork(this)),
      comparingNotice_(new QTimer(this)) {
  setObjectName(QStringLiteral("frmTestCases"));
  // Closing the window destroys it, and with it its children: the model, the comparison and the
  // notice's timer.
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
  // File names and expressions may contain "<" or "&"; plain text keeps the label from reading
  // them as markup.
  lblReference->setTextFormat(Qt::PlainText);
  lblComparison = Named(new QLabel(this), "lblComparison");
  lblComparison->setTextFormat(Qt::PlainText);
  lblComparison->setWordWrap(true);
  lblComparing =
      Named(new QLabel(QStringLiteral("Comparing..."), this), "lblComparing");
  lblComparing->setAlignment(Qt::AlignRight | Qt::AlignTop);
  lblScore = Named(new QLabel(this), "lblScore");
  lblScore->setTextFormat(Qt::PlainText);
  lblHint = Named(new QLabel(this), "lblHint");
  lblHint->setTextFormat(Qt::PlainText);
  lblHint->setWordWrap(true);
  cmdShowHint =
      Named(new QPushButton(QStringLiteral("Show"), this), "cmdShowHint");
  // These lines have nothing to say until ShowComparison() fills them for the first time.
  HideReferenceLines();
  sgCases = Named(new TCasesTable(this), "sgCases");
  sgCases->setModel(model_);
  // Measured once here and kept, because sizeHint() needs the sum for the window's width.
  columnsWidth_ = SizeColumns(sgCases);
  lblMessage = Named(new QLabel(this), "lblMessage");
  lblMessage->setTextFormat(Qt::PlainText);
  // A message naming many pasted lines takes more lines, not more width.
  lblMessage->setWordWrap(true);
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
  auto* comparison = new QHBoxLayout();
  comparison->addWidget(lblComparison, 1);
  comparison->addWidget(lblComparing);
  auto* hint = new QHBoxLayout();
  hint->addWidget(lblHint, 1);
  hint->addWidget(cmdShowHint);
  column->addLayout(buttons);
  column->addLayout(header);
  column->addLayout(comparison);
  column->addLayout(hint);
  column->addWidget(sgCases, 1);
  column->addLayout(bottom);
  // A new window is for typing cases: the keys go to the empty row's string.
  sgCases->setCurrentIndex(
      model_->index(model_->rowCount() - 1, TCasesModel::kString));
  // Focus given to the window goes on to the table, so typing starts there.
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
  // Dropped files are added to the cases already there. With several files in one drop, replacing
  // would leave only the cases of the last.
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

  // One wait for each start: when it ends, the notice appears only if a comparison is still
  // running, so quick ones do not make it flicker.
  comparingNotice_->setSingleShot(true);
  comparingNotice_->setInterval(kBusyNotice);
  connect(comparingNotice_, &QTimer::timeout, this, [this] {
    if (comparison_->Busy()) lblComparing->show();
  });

  connect(dfa, &TfrmDfa::DocumentChanged, this, &TfrmTestCases::RerunAfterEdit);
  connect(dfa, &QWidget::windowTitleChanged, this, &TfrmTestCases::Follow);
  // The signals report only later changes, so both handlers run once by hand. No reference is set
  // yet, so this call only sets the title and the next one only fills the table.
  Follow(dfa->windowTitle());
  RerunAfterEdit();
}

TfrmTestCases::~TfrmTestCases() = default;

bool TfrmTestCases::Busy() const { return comparison_->Busy(); }

QSize TfrmTestCases::sizeHint() const {
  // Room for every column beside the row numbers and the scroll bar.
  const QMargins margins = layout()->contentsMargins();
  // Columns of 500 pixels, row numbers of 30, a frame of 1 on both sides and a scroll bar of 16
  // ask for 548.
  const int table =
      columnsWidth_ + sgCases->verticalHeader()->sizeHint().width() +
      2 * sgCases->frameWidth() +
      style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, sgCases);
  const QSize laidOut = QWidget::sizeHint();
  // The wider of the two wins, so neither the row of buttons nor the table's columns are cut. The
  // height stays the layout's own.
  return {std::max(laidOut.width(), table + margins.left() + margins.right()),
          laidOut.height()};
}

void TfrmTestCases::Follow(const QString& dfaCaption) {
  setWindowTitle(kCaptionPrefix + dfaCaption);
  // The comparison's line names the automaton by its caption.
  if (reference_ != nullptr) Compare();
}

void TfrmTestCases::RerunAfterEdit() {
  if (dfa_ == nullptr) return;
  // A new object for each edit instead of a change to the old one, because a comparison under way
  // may still be reading the old one through its shared pointer.
  compiled_ =
      std::make_shared<const morvane::TCompiledAutomaton>(dfa_->Document());
  model_->SetAutomaton(compiled_);
  // The reference stays the same, but the result on show belongs to the automaton before the edit.
  Compare();
}

void TfrmTestCases::ShowSummary() { lblSummary->setText(model_->Summary()); }

void TfrmTestCases::CaseSelected(const QModelIndex& current) {
  // Rows from CaseCount() on have no case that Case() could return, and the current index is
  // invalid when the table has no current row.
  if (dfa_ == nullptr || !current.isValid() ||
      current.row() >= model_->CaseCount())
    return;
  // Without states the table says so in every row; the test page would
  // say it again in a box at every row.
  if (dfa_->Document().StateCount() == 0) return;
  // Moving through the table thus tests each string in the editor window as its row becomes
  // current.
  dfa_->TestInput(model_->Case(current.row()).Input);
}

void TfrmTestCases::PasteCases(const QString& text) {
  TPastedCases pasted = CasesOfPastedText(text);
  // A refused paste adds nothing, and the message of an earlier action stays in the label.
  if (!pasted.Refusal.isEmpty()) {
    ShowMessage(this, pasted.Refusal, kMessageCaption, TMessageIcon::Warning,
                TMessageButtons::Ok);
    return;
  }
  model_->AddCases(std::move(pasted.Cases));
  // An empty notice is set as well, which clears what an earlier paste or edit left there.
  lblMessage->setText(pasted.Notice);
}

void TfrmTestCases::RemoveSelectedCases() {
  model_->RemoveCases(sgCases->SelectedRows());
}

void TfrmTestCases::cmdOpenCasesClick() {
  const std::filesystem::path path = ShowFilePathDialog(
      this, CasesFileRequest(QFileDialog::AcceptOpen,
                             QStringLiteral("Open Cases...")));
  // An empty path means that no file was chosen.
  if (path.empty()) return;
  OpenCasesFile(path, true);
}

void TfrmTestCases::OpenCasesFile(const std::filesystem::path& path,
                                  bool replace) {
  const QString shown = ShownPath(path);
  morvane::TReadResult<std::string> bytes = morvane::ReadFileBytes(
      path, kMaxCasesFileSize, "a file of cases is at most 256 MiB");
  // The table is still untouched here, so a file that cannot be read costs none of the cases in
  // it, even when they were to be replaced.
  if (!bytes) {
    ShowErrorBox(shown.toLocal8Bit().toStdString() + ": " + bytes.error().Text +
                 ".");
    return;
  }
  // Reading goes on past bad lines: the good cases arrive in Cases and the complaints in Errors,
  // and both may be filled from one file.
  morvane::TCasesReading read =
      morvane::ParseCasesPastErrors(*bytes, shown.toLocal8Bit().toStdString());
  lblMessage->clear();
  if (replace) {
    model_->ReplaceCases(RowsOf(std::move(read.Cases)));
  } else {
    model_->AddCases(RowsOf(std::move(read.Cases)));
  }
  // Shown after the rows are in the table, so the good cases are already there behind the box.
  if (!read.Errors.empty()) {
    ShowMessage(this, BadLinesText(shown, read.Errors), kMessageCaption,
                TMessageIcon::Warning, TMessageButtons::Ok);
  }
}

void TfrmTestCases::cmdSaveCasesClick() {
  const std::vector<const TCaseRow*> own = model_->OwnCases();
  // Counted before the file dialog opens, so the user can back out before choosing a file. With 3
  // of 10 cases unjudged, the question names 3 of 10 and a Yes writes the other 7.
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
    // Any answer but Yes ends the save with nothing written.
    if (answer != TMessageAnswer::Yes) return;
  }
  TFileDialogRequest request = CasesFileRequest(
      QFileDialog::AcceptSave, QStringLiteral("Save Cases..."));
  request.FileName = QStringLiteral("cases.txt");
  const std::filesystem::path path = ShowFilePathDialog(this, request);
  if (path.empty()) return;
  // The whole text is put together in memory first, so SaveAtomically() gets the complete file in
  // one call.
  std::string text;
  for (const TCaseRow* row : own)
    if (row->Judged())
      morvane::AppendCaseLine(text, *row->ExpectAccepted, row->Input);
  // On failure the user sees the reason, and the cases stay in the table for another try.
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
  // Returning before the assignments below keeps the earlier reference and its result in place
  // when the new file cannot be read.
  if (!read) {
    ShowErrorBox(ShownPath(path).toLocal8Bit().toStdString() + ": " +
                 read.error().Text + ".");
    return;
  }
  // The three reference fields must change together: Compare() passes on the automaton with its
  // name, and the header is shown above their result.
  reference_ = std::make_shared<const morvane::TCompiledAutomaton>(*read);
  referenceName_ = ShownPath(path);
  referenceHeader_ = QStringLiteral("Reference: ") + referenceName_;
  Compare();
}

void TfrmTestCases::cmdCompareRegexClick() {
  // The dialog keeps a refused expression for mending; only an automaton
  // comes back.
  const std::optional<TRegexAnswer> answer =
      TfrmRegex::Ask(this, TRegexUse::Reference);
  // After Cancel there is no answer, and the earlier reference stays.
  if (answer) CompareWithRegex(*answer);
}

void TfrmTestCases::CompareWithRegex(const TRegexAnswer& regex) {
  // Sets the same three fields as a reference from a file, so Compare() need not know where the
  // reference came from.
  reference_ =
      std::make_shared<const morvane::TCompiledAutomaton>(regex.Document);
  referenceName_ = FromCodePage(regex.Expression);
  referenceHeader_ = QStringLiteral("Reference: the regular expression ") +
                     VisibleText(regex.Expression);
  Compare();
}

void TfrmTestCases::HideReferenceLines() {
  // The list mixes labels with a button; the casts give its elements one type, without which the
  // loop would not compile.
  for (QWidget* line :
       {static_cast<QWidget*>(lblReference),
        static_cast<QWidget*>(lblComparison),
        static_cast<QWidget*>(lblComparing), static_cast<QWidget*>(lblScore),
        static_cast<QWidget*>(lblHint), static_cast<QWidget*>(cmdShowHint)})
    line->hide();
}

void TfrmTestCases::Compare() {
  // This is reached on edits and caption changes too, often before a reference is chosen; then
  // there is nothing to compare.
  if (reference_ == nullptr || compiled_ == nullptr || dfa_ == nullptr) return;
  // The comparison reads copies and shared automata no edit changes.
  TReferenceComparison comparison{
      compiled_,
      std::make_shared<const morvane::TDfaDocument>(dfa_->Document()),
      reference_, dfa_->windowTitle(), referenceName_};
  // The work writes its result here and ShowComparison() reads it afterwards; the shared pointer
  // keeps it alive for both.
  auto lines = std::make_shared<TReferenceLines>();
  // The header is copied at the start, so a result appears under the reference it was computed
  // from even if referenceHeader_ has changed since. The work has its own copy of the inputs and
  // reads no member of the window.
  comparison_->Start([comparison = std::move(comparison),
                      lines] { *lines = ReferenceLines(comparison); },
                     [this, lines, header = referenceHeader_] {
                       ShowComparison(*lines, header);
                     });
  // Edits in quick succession keep the notice's time from the first.
  if (!comparingNotice_->isActive() && lblComparing->isHidden())
    comparingNotice_->start();
}

void TfrmTestCases::ShowComparison(const TReferenceLines& lines,
                                   const QString& referenceHeader) {
  // A result that comes before the timer fires keeps the notice from appearing at all. Stopping
  // the timer and hiding the notice also lets the next Compare() begin a new wait.
  comparingNotice_->stop();
  lblComparing->hide();
  lblReference->setText(referenceHeader);
  lblReference->show();
  lblComparison->setText(lines.Comparison);
  lblComparison->show();
  lblScore->setText(lines.Score);
  lblScore->setToolTip(lines.ScoreTip);
  // The score and the hint can be empty; hiding them then leaves no blank line above the table.
  lblScore->setVisible(!lines.Score.isEmpty());
  lblHint->setText(lines.Hint);
  lblHint->setVisible(!lines.Hint.isEmpty());
  // Kept for cmdShowHintClick(), as the result itself is gone by the time the button is clicked.
  hintRow_ = lines.HintRow;
  hintCol_ = lines.HintCol;
  // Row 0 means that the hint points at no cell, so there is nothing for the button to show.
  cmdShowHint->setVisible(hintRow_ != 0);
  // Hands over the cases of this comparison even when there are none, so that the model does not
  // go on with those of the previous one.
  model_->SetReferenceCases(lines.Cases);
}

void TfrmTestCases::cmdShowHintClick() {
  if (dfa_ == nullptr || hintRow_ == 0) return;
  // When the editor sits in an MDI window, that window is activated first, so the cell is shown in
  // front. Otherwise this step is skipped and ShowCell() is still called.
  if (auto* window = qobject_cast<QMdiSubWindow*>(dfa_->parentWidget())) {
    if (QMdiArea* area = window->mdiArea()) area->setActiveSubWindow(window);
  }
  dfa_->ShowCell(hintRow_, hintCol_);
}
