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
#pragma once

#include <QPointer>
#include <QWidget>
#include <chrono>
#include <memory>
#include <optional>

#include "core/StateGraph.h"
#include "ui/diagram/DiagramLayout.h"

class QAction;
class QContextMenuEvent;
class QLabel;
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

 signals:
  // A new picture, or the too-large line, is on screen.
  void PictureShown();

 protected:
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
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
  void ShowPicture(const TDiagramLayout& layout, TLayoutStyle style);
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

  morvane::TStateGraph wanted_;             // the automaton as last read
  std::unique_ptr<TDiagramLayoutRun> run_;  // laying out wanted_
  TLayoutStyle runStyle_ = TLayoutStyle::Ranked;
  TBudgets budgets_;
  // The size (states and edges) of the smallest automaton whose ranked
  // layout ran out of time in this window, four fifths of it.
  std::optional<std::size_t> quickFrom_;
  bool fitted_ = false;  // the first picture was fitted to the window
};
