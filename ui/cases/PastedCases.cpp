#include "ui/cases/PastedCases.h"

#include <optional>
#include <string>
#include <string_view>

#include "storage/CasesText.h"
#include "ui/text/CodePage.h"

TPastedCases CasesOfPastedText(const QString& text) {
  TPastedCases pasted;
  const std::optional<std::string> bytes = ToCodePage(text);
  if (!bytes) {
    pasted.Refusal = QStringLiteral(
        "The pasted text holds a character outside the 256 characters of "
        "the Windows-1252 code page; nothing was added.");
    return pasted;
  }
  morvane::TCasesReading read = morvane::ParseCasesPastErrors(*bytes, "");
  if (read.Errors.empty()) {
    pasted.Cases.reserve(read.Cases.size());
    for (morvane::TCase& c : read.Cases) {
      TCaseRow row;
      row.ExpectAccepted = c.ExpectAccepted;
      row.Input = std::move(c.Input);
      pasted.Cases.push_back(std::move(row));
    }
    return pasted;
  }
  const std::string_view all = *bytes;
  std::size_t start = 0;
  while (start < all.size()) {
    std::size_t end = all.find('\n', start);
    if (end == std::string_view::npos) end = all.size();
    std::string_view line = all.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) continue;
    TCaseRow row;
    row.Input = std::string(line);
    pasted.Cases.push_back(std::move(row));
  }
  return pasted;
}
