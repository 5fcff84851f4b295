// The diagram window of one automaton window: its automaton as a picture of
// states and arrows, laid out by Graphviz and redrawn after every edit, with
// the step of the trace row selected on the test page marked on it.
//
// Layout runs on a worker thread. The picture on screen stays until the
// next one is ready; edits made meanwhile are laid out once, as they stand
// when the running layout ends. An automaton with more than kMaxStates
// states or kMaxEdges edges gets one line of text instead of a picture.
#pragma once

#include <QPointer>
#include <QWidget>
#include <optional>
#include <string>
#include <vector>

#include "DiagramLayout.h"
#include "StateGraph.h"

template <typename T>
class QFutureWatcher;
class QAction;
class QContextMenuEvent;
class QLabel;
class QStackedLayout;
class TDiagramScene;
class TDiagramView;
class TfrmDfa;

class TfrmDiagram : public QWidget {
  Q_OBJECT

 public:
  // Graphviz's layout time grows much faster than the automaton: at these
  // sizes it takes about a second and a half on a desktop machine of 2024.
  static constexpr int kMaxStates = 150;
  static constexpr int kMaxEdges = 600;

  // Shows the automaton of `dfa`, which must outlive the window.
  explicit TfrmDiagram(TfrmDfa* dfa, QWidget* parent = nullptr);
  ~TfrmDiagram() override;

  [[nodiscard]] TfrmDfa* Dfa() const { return dfa_; }
  [[nodiscard]] TDiagramScene* Scene() const { return scene_; }
  [[nodiscard]] TDiagramView* View() const { return view_; }
  // Whether a layout is running or waiting.
  [[nodiscard]] bool Busy() const;

  // Asks for a file and writes the picture there: a PNG image when its
  // name ends in ".png", an SVG drawing otherwise.
  void SavePicture();

 signals:
  // A new picture, or the too-large line, is on screen.
  void PictureShown();

 protected:
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  struct TJob {
    morvane::TStateGraph Graph;
    std::vector<std::string> Labels;  // UTF-8, as Graph.Edges
  };

  // Reads the automaton again and lays it out when it changed.
  void DocumentChanged();
  void TraceRowSelected(int row);
  // Scrolls the marked state into sight.
  void FollowStep();
  // Lays out `graph`, or shows the too-large line.
  void Show(const morvane::TStateGraph& graph);
  // Shows `text` in place of the picture.
  void ShowLine(const QString& text);
  // Brings `page` to the front, with the commands that act on the picture
  // enabled only when it is the picture.
  void ShowPage(QWidget* page);
  void EnablePictureCommands(bool enabled);
  void StartLayout(TJob job);
  void LayoutFinished();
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
  QStackedLayout* pages_ = nullptr;
  QFutureWatcher<TDiagramLayout>* watcher_ = nullptr;
  QAction* savePicture_ = nullptr;
  QAction* zoomIn_ = nullptr;
  QAction* zoomOut_ = nullptr;
  QAction* fitToWindow_ = nullptr;

  morvane::TStateGraph wanted_;          // the automaton as last read
  std::optional<morvane::TStateGraph> running_;  // being laid out
  std::optional<TJob> waiting_;          // to lay out after it
  bool fitted_ = false;  // the first picture was fitted to the window
};
