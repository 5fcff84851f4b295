#include "ui/cases/PastedCases.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "storage/CasesText.h"
#include "ui/text/CodePage.h"

namespace {

// The lines a notice names one by one; past these it counts them.
constexpr std::size_t kNamedLines = 5;

// The lines of `all`, split at LF with a CR before it dropped, the empty
// ones too, so that they count as the user counts them.
std::vector<std::string_view> LinesOf(std::string_view all) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < all.size()) {
    std::size_t end = all.find('\n', start);
    if (end == std::string_view::npos) end = all.size();
    std::string_view line = all.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
  }
  return lines;
}

TCaseRow BareString(std::string_view line) {
  TCaseRow row;
  row.Input = std::string(line);
  return row;
}

// "Pasted lines 2, 5 and 9 are not cases; ...", the line numbers from 1.
QString NotCasesNotice(const std::vector<std::size_t>& numbers) {
  if (numbers.size() == 1) {
    return QStringLiteral(
               "Pasted line %1 is not a case; it was added as a string that "
               "expects no verdict.")
        .arg(numbers.front());
  }
  QString list;
  const std::size_t named = std::min(numbers.size(), kNamedLines);
  for (std::size_t i = 0; i < named; ++i) {
    if (i > 0) {
      list += i + 1 == named && named == numbers.size()
                  ? QStringLiteral(" and ")
                  : QStringLiteral(", ");
    }
    list += QString::number(numbers[i]);
  }
  if (named < numbers.size())
    list += QStringLiteral(" and %1 more").arg(numbers.size() - named);
  return QStringLiteral(
             "Pasted lines %1 are not cases; they were added as strings that "
             "expect no verdict.")
      .arg(list);
}

}  // namespace

TPastedCases CasesOfPastedText(const QString& text) {
  TPastedCases pasted;
  const std::optional<std::string> bytes = ToCodePage(text);
  if (!bytes) {
    pasted.Refusal = QStringLiteral(
        "The pasted text holds a character outside the 256 characters of "
        "the Windows-1252 code page; nothing was added.");
    return pasted;
  }
  const std::vector<std::string_view> lines = LinesOf(*bytes);
  // Each line read as a CASES line, as if it were one: a case, a line
  // CASES text skips, or neither.
  morvane::TCasesParser parser("");
  std::vector<TCaseRow> read;
  std::vector<std::size_t> notCases;
  bool anyCase = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const bool fine = parser.Add(lines[i], true);
    std::vector<morvane::TCase> got = parser.TakeCases();
    if (!got.empty()) {
      anyCase = true;
      TCaseRow row;
      row.ExpectAccepted = got.front().ExpectAccepted;
      row.Input = std::move(got.front().Input);
      read.push_back(std::move(row));
    } else if (!fine) {
      notCases.push_back(i + 1);
      read.push_back(BareString(lines[i]));
    }
  }
  if (anyCase) {
    pasted.Cases = std::move(read);
    if (!notCases.empty()) pasted.Notice = NotCasesNotice(notCases);
    return pasted;
  }
  // A list of strings: comments and blank lines of CASES text are strings
  // here too.
  for (const std::string_view line : lines)
    if (!line.empty()) pasted.Cases.push_back(BareString(line));
  return pasted;
}
