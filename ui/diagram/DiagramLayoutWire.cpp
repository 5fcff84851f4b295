/*
 * Packs layout requests and finished layouts into byte arrays and unpacks them again, for two
 * processes that share nothing but a pipe. Both kinds start with a tag and then hold their fields
 * in a fixed order, with a count before each list except the accepting flags, whose number is the
 * state count. The readers must take the fields in exactly the order the writers put them, so a
 * change to one side needs the same change to the other. Reading gives either a complete value or
 * nothing: a wrong tag, an impossible count, missing or leftover bytes and contents that do not
 * fit together are all refused.
 */
#include "ui/diagram/DiagramLayoutWire.h"

#include <QDataStream>
#include <QIODevice>
#include <algorithm>
#include <cstdint>

namespace {

// Different tags keep a request from being read as a layout, or the other way round.
constexpr quint32 kRequestTag = 0x4D4C5251;  // "MLRQ"
constexpr quint32 kLayoutTag = 0x4D4C4159;   // "MLAY"

// The stream version fixes how Qt encodes its types, so it is set before anything is written, and
// both readers set the same one.
void Begin(QDataStream& out, quint32 tag) {
  out.setVersion(QDataStream::Qt_6_4);
  out << tag;
}

// A count of items of at least `itemBytes` bytes each, refused when the
// bytes left cannot hold them.
std::optional<std::size_t> Count(QDataStream& in, std::size_t itemBytes) {
  quint32 count = 0;
  in >> count;
  if (in.status() != QDataStream::Ok) return std::nullopt;
  const qint64 left = in.device()->bytesAvailable();
  // Checked before the caller resizes a list, so a damaged count cannot ask for huge memory: 1,000
  // points of 16 bytes need 16,000 bytes and are refused when 100 are left. The product is taken
  // in 64 bits, since a large 32-bit count times the item size would overflow 32.
  if (static_cast<qint64>(count) * static_cast<qint64>(itemBytes) > left)
    return std::nullopt;
  return count;
}

void Put(QDataStream& out, QPointF p) { out << p.x() << p.y(); }
void Put(QDataStream& out, QRectF r) {
  out << r.x() << r.y() << r.width() << r.height();
}
// Four doubles, 32 bytes in all, which is the item size ReadLayout counts nodes with.
void Put(QDataStream& out, const TLaidOutNode& node) {
  Put(out, node.Centre);
  out << node.Size.width() << node.Size.height();
}
void Put(QDataStream& out, const TLaidOutEdge& edge) {
  out << quint32(edge.Curve.size());
  for (const QPointF p : edge.Curve) Put(out, p);
  Put(out, edge.Tip);
  out << edge.HasTip;
  Put(out, edge.Label);
}

void Get(QDataStream& in, QPointF& p) {
  double x = 0, y = 0;
  in >> x >> y;
  p = {x, y};
}
void Get(QDataStream& in, QRectF& r) {
  double x = 0, y = 0, w = 0, h = 0;
  in >> x >> y >> w >> h;
  r = {x, y, w, h};
}
void Get(QDataStream& in, TLaidOutNode& node) {
  Get(in, node.Centre);
  double w = 0, h = 0;
  in >> w >> h;
  node.Size = {w, h};
}
// Unlike the other readers this one reports failure, because the curve has a count of its own that
// may be refused. A point is two doubles, hence 16 bytes an item.
bool Get(QDataStream& in, TLaidOutEdge& edge) {
  const std::optional<std::size_t> points = Count(in, 2 * sizeof(double));
  if (!points) return false;
  edge.Curve.resize(*points);
  for (QPointF& p : edge.Curve) Get(in, p);
  Get(in, edge.Tip);
  in >> edge.HasTip;
  Get(in, edge.Label);
  return in.status() == QDataStream::Ok;
}

// Whether the graph is one the layout can index: every source a state,
// every target a state or one of the numbers listed, ascending, as no
// state.
bool Consistent(const morvane::TStateGraph& graph) {
  if (graph.StateCount < 0 ||
      graph.Accepting.size() != static_cast<std::size_t>(graph.StateCount))
    return false;
  const std::vector<int>& undefined = graph.UndefinedTargets;
  // The layout finds the node of such a number by binary search and takes its position as an
  // index, so the list must ascend without repeats: 5, 7 passes, while 7, 5 and 5, 5 are refused.
  if (!std::is_sorted(undefined.begin(), undefined.end()) ||
      std::adjacent_find(undefined.begin(), undefined.end()) != undefined.end())
    return false;
  if (std::any_of(undefined.begin(), undefined.end(),
                  [&](int n) { return graph.IsState(n); }))
    return false;
  // An edge to an unlisted number would index the wrong node or none: with 3 states and only 7
  // listed, a search for 9 ends at position 1, past the single node.
  return std::all_of(
      graph.Edges.begin(), graph.Edges.end(),
      [&](const morvane::TStateEdge& edge) {
        return graph.IsState(edge.Source) &&
               (graph.IsState(edge.Target) ||
                std::binary_search(undefined.begin(), undefined.end(),
                                   edge.Target));
      });
}

}  // namespace

QByteArray WriteLayoutRequest(const TLayoutRequest& request) {
  QByteArray bytes;
  QDataStream out(&bytes, QIODevice::WriteOnly);
  Begin(out, kRequestTag);
  const morvane::TStateGraph& graph = request.Graph;
  out << qint32(request.Style == TLayoutStyle::Quick) << qint32(request.Seconds)
      << qint32(graph.StateCount);
  for (const bool accepting : graph.Accepting) out << accepting;
  out << quint32(graph.Edges.size());
  for (const morvane::TStateEdge& edge : graph.Edges)
    out << qint32(edge.Source) << qint32(edge.Target);
  out << quint32(graph.UndefinedTargets.size());
  for (const int target : graph.UndefinedTargets) out << qint32(target);
  // Labels have a count of their own, which the reader does not compare with that of the edges;
  // the layout leaves an edge past the last label without text.
  out << quint32(request.Labels.size());
  for (const std::string& label : request.Labels)
    out << QByteArray::fromStdString(label);
  return bytes;
}

std::optional<TLayoutRequest> ReadLayoutRequest(const QByteArray& bytes) {
  QDataStream in(bytes);
  in.setVersion(QDataStream::Qt_6_4);
  quint32 tag = 0;
  qint32 quick = 0, seconds = 0, states = 0;
  in >> tag >> quick >> seconds >> states;
  // Each accepting flag takes one byte, so more states than bytes left cannot be genuine; this is
  // settled before the list is resized.
  if (in.status() != QDataStream::Ok || tag != kRequestTag || states < 0 ||
      states > in.device()->bytesAvailable())
    return std::nullopt;
  TLayoutRequest request;
  request.Style = quick != 0 ? TLayoutStyle::Quick : TLayoutStyle::Ranked;
  request.Seconds = seconds;
  morvane::TStateGraph& graph = request.Graph;
  graph.StateCount = states;
  graph.Accepting.resize(static_cast<std::size_t>(states));
  for (std::size_t i = 0; i < graph.Accepting.size(); ++i) {
    bool accepting = false;
    in >> accepting;
    graph.Accepting[i] = accepting;
  }
  // An edge is two 32-bit numbers, 8 bytes.
  const std::optional<std::size_t> edges = Count(in, 8);
  if (!edges) return std::nullopt;
  graph.Edges.resize(*edges);
  for (morvane::TStateEdge& edge : graph.Edges) {
    qint32 source = 0, target = 0;
    in >> source >> target;
    edge.Source = source;
    edge.Target = target;
  }
  const std::optional<std::size_t> undefined = Count(in, 4);
  if (!undefined) return std::nullopt;
  graph.UndefinedTargets.resize(*undefined);
  for (int& target : graph.UndefinedTargets) {
    qint32 number = 0;
    in >> number;
    target = number;
  }
  // A byte array is written with a 4-byte length in front, so even an empty label takes 4 bytes.
  const std::optional<std::size_t> labels = Count(in, 4);
  if (!labels) return std::nullopt;
  request.Labels.resize(*labels);
  for (std::string& label : request.Labels) {
    QByteArray text;
    in >> text;
    label = text.toStdString();
  }
  // One check of the status covers all the reads above, since a stream that has failed stays
  // failed. Only then is the graph itself checked, as the layout indexes its lists by these
  // numbers without checking them again.
  if (in.status() != QDataStream::Ok || !in.atEnd() || !Consistent(graph))
    return std::nullopt;
  return request;
}

QByteArray WriteLayout(const TDiagramLayout& layout) {
  QByteArray bytes;
  QDataStream out(&bytes, QIODevice::WriteOnly);
  Begin(out, kLayoutTag);
  out << layout.Error;
  Put(out, layout.Bounds);
  out << quint32(layout.States.size());
  for (const TLaidOutNode& node : layout.States) Put(out, node);
  out << quint32(layout.Undefined.size());
  for (const TLaidOutNode& node : layout.Undefined) Put(out, node);
  Put(out, layout.Start);
  out << quint32(layout.Edges.size());
  for (const TLaidOutEdge& edge : layout.Edges) Put(out, edge);
  return bytes;
}

// The graph is the one the request was made from; it tells how many nodes and edges a full answer
// must have.
std::optional<TDiagramLayout> ReadLayout(const QByteArray& bytes,
                                         const morvane::TStateGraph& graph) {
  QDataStream in(bytes);
  in.setVersion(QDataStream::Qt_6_4);
  quint32 tag = 0;
  TDiagramLayout layout;
  in >> tag >> layout.Error;
  if (in.status() != QDataStream::Ok || tag != kLayoutTag) return std::nullopt;
  Get(in, layout.Bounds);
  constexpr std::size_t kNodeBytes = 4 * sizeof(double);
  for (std::vector<TLaidOutNode>* nodes : {&layout.States, &layout.Undefined}) {
    const std::optional<std::size_t> count = Count(in, kNodeBytes);
    if (!count) return std::nullopt;
    nodes->resize(*count);
    for (TLaidOutNode& node : *nodes) Get(in, node);
  }
  // The start arrow is written even for an empty layout, as an edge without points, so it is read
  // in every case.
  if (!Get(in, layout.Start)) return std::nullopt;
  // One byte is a loose lower bound, as even an edge without points takes 53; the loop below stops
  // at the first edge that cannot be read.
  const std::optional<std::size_t> edges = Count(in, 1);
  if (!edges) return std::nullopt;
  layout.Edges.resize(*edges);
  for (TLaidOutEdge& edge : layout.Edges)
    if (!Get(in, edge)) return std::nullopt;
  if (in.status() != QDataStream::Ok || !in.atEnd()) return std::nullopt;
  const bool empty =
      layout.States.empty() && layout.Undefined.empty() && layout.Edges.empty();
  const bool whole =
      layout.States.size() == static_cast<std::size_t>(graph.StateCount) &&
      layout.Undefined.size() == graph.UndefinedTargets.size() &&
      layout.Edges.size() == graph.Edges.size();
  // An answer with an error text must hold no nodes or edges, and one without must match the graph
  // in full: for 3 states, 1 undefined target and 4 edges, exactly 3, 1 and 4 entries. Whoever
  // draws the layout can then use the graph's indices on its lists.
  if (!(layout.Error.isEmpty() ? whole : empty)) return std::nullopt;
  return layout;
}
