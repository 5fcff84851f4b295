// The automaton's picture as graphics items, drawn from a layout, and the
// run walked on it.
//
// Every item that stands for a part of the automaton carries a key
// (kKeyRole) that names it: "state r", "accept r" (the inner ring of an
// accepting state), "undefined k" (the marked node of a number that is no
// state), "edge s>t", "label s>t", "start", and "symbol" for the byte a run
// stopped at. A node's circle and an edge's line also say how they are
// marked (kLookRole): "" plain, "current", "accepted" or "failed".
//
// The picture is also where the automaton is edited. The scene reads the
// mouse and the keys and asks for edits by its signals; the diagram window
// makes them as the grid does. A drag from the middle of a state moves it;
// a drag from its rim, or with Shift held, draws an arrow to the state it
// ends on. A double-click on the paper asks for a state there. A click on
// an edge selects it ("selected edge", drawn over it); Tab and Shift+Tab
// move the focus from state to state ("focus", a dashed ring), the arrows
// move the focused state, "T" asks for its transitions and Delete removes
// the selected edge or else the focused state.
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
class QGraphicsLineItem;
class QGraphicsSceneContextMenuEvent;
class QGraphicsSceneMouseEvent;
class QKeyEvent;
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

  // The graph and the places drawn, moves included.
  [[nodiscard]] const morvane::TStateGraph& Graph() const { return graph_; }
  [[nodiscard]] const TDiagramLayout& Layout() const { return layout_; }
  // Puts state `state`'s centre at `centre`, its edges routed anew.
  void MoveState(int state, QPointF centre);
  // The place nearest `centre` where `state` covers no other state: pushed
  // straight away from each one it would overlap, with room to spare.
  [[nodiscard]] QPointF ClearPlace(int state, QPointF centre) const;
  // Makes the scene at least `area` large, so that a picture smaller than
  // the view does not move in it as it grows.
  void KeepArea(const QRectF& area);
  // The state under `point`, or 0.
  [[nodiscard]] int StateAt(QPointF point) const;

  // The focused state, or 0; the selected edge, or {0, 0}.
  [[nodiscard]] int FocusedState() const { return focused_; }
  void SetFocusedState(int state);
  [[nodiscard]] std::pair<int, int> SelectedEdge() const { return selected_; }

 signals:
  void AddStateWanted(QPointF centre);
  // Transitions from `source` to `target`; 0 as the target: to a state
  // still to be chosen.
  void TransitionsWanted(int source, int target);
  void RemoveStateWanted(int state);
  void RemoveEdgeWanted(int source, int target);
  // A state was put somewhere by hand.
  void StatePlaced(int state);
  // A context menu at `screen`, over a state, over an edge or over the
  // paper at `point`.
  void StateMenuWanted(int state, QPoint screen);
  void EdgeMenuWanted(int source, int target, QPoint screen);
  void PaperMenuWanted(QPointF point, QPoint screen);

 protected:
  void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
  void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
  void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
  void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override;
  void contextMenuEvent(QGraphicsSceneContextMenuEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool focusNextPrevChild(bool next) override;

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

  void AddStateNode(int state);
  void AddGraphEdge(std::size_t index);
  static void Remove(TNode& node);
  static void Remove(TEdge& edge);
  // The edge under `point` (a little room around its line), or {0, 0}.
  [[nodiscard]] std::pair<int, int> EdgeAt(QPointF point) const;
  void SelectEdge(std::pair<int, int> edge);
  // Draws the focus ring and the selected edge's mark again.
  void DrawChoices();
  void ScrollToFocus();

  enum class TGesture { None, Moving, Drawing };
  TGesture gesture_ = TGesture::None;
  int pressed_ = 0;                      // the state the gesture began on
  QPointF pressedAt_;                    // where it began
  QPointF pressedCentre_;                // the state's centre then
  bool draggedFar_ = false;              // beyond the start distance of a drag
  QGraphicsLineItem* rubber_ = nullptr;  // the arrow being drawn
  QGraphicsItem* focusRing_ = nullptr;
  QGraphicsItem* selectedMark_ = nullptr;
  int focused_ = 0;
  std::pair<int, int> selected_{0, 0};
  morvane::TStateGraph graph_;
  TDiagramLayout layout_;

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
