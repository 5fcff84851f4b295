#include "ui/trace/TraceModel.h"

#include <algorithm>
#include <climits>
#include <string>
#include <string_view>
#include <utility>

#include "ui/text/CodePage.h"

namespace {

// The mark of a cut: outside the code page, so no input byte looks like it.
const QString kCutMark = QStringLiteral("\u22EF");

}  // namespace

TTraceModel::TTraceModel(QObject* parent) : TResettableModel(parent) {}

int TTraceModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : rows_;
}

QModelIndex TTraceModel::index(int row, int column,
                               const QModelIndex& parent) const {
  const bool inside =
      row >= 0 && row < rows_ && column == 0 && !parent.isValid();
  return inside ? createIndex(row, 0) : QModelIndex();
}

QVariant TTraceModel::data(const QModelIndex& index, int role) const {
  // Views ask about the invalid index as a matter of course; any other
  // index must be one of ours, and checkIndex says so loudly when it is not.
  if (!index.isValid() || !checkIndex(index, CheckIndexOption::ParentIsInvalid))
    return {};
  const auto row = static_cast<std::size_t>(index.row());
  switch (role) {
    case Qt::DisplayRole:
      return ShownLine(row);
    case kFullLineRole:
      return FromCodePage(run_->Line(row));
    case Qt::ToolTipRole:
      return CutLineTip(row);
    default:
      return {};
  }
}

QVariant TTraceModel::CutLineTip(std::size_t i) const {
  const std::size_t length = run_->Line(i).size();
  if (length <= kLongLine) return {};
  return QStringLiteral(
             "A line of %1 characters, shown in part.\n"
             "Ctrl+C copies the whole line.")
      .arg(length);
}

QString TTraceModel::ShownLine(std::size_t i) const {
  const std::string line = run_->Line(i);
  if (line.size() <= kLongLine) return VisibleText(line);
  // Line i shows the first i bytes of the input right after its opening
  // "[", so its state marker starts at 1 + i; the end-of-input line has it
  // after the whole input, which is the same place. The window always
  // starts the same distance before the marker, so the state stands in the
  // same column of every row, also near the end of the input, where the
  // window is cut short by the end of the line.
  const std::size_t marker = 1 + i;
  const std::size_t first = marker > kShownBefore ? marker - kShownBefore : 0;
  const std::size_t last = std::min(first + kShownLength, line.size());
  QString shown;
  if (first > 0) shown += kCutMark;
  shown += VisibleText(std::string_view(line).substr(first, last - first));
  if (last < line.size()) shown += kCutMark;
  return shown;
}

void TTraceModel::SetRun(morvane::TTestRun run) {
  const TModelReset reset(this);
  run_.emplace(std::move(run));
  // A view cannot hold more rows than an int counts; no line edit gets near.
  rows_ = static_cast<int>(std::min<std::size_t>(run_->LineCount(), INT_MAX));
}
