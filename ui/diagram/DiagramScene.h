// The automaton's picture as graphics items, drawn from a layout, and the
// run walked on it.
//
// Every item that stands for a part of the automaton carries a key
// (kKeyRole) that names it: "state r", "accept r" (the inner ring of an
// accepting state), "undefined k" (the marked node of a number that is no
// state), "edge s>t", "label s>t", "start", and "symbol" for the byte a run
// stopped at. A node's circle and an edge's line also say how they are
// marked (kLookRole): "" plain, "current", "accepted" or "failed". Nothing
// is selectable: a highlight is the only mark on the picture.
#pragma once

#include <QGraphicsScene>
#include <QString>
#include <cstddef>
#include <map>
#include <utility>
#include <vector>

#include "core/RunStep.h"
#include "core/StateGraph.h"
#include "ui/diagram/DiagramLayout.h"

class QGraphicsEllipseItem;
class QGraphicsPathItem;
class QGraphicsPolygonItem;
class QGraphicsSimpleTextItem;

// An edge's text as drawn: its names as pictures show them, cut to
// kShownLabelLength characters with an ellipsis; Whole is all of it, for
// the tooltip, up to kLongestEdgeText bytes of names (a file can bring in
// names of megabytes). A label of one character that is no letter or digit
// (".", ",", "-") is quoted, as the trace quotes a byte: alone, it would be
// a speck beside its edge, and drawn in larger, bold type.
struct TEdgeText {
  QString Shown;
  QString Whole;
  bool LoneMark = false;
};
inline constexpr int kShownLabelLength = 24;
inline constexpr std::size_t kLongestEdgeText = 1024;
[[nodiscard]] TEdgeText EdgeText(const morvane::TStateEdge& edge);

class TDiagramScene : public QGraphicsScene {
  Q_OBJECT

 public:
  static constexpr int kKeyRole = 0;
  static constexpr int kLookRole = 1;

  explicit TDiagramScene(QObject* parent = nullptr);

  // Draws `graph` at the places of `layout` (made for it) in place of the
  // earlier picture, and the highlight of the step shown last.
  void ShowGraph(const morvane::TStateGraph& graph,
                 const TDiagramLayout& layout);

  // Marks where `step` stands: its state and the transition into it, or
  // for a closing line the outcome. The empty step marks nothing. Parts
  // the picture lacks (a trace of an earlier automaton) are not marked.
  void ShowStep(const morvane::TRunStep& step);

  // Where the marked nodes lie; empty when none is marked.
  [[nodiscard]] QRectF MarkedArea() const;

  // The item keyed `key`, or nullptr.
  [[nodiscard]] QGraphicsItem* Item(const QString& key) const;

 private:
  struct TNode {
    QGraphicsEllipseItem* Circle = nullptr;
    QGraphicsEllipseItem* Inner = nullptr;  // accepting states only
    bool Undefined = false;  // the mark of a number that is no state
  };
  struct TEdge {
    QGraphicsPathItem* Line = nullptr;
    QGraphicsPolygonItem* Head = nullptr;
    QGraphicsSimpleTextItem* Label = nullptr;
    bool LoneMark = false;  // the label's type, as TEdgeText's
    bool ToUndefined = false;
  };
  enum class TLook { Normal, Current, Accepted, Failed };

  void AddNode(TNode& node, const TLaidOutNode& place, const QString& number,
               bool accepting, bool undefined, const QString& key);
  TEdge AddEdge(const TLaidOutEdge& place, const TEdgeText* text,
                bool toUndefined, const QString& key);
  void AddSymbolTag(const TNode& node, const std::string& symbol);
  static QString LookName(TLook look);
  static void Style(TNode& node, TLook look);
  static void Style(TEdge& edge, TLook look);
  [[nodiscard]] TNode* StateNode(int state);
  [[nodiscard]] TEdge* EdgeBetween(int source, int target);
  void ApplyStep();

  void Mark(TNode* node, TLook look);
  void Mark(TEdge* edge, TLook look);

  std::vector<TNode> states_;                   // [r - 1]
  std::map<int, TNode> undefined_;              // by the number named
  std::map<std::pair<int, int>, TEdge> edges_;  // by source and target
  TEdge start_;
  morvane::TRunStep step_;
  // What ApplyStep marked, to be drawn plainly again.
  std::vector<TNode*> markedNodes_;
  std::vector<TEdge*> markedEdges_;
  QGraphicsSimpleTextItem* symbolTag_ = nullptr;
  QRectF picture_;  // the scene's area without the symbol's tag
};
