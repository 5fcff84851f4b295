// The diagram window of one automaton window: its automaton as a picture of
// states and arrows, laid out by Graphviz and redrawn after every edit, with
// the step of the trace row selected on the test page marked on it.
//
// Each layout runs in a process of its own (TDiagramLayoutRun). The picture
// on screen stays until the next one is ready; an edit abandons the layout
// under way for one of the automaton as it now stands, and closing the
// window abandons it too. A layout gets kRankedBudget with Graphviz's
// ranked layout; past it, the quick layout takes its place for
// kQuickBudget more, with a line over the picture saying so, and past that
// the window shows the too-large line. Once the ranked layout ran out of
// time, an automaton goes straight to the quick layout while it keeps at
// least four fifths of that size, so that its picture does not change its
// look from one edit to the next. Beyond
// kMaxStates states or kMaxEdges edges nothing is laid out: the too-large
// line comes at once.
//
// The picture is also an editor beside the grid: every edit made on it goes
// through the automaton window's own handlers (their questions, their
// steps of the history). Once a state has been put somewhere by hand, or an
// edit made on the picture, the layout stays put: later pictures keep
// every state where it is and route the edges between them (DiagramRoutes.h),
// a new state made on the picture appears where it was made, until "Lay Out
// Again" forgets the places and has Graphviz lay out afresh. The places
// live as long as the window; no file keeps them.
#pragma once

#include <QPointer>
#include <QWidget>
#include <chrono>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "core/StateGraph.h"
#include "ui/diagram/DiagramLayout.h"
#include "ui/diagram/DiagramRoutes.h"

class QAction;
class QContextMenuEvent;
class QLabel;
class QMenu;
class QStackedLayout;
class TDiagramLayoutRun;
class TDiagramScene;
class TDiagramView;
class TfrmDfa;

class TfrmDiagram : public QWidget {
  Q_OBJECT

 public:
  // What a layout may take. The quick layout lays out 150 states of any
  // shape in a twentieth of a second, and this many in under a second; a
  // picture this large can no longer be read on any screen.
  static constexpr int kMaxStates = 1000;
  static constexpr int kMaxEdges = 4000;
  static constexpr std::chrono::milliseconds kRankedBudget{2000};
  static constexpr std::chrono::milliseconds kQuickBudget{3000};
  struct TBudgets {
    std::chrono::milliseconds Ranked = kRankedBudget;
    std::chrono::milliseconds Quick = kQuickBudget;
  };

  // Shows the automaton of `dfa`, which must outlive the window.
  explicit TfrmDiagram(TfrmDfa* dfa, QWidget* parent = nullptr);
  ~TfrmDiagram() override;

  [[nodiscard]] TfrmDfa* Dfa() const { return dfa_; }
  [[nodiscard]] TDiagramScene* Scene() const { return scene_; }
  [[nodiscard]] TDiagramView* View() const { return view_; }
  // Whether a layout is running.
  [[nodiscard]] bool Busy() const;
  // Whether a picture is on screen, not a line of text.
  [[nodiscard]] bool HasPicture() const;

  // Budgets other than kRankedBudget and kQuickBudget, for the layouts
  // started after the call (a test's).
  void SetBudgets(TBudgets budgets) { budgets_ = budgets; }

  // Asks for a file and writes the picture there: a PNG image when its
  // name ends in ".png", an SVG drawing otherwise.
  void SavePicture();

  // Forgets the places states were put and lays out afresh.
  void LayOutAgain();
  // Whether the states stay where they are across edits.
  [[nodiscard]] bool KeepsPlaces() const { return keepPlaces_; }

  // The edits of the picture, as its gestures and menus make them.
  void AddStateAt(QPointF centre);
  // The popup for the transitions of `source` to `target` (0: the source
  // itself, another to be chosen in the popup).
  void SetTransitions(int source, int target);
  void RemoveState(int state);
  // Every cell of `source` that goes to `target` becomes "Error".
  void RemoveEdge(int source, int target);
  // The "EOS" cell of `state` from Error to Accept or back.
  void ToggleAccepting(int state);

 signals:
  // A new picture, or the too-large line, is on screen.
  void PictureShown();

 protected:
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  void ShowStateMenu(int state, QPoint screen);
  void ShowEdgeMenu(int source, int target, QPoint screen);
  void ShowPaperMenu(QPointF point, QPoint screen);
  // The picture's own commands, at the end of a context menu.
  void AddPictureCommands(QMenu& menu);
  // Shows the automaton as it now stands at the places kept.
  void ShowKeptPlaces(const TStatePlacing& placing);
  // Takes note of a state removed or put back, for the next redraw.
  void FollowRenumbering(int state, bool inserted);
  // Reads the automaton again and lays it out when it changed.
  void RedrawAfterEdit();
  // Marks the step of trace row `row` (-1: none) on the picture.
  void ShowTraceStep(int row);
  // Scrolls the marked state into sight.
  void FollowStep();
  // Lays out wanted_, abandoning the layout under way, or shows the
  // too-large line.
  void Show();
  void StartLayout(TLayoutStyle style);
  void LayoutEnded();
  // `kept`: a layout of the places kept.
  void ShowPicture(const TDiagramLayout& layout, bool kept = false);
  // Shows `text` in place of the picture.
  void ShowLine(const QString& text);
  void ShowTooLarge();
  // Brings `page` to the front, with the commands that act on the picture
  // enabled only when it is the picture.
  void ShowPage(QWidget* page);
  void EnablePictureCommands(bool enabled);
  void Follow(const QString& dfaCaption);
  // The picture as the bytes of an SVG file, or of a PNG file for a path
  // ending in ".png"; empty when the image cannot be encoded.
  [[nodiscard]] QByteArray PictureBytes(const QString& path) const;
  QAction* AddAction(const char* name, const QString& text,
                     const QList<QKeySequence>& keys);

  QPointer<TfrmDfa> dfa_;
  TDiagramScene* scene_ = nullptr;
  TDiagramView* view_ = nullptr;
  QLabel* tooLarge_ = nullptr;
  QLabel* quickLayout_ = nullptr;  // over the picture of a quick layout
  QWidget* picture_ = nullptr;     // the page of quickLayout_ and view_
  QStackedLayout* pages_ = nullptr;
  QAction* savePicture_ = nullptr;
  QAction* zoomIn_ = nullptr;
  QAction* zoomOut_ = nullptr;
  QAction* fitToWindow_ = nullptr;
  QAction* layOutAgain_ = nullptr;

  bool keepPlaces_ = false;
  // What the edit under way does to the states' numbers and places.
  TStatePlacing placing_;
  // Where removed states stood, by their numbers then, the latest last.
  std::vector<std::pair<int, QPointF>> removedPlaces_;

  morvane::TStateGraph wanted_;             // the automaton as last read
  std::unique_ptr<TDiagramLayoutRun> run_;  // laying out wanted_
  TLayoutStyle runStyle_ = TLayoutStyle::Ranked;
  TBudgets budgets_;
  // The size (states and edges) of the smallest automaton whose ranked
  // layout ran out of time in this window, four fifths of it.
  std::optional<std::size_t> quickFrom_;
  bool fitted_ = false;  // the first picture was fitted to the window
};
