// The formats automata are exchanged in, and the import and export of a
// whole file's text in one of them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/DfaDocument.h"
#include "exchange/ExportedAutomaton.h"
#include "exchange/ImportedAutomaton.h"

namespace morvane {

enum class TExchangeFormat { Jff, Json, Att, Tikz };

// The format named `name` ("jff", "json", "att", "tikz"), or none.
[[nodiscard]] std::optional<TExchangeFormat> FormatNamed(std::string_view name);

// The format a file's name ends in: ".jff", ".json", ".att" (also ".txt"
// and ".fst.txt", as the toolkits' text is often named) or ".tex"; none
// for any other.
[[nodiscard]] std::optional<TExchangeFormat> FormatOfFileName(
    std::string_view path);

// Whether the format can be read (all but TikZ).
[[nodiscard]] bool CanImport(TExchangeFormat format);

// The document in `text`, or the refusal (TImportResult's).
[[nodiscard]] TImportResult ImportAutomaton(TExchangeFormat format,
                                            std::string_view text,
                                            bool minimize);

// `doc` as text of the format, its states at `places` where the format
// draws them (.jff and TikZ); CirclePlaces for none.
[[nodiscard]] std::string ExportAutomaton(
    TExchangeFormat format, const TDfaDocument& doc,
    const std::optional<std::vector<TStatePlace>>& places = std::nullopt);

}  // namespace morvane
