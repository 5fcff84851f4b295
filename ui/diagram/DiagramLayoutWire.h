// What the program sends the layout program and what it answers, as bytes
// through the layout program's standard input and output.
//
// Both are Qt data streams (Qt 6.4 format) behind a tag of their own, so a
// stray or cut message is told from a whole one. A reader checks every
// count against the bytes left and every state number against the graph,
// and refuses the message rather than reading past its end or indexing
// out of range.
#pragma once

#include <QByteArray>
#include <optional>
#include <string>
#include <vector>

#include "core/StateGraph.h"
#include "ui/diagram/DiagramLayout.h"

struct TLayoutRequest {
  // The edges' Names are not sent: Labels carry their text.
  morvane::TStateGraph Graph;
  std::vector<std::string> Labels;  // UTF-8, as Graph.Edges
  TLayoutStyle Style = TLayoutStyle::Ranked;
  // The layout program ends itself after this long, in case the program
  // that asked is gone without ending it.
  int Seconds = 0;
};

[[nodiscard]] QByteArray WriteLayoutRequest(const TLayoutRequest& request);
[[nodiscard]] std::optional<TLayoutRequest> ReadLayoutRequest(
    const QByteArray& bytes);

[[nodiscard]] QByteArray WriteLayout(const TDiagramLayout& layout);
// A layout for `graph`: one place for each of its states, numbers that are
// no state and edges, or none at all with an Error.
[[nodiscard]] std::optional<TDiagramLayout> ReadLayout(
    const QByteArray& bytes, const morvane::TStateGraph& graph);
