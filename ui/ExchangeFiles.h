// File > Import and File > Export: automata in the formats of other tools,
// read into a new window and written from the window in front.
#pragma once

#include <QString>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/DfaDocument.h"
#include "exchange/ExportedAutomaton.h"

// The file-type filters of the dialogs, in Qt's form, the first one chosen
// at first: for import every readable type together, then each format; for
// export each format.
[[nodiscard]] QString ImportFilter();
[[nodiscard]] QString ExportFilter();

// The automaton in the file at `path`, its format told by the file's type,
// or the refusal that names the file: "PATH: line 4: ...".
struct TImportedFile {
  std::optional<morvane::TDfaDocument> Document;
  std::string Error;
};
[[nodiscard]] TImportedFile ImportFile(const std::filesystem::path& path);

// Writes `doc` in the format of the file's type through the atomic save;
// "" on success, otherwise the reason, naming the file. `places` are where
// .jff and TikZ draw the states.
[[nodiscard]] std::string ExportFile(
    const morvane::TDfaDocument& doc, const std::filesystem::path& path,
    const std::vector<morvane::TStatePlace>& places);

// Where the diagram's Graphviz layout puts the states of `doc`, in
// centimetres, y upwards. The layout runs in the layout program, waited
// for at most a few seconds; without it (a layout that fails or takes too
// long) the states stand on a circle (CirclePlaces).
[[nodiscard]] std::vector<morvane::TStatePlace> DiagramPlaces(
    const morvane::TDfaDocument& doc);
