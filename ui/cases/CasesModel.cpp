/*
 * Holds the cases in one vector, the first referenceCount_ of them the reference's and the rest
 * the user's own; the empty row at index CaseCount() has no element behind it. Each input is run
 * when it is stored and again when the automaton changes, so data() only formats stored outcomes.
 * Cell edits go from setData() to SetExpected() or SetInput(), which check the text before they
 * touch a row. Changes to the number of rows happen between Qt's begin and end calls, and
 * SummaryChanged follows once the rows are in their final state.
 */
#include "ui/cases/CasesModel.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <algorithm>
#include <utility>

#include "core/RunTrace.h"
#include "storage/EscapedText.h"
#include "ui/text/CodePage.h"

namespace {

// Pass and fail are told by their words and marks; the colours only help.
const QString kPassText = QStringLiteral("\u2713 pass");
const QString kFailText = QStringLiteral("\u2717 FAIL");
const QString kChangedMark = QStringLiteral(" \u25B2 changed");
const QColor kPassColour(0xd8, 0xf0, 0xd8);
const QColor kFailColour(0xf8, 0xd0, 0xd0);

// More than the verdict counts: two runs that both reject but stop at positions 3 and 5 are
// different, so a case can be marked changed while it still passes.
bool SameOutcome(const morvane::TRunOutcome& a, const morvane::TRunOutcome& b) {
  return a.Refused == b.Refused && a.Ending == b.Ending &&
         a.Position == b.Position && a.State == b.State &&
         a.Symbol == b.Symbol && a.UndefinedState == b.UndefinedState;
}

QString ExpectedText(const TCaseRow& row) {
  if (!row.ExpectAccepted) return {};
  const QString verdict =
      *row.ExpectAccepted ? QStringLiteral("Accept") : QStringLiteral("Reject");
  return row.FromReference ? verdict + QStringLiteral(" (reference)") : verdict;
}

QString StoppedText(const morvane::TRunOutcome& outcome) {
  if (outcome.Refused) return {};
  // Only 1 takes the singular; a run that stopped at once reads "after 0 characters".
  return outcome.Position == 1
             ? QStringLiteral("after 1 character")
             : QStringLiteral("after %1 characters").arg(outcome.Position);
}

}  // namespace

TCasesModel::TCasesModel(QObject* parent) : QAbstractTableModel(parent) {}

// These samples have to keep step with the texts that ExpectedText(), StoppedText() and Display()
// build, or a column sized from them may be too narrow.
QString TCasesModel::WidestText(int column) {
  switch (column) {
    case kExpected:
      return QStringLiteral("Reject (reference)");
    case kResult:
      return QStringLiteral("ERROR at end of string (REJECTED)");
    case kStopped:
      return QStringLiteral("after 8888 characters");
    case kPass:
      return kFailText + kChangedMark;
    default:
      return {};
  }
}

int TCasesModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : CaseCount() + 1;
}

int TCasesModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kColumnCount;
}

QVariant TCasesModel::headerData(int section, Qt::Orientation orientation,
                                 int role) const {
  if (role != Qt::DisplayRole) return {};
  if (orientation == Qt::Vertical) {
    return section < CaseCount() ? QVariant(section + 1)
                                 : QVariant(QStringLiteral("*"));
  }
  switch (section) {
    case kExpected:
      return QStringLiteral("Expected");
    case kString:
      return QStringLiteral("String");
    case kResult:
      return QStringLiteral("Result");
    case kStopped:
      return QStringLiteral("Stopped");
    case kPass:
      return QStringLiteral("Pass");
    default:
      return {};
  }
}

Qt::ItemFlags TCasesModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  const Qt::ItemFlags shown = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  // The empty row counts as the user's own, which is what lets typing there add a case. With 3
  // reference rows and 2 own cases, rows 3, 4 and the empty row 5 can be edited, rows 0 to 2
  // cannot.
  const bool own = index.row() >= referenceCount_;
  const bool editable =
      index.column() == kExpected || index.column() == kString;
  return own && editable ? shown | Qt::ItemIsEditable : shown;
}

QVariant TCasesModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || !checkIndex(index, CheckIndexOption::ParentIsInvalid))
    return {};
  // This has to come before Case(): the empty row is a valid index for checkIndex() but lies one
  // past the end of rows_.
  if (index.row() >= CaseCount()) return {};  // the empty row
  const TCaseRow& row = Case(index.row());
  switch (role) {
    case Qt::DisplayRole:
      return Display(row, index.column());
    case Qt::EditRole:
      // The editor gets the whole string with its escapes, not the display text, because
      // SetInput() reads what comes back through Unescape().
      if (index.column() == kString)
        return FromCodePage(morvane::Escaped(row.Input));
      if (index.column() == kExpected && row.ExpectAccepted)
        return *row.ExpectAccepted ? QStringLiteral("accept")
                                   : QStringLiteral("reject");
      return {};
    case kInputRole:
      return FromCodePage(row.Input);
    case kPassRole:
      return row.Judged() ? QVariant(row.Passes()) : QVariant();
    case Qt::BackgroundRole:
      if (index.column() != kPass || !row.Judged()) return {};
      return QBrush(row.Passes() ? kPassColour : kFailColour);
    case Qt::FontRole:
      if (!row.Changed && !row.FromReference) return {};
      {
        QFont font;
        font.setBold(row.Changed);
        font.setItalic(row.FromReference);
        return font;
      }
    case Qt::ToolTipRole:
      // In the string column the length tip wins over the reference tip, so a long reference
      // string tells its size there and its origin in the other columns.
      if (index.column() == kString && row.Input.size() > kShownTextLength)
        return QStringLiteral("A string of %1 characters, shown in part.")
            .arg(row.Input.size());
      if (row.FromReference)
        return QStringLiteral(
            "A string on which the automaton and the reference differ.");
      return {};
    default:
      return {};
  }
}

QVariant TCasesModel::Display(const TCaseRow& row, int column) const {
  switch (column) {
    case kExpected:
      return ExpectedText(row);
    case kString:
      return ShownText(row.Input);
    case kResult:
      return row.Outcome.Refused ? FromCodePage(morvane::kNoStatesRefusal)
                                 : VisibleText(row.Outcome.ClosingLine());
    case kStopped:
      return StoppedText(row.Outcome);
    case kPass: {
      // A case without an expected verdict can still have changed; it shows the mark alone,
      // without the space that sets it off from a verdict.
      if (!row.Judged())
        return row.Changed ? kChangedMark.trimmed() : QString();
      const QString verdict = row.Passes() ? kPassText : kFailText;
      return row.Changed ? verdict + kChangedMark : verdict;
    }
    default:
      return {};
  }
}

bool TCasesModel::setData(const QModelIndex& index, const QVariant& value,
                          int role) {
  // The flags test keeps out the reference's rows and the computed columns, so past this point the
  // column is either kExpected or kString.
  if (role != Qt::EditRole || !index.isValid() ||
      !checkIndex(index, CheckIndexOption::ParentIsInvalid) ||
      !(flags(index) & Qt::ItemIsEditable))
    return false;
  const QString text = value.toString();
  if (index.column() == kExpected) return SetExpected(index.row(), text);
  return SetInput(index.row(), text);
}

// Nothing is run again here: the verdict is only compared with the stored outcome, in Passes().
// Empty text on an existing case clears its expectation, and the case is no longer judged.
bool TCasesModel::SetExpected(int row, const QString& text) {
  const QString word = text.trimmed().toLower();
  std::optional<bool> expected;
  if (word == QLatin1String("accept") || word == QLatin1String("+")) {
    expected = true;
  } else if (word == QLatin1String("reject") || word == QLatin1String("-")) {
    expected = false;
  } else if (!word.isEmpty()) {
    emit EditRefused(
        QStringLiteral("An expected verdict is \"accept\" or \"reject\" "
                       "(\"+\" or \"-\"), or nothing."));
    return false;
  }
  // The new case takes the empty row's number, so `row` stays right: with 5 cases, row 5 is the
  // empty row, and after the append rows_[5] is the new case.
  if (row == CaseCount()) {
    if (!expected) return false;  // nothing typed in the empty row
    AppendEmptyCase();
  }
  TCaseRow& c = rows_[static_cast<std::size_t>(row)];
  c.ExpectAccepted = expected;
  // The whole row is reported, since the pass cell's text and colour depend on the edited cell.
  emit dataChanged(index(row, 0), index(row, kColumnCount - 1));
  emit SummaryChanged();
  return true;
}

bool TCasesModel::SetInput(int row, const QString& text) {
  const std::optional<std::string> typed = ToCodePage(text);
  if (!typed) {
    emit EditRefused(QStringLiteral(
        "A string holds only the 256 characters of the Windows-1252 code "
        "page; write other bytes as \\xHH."));
    return false;
  }
  std::string input;
  // The bytes go into a local first, so a bad escape leaves the case and its outcome as they were.
  if (const std::string why = morvane::Unescape(*typed, input); !why.empty()) {
    emit EditRefused(VisibleText(why));
    return false;
  }
  if (row == CaseCount()) {
    // An existing case may be emptied to test the empty string. In the empty row, empty text adds
    // nothing; there such a case is made by typing a verdict.
    if (text.isEmpty()) return false;  // nothing typed in the empty row
    AppendEmptyCase();
  }
  TCaseRow& c = rows_[static_cast<std::size_t>(row)];
  c.Input = std::move(input);
  c.Outcome = Run(c.Input);
  c.Changed = false;  // a new string has no earlier result
  emit dataChanged(index(row, 0), index(row, kColumnCount - 1));
  emit SummaryChanged();
  return true;
}

void TCasesModel::AppendEmptyCase() {
  // The case comes in where the empty row was, and the empty row moves on
  // below it.
  const int row = CaseCount();
  beginInsertRows(QModelIndex(), row, row);
  TCaseRow c;
  // The empty string is run at once, so a case made by typing only a verdict is judged on a real
  // outcome. The callers emit SummaryChanged after filling in the rest.
  c.Outcome = Run(c.Input);
  rows_.push_back(std::move(c));
  endInsertRows();
}

// Without an automaton a run counts as refused, so a judged case fails until one is set.
morvane::TRunOutcome TCasesModel::Run(const std::string& input) const {
  if (automaton_ == nullptr) {
    morvane::TRunOutcome refused;
    refused.Refused = true;
    return refused;
  }
  return automaton_->Verdict(input);
}

void TCasesModel::SetAutomaton(
    std::shared_ptr<const morvane::TCompiledAutomaton> automaton) {
  automaton_ = std::move(automaton);
  for (TCaseRow& row : rows_) {
    const morvane::TRunOutcome outcome = Run(row.Input);
    // The comparison must come before the old outcome is overwritten. The mark is worked out anew
    // each time, so setting an equivalent automaton again clears it. A case first run without an
    // automaton changes from refused once a run is carried out.
    row.Changed = !SameOutcome(outcome, row.Outcome);
    row.Outcome = outcome;
  }
  if (!rows_.empty())
    emit dataChanged(index(0, 0), index(CaseCount() - 1, kColumnCount - 1));
  emit SummaryChanged();
}

void TCasesModel::AddCases(std::vector<TCaseRow> cases) {
  if (cases.empty()) return;
  const int first = CaseCount();
  beginInsertRows(QModelIndex(), first,
                  first + static_cast<int>(cases.size()) - 1);
  rows_.reserve(rows_.size() + cases.size());
  for (TCaseRow& c : cases) {
    // Whatever the caller set is overridden, because a row appended here lies in the user's part
    // of the vector and the flag must agree with that.
    c.FromReference = false;
    c.Outcome = Run(c.Input);
    c.Changed = false;
    rows_.push_back(std::move(c));
  }
  endInsertRows();
  emit SummaryChanged();
}

void TCasesModel::ReplaceCases(std::vector<TCaseRow> cases) {
  const int own = CaseCount() - referenceCount_;
  if (own > 0) {
    // Qt's row ranges include both ends: with 3 reference rows among 5 cases, rows 3 to 4 go.
    beginRemoveRows(QModelIndex(), referenceCount_, CaseCount() - 1);
    rows_.resize(static_cast<std::size_t>(referenceCount_));
    endRemoveRows();
  }
  AddCases(std::move(cases));
  // AddCases() returns without a signal for an empty list, so the removal is reported here.
  emit SummaryChanged();
}

void TCasesModel::SetReferenceCases(const std::vector<TReferenceCase>& cases) {
  if (referenceCount_ > 0) {
    beginRemoveRows(QModelIndex(), 0, referenceCount_ - 1);
    rows_.erase(rows_.begin(), rows_.begin() + referenceCount_);
    // The count must drop before endRemoveRows(), when views may ask for flags again: the user's
    // cases now start at row 0.
    referenceCount_ = 0;
    endRemoveRows();
  }
  if (!cases.empty()) {
    beginInsertRows(QModelIndex(), 0, static_cast<int>(cases.size()) - 1);
    std::vector<TCaseRow> added;
    added.reserve(cases.size());
    for (const TReferenceCase& c : cases) {
      TCaseRow row;
      row.ExpectAccepted = c.ReferenceAccepts;
      row.Input = c.Input;
      row.FromReference = true;
      row.Outcome = Run(row.Input);
      added.push_back(std::move(row));
    }
    rows_.insert(rows_.begin(), std::make_move_iterator(added.begin()),
                 std::make_move_iterator(added.end()));
    // As above, the count is set before the views hear of the new rows, or these would pass for
    // the user's own and be editable.
    referenceCount_ = static_cast<int>(cases.size());
    endInsertRows();
  }
  emit SummaryChanged();
}

void TCasesModel::RemoveCases(std::vector<int> rows) {
  // From the bottom up, each run of neighbouring rows as one removal.
  std::sort(rows.begin(), rows.end());
  // A row listed twice would be removed twice, the second time taking the case that had moved into
  // its place.
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  std::erase_if(rows, [this](int row) {
    return row < referenceCount_ || row >= CaseCount();
  });
  // Removing the highest rows first keeps the lower numbers valid. For 4, 5 and 7, row 7 goes
  // first, then 4 to 5 together.
  while (!rows.empty()) {
    const int last = rows.back();
    int first = last;
    rows.pop_back();
    while (!rows.empty() && rows.back() == first - 1) {
      first = rows.back();
      rows.pop_back();
    }
    beginRemoveRows(QModelIndex(), first, last);
    rows_.erase(rows_.begin() + first, rows_.begin() + last + 1);
    endRemoveRows();
  }
  emit SummaryChanged();
}

// The pointers lead into rows_, so they hold only until cases are next added or removed.
std::vector<const TCaseRow*> TCasesModel::OwnCases() const {
  std::vector<const TCaseRow*> own;
  own.reserve(rows_.size() - static_cast<std::size_t>(referenceCount_));
  for (std::size_t i = static_cast<std::size_t>(referenceCount_);
       i < rows_.size(); ++i)
    own.push_back(&rows_[i]);
  return own;
}

// Passes() implies Judged(), so the first number cannot exceed the second; a refused run of a
// judged case counts only in the second. Without judged cases the text is "0 of 0 cases pass".
QString TCasesModel::Summary() const {
  int judged = 0;
  int passing = 0;
  for (const TCaseRow& row : rows_) {
    judged += row.Judged() ? 1 : 0;
    passing += row.Passes() ? 1 : 0;
  }
  return QStringLiteral("%1 of %2 cases pass").arg(passing).arg(judged);
}
