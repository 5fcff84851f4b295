#include "ui/DiagramForm.h"

#include <QAction>
#include <QBuffer>
#include <QContextMenuEvent>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QStackedLayout>
#include <QSvgGenerator>
#include <QVBoxLayout>
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "core/RunStep.h"
#include "storage/AtomicSave.h"
#include "ui/Application.h"
#include "ui/DfaForm.h"
#include "ui/diagram/DiagramLayoutProcess.h"
#include "ui/diagram/DiagramScene.h"
#include "ui/diagram/DiagramView.h"
#include "ui/text/PathText.h"
#include "ui/widgets/ContextMenu.h"
#include "ui/widgets/FileDialog.h"
#include "ui/widgets/MessageBox.h"

namespace {

const QString kCaptionPrefix = QStringLiteral("Diagram - ");

// PNG pictures are drawn at twice the scene's size, for sharp text, but no
// side longer than this.
constexpr double kPngScale = 2.0;
constexpr double kMaxPngSide = 16384;

// The first picture comes into the window whole, but no larger than it is.
constexpr double kLargestFirstZoom = 1.0;

std::vector<std::string> LabelsOf(const morvane::TStateGraph& graph) {
  std::vector<std::string> labels;
  labels.reserve(graph.Edges.size());
  for (const morvane::TStateEdge& edge : graph.Edges)
    labels.push_back(EdgeText(edge).Shown.toUtf8().toStdString());
  return labels;
}

bool TooLarge(const morvane::TStateGraph& graph) {
  return graph.StateCount > TfrmDiagram::kMaxStates ||
         graph.Edges.size() > static_cast<std::size_t>(TfrmDiagram::kMaxEdges);
}

std::size_t SizeOf(const morvane::TStateGraph& graph) {
  return static_cast<std::size_t>(graph.StateCount) + graph.Edges.size();
}

// Whole seconds, rounded up: the layout program's own end, a little after
// the budget that the window keeps.
int SecondsOf(std::chrono::milliseconds budget) {
  return static_cast<int>((budget.count() + 999) / 1000) + 1;
}

}  // namespace

TfrmDiagram::TfrmDiagram(TfrmDfa* dfa, QWidget* parent)
    : QWidget(parent), dfa_(dfa), scene_(new TDiagramScene(this)) {
  setObjectName(QStringLiteral("frmDiagram"));
  setAttribute(Qt::WA_DeleteOnClose);

  picture_ = new QWidget(this);
  quickLayout_ = new QLabel(
      QStringLiteral("This automaton takes too long to lay out in ranks; it "
                     "is drawn with the quicker layout."),
      picture_);
  quickLayout_->setObjectName(QStringLiteral("quickLayout_"));
  quickLayout_->setWordWrap(true);
  quickLayout_->setMargin(4);
  quickLayout_->hide();
  view_ = new TDiagramView(picture_);
  view_->setObjectName(QStringLiteral("view_"));
  view_->setScene(scene_);
  auto* column = new QVBoxLayout(picture_);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(quickLayout_);
  column->addWidget(view_, 1);
  tooLarge_ = new QLabel(this);
  tooLarge_->setObjectName(QStringLiteral("tooLarge_"));
  tooLarge_->setAlignment(Qt::AlignCenter);
  tooLarge_->setWordWrap(true);
  tooLarge_->setMargin(12);
  tooLarge_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  pages_ = new QStackedLayout(this);
  pages_->addWidget(picture_);
  pages_->addWidget(tooLarge_);

  savePicture_ = AddAction("savePicture_", QStringLiteral("Save Picture..."),
                           {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)});
  zoomIn_ = AddAction("zoomIn_", QStringLiteral("Zoom In"),
                      {QKeySequence(Qt::CTRL | Qt::Key_Plus),
                       QKeySequence(Qt::CTRL | Qt::Key_Equal)});
  zoomOut_ = AddAction("zoomOut_", QStringLiteral("Zoom Out"),
                       {QKeySequence(Qt::CTRL | Qt::Key_Minus)});
  fitToWindow_ = AddAction("fitToWindow_", QStringLiteral("Fit to Window"),
                           {QKeySequence(Qt::CTRL | Qt::Key_0)});
  connect(savePicture_, &QAction::triggered, this, &TfrmDiagram::SavePicture);
  connect(zoomIn_, &QAction::triggered, view_, &TDiagramView::ZoomIn);
  connect(zoomOut_, &QAction::triggered, view_, &TDiagramView::ZoomOut);
  connect(fitToWindow_, &QAction::triggered, view_,
          [this] { view_->FitToWindow(); });
  layOutAgain_ = AddAction("layOutAgain_", QStringLiteral("Lay Out Again"),
                           {QKeySequence(Qt::CTRL | Qt::Key_L)});
  connect(layOutAgain_, &QAction::triggered, this, &TfrmDiagram::LayOutAgain);

  connect(scene_, &TDiagramScene::AddStateWanted, this,
          &TfrmDiagram::AddStateAt);
  connect(scene_, &TDiagramScene::TransitionsWanted, this,
          &TfrmDiagram::SetTransitions);
  connect(scene_, &TDiagramScene::RemoveStateWanted, this,
          &TfrmDiagram::RemoveState);
  connect(scene_, &TDiagramScene::RemoveEdgeWanted, this,
          &TfrmDiagram::RemoveEdge);
  connect(scene_, &TDiagramScene::StatePlaced, this,
          [this] { keepPlaces_ = true; });
  connect(scene_, &TDiagramScene::StateMenuWanted, this,
          &TfrmDiagram::ShowStateMenu);
  connect(scene_, &TDiagramScene::EdgeMenuWanted, this,
          &TfrmDiagram::ShowEdgeMenu);
  connect(scene_, &TDiagramScene::PaperMenuWanted, this,
          &TfrmDiagram::ShowPaperMenu);

  // Nothing is on screen until the first layout ends.
  EnablePictureCommands(false);

  connect(dfa, &TfrmDfa::StatesRenumbered, this,
          &TfrmDiagram::FollowRenumbering);
  connect(dfa, &TfrmDfa::DocumentChanged, this, &TfrmDiagram::RedrawAfterEdit);
  connect(dfa, &TfrmDfa::TraceRowSelected, this, &TfrmDiagram::ShowTraceStep);
  connect(dfa, &QWidget::windowTitleChanged, this, &TfrmDiagram::Follow);
  Follow(dfa->windowTitle());

  wanted_ = morvane::BuildStateGraph(dfa->Document());
  Show();
  ShowTraceStep(dfa->TraceRow());
}

// The layout under way, if any, dies with run_.
TfrmDiagram::~TfrmDiagram() = default;

QAction* TfrmDiagram::AddAction(const char* name, const QString& text,
                                const QList<QKeySequence>& keys) {
  auto* action = new QAction(text, this);
  action->setObjectName(QString::fromLatin1(name));
  action->setShortcuts(keys);
  action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  addAction(action);
  return action;
}

bool TfrmDiagram::Busy() const { return run_ != nullptr; }

bool TfrmDiagram::HasPicture() const {
  return pages_->currentWidget() == picture_ && fitted_;
}

void TfrmDiagram::Follow(const QString& dfaCaption) {
  setWindowTitle(kCaptionPrefix + dfaCaption);
}

void TfrmDiagram::FollowRenumbering(int state, bool inserted) {
  const std::vector<TLaidOutNode>& places = scene_->Layout().States;
  if (!inserted) {
    placing_.Removed = state;
    // Where it stood, for an undo that puts it back.
    if (state >= 1 && state <= static_cast<int>(places.size()))
      removedPlaces_.emplace_back(
          state, places[static_cast<std::size_t>(state - 1)].Centre);
    return;
  }
  placing_.Inserted = state;
  for (auto it = removedPlaces_.rbegin(); it != removedPlaces_.rend(); ++it) {
    if (it->first != state) continue;
    placing_.InsertedAt = it->second;
    removedPlaces_.erase(std::next(it).base());
    break;
  }
}

void TfrmDiagram::RedrawAfterEdit() {
  // What the edit did to the states' numbers is for this redraw alone.
  const TStatePlacing placing = std::exchange(placing_, TStatePlacing());
  if (dfa_ == nullptr) return;
  // The trace on the test page is of the automaton as it was: its step is
  // no longer marked (the trace itself stays).
  scene_->ShowStep(morvane::TRunStep());
  morvane::TStateGraph graph = morvane::BuildStateGraph(dfa_->Document());
  // Edits that change no state or edge (a refused addition, a cell set to
  // the text it held) draw nothing new.
  if (graph == wanted_) return;
  wanted_ = std::move(graph);
  if (keepPlaces_ && !TooLarge(wanted_)) {
    ShowKeptPlaces(placing);
  } else {
    Show();
  }
}

void TfrmDiagram::ShowKeptPlaces(const TStatePlacing& placing) {
  run_.reset();
  ShowPicture(KeptLayout(scene_->Graph(), scene_->Layout(), wanted_, placing),
              true);
}

void TfrmDiagram::LayOutAgain() {
  keepPlaces_ = false;
  removedPlaces_.clear();
  Show();
}

void TfrmDiagram::Show() {
  // A layout of the automaton as it was is no longer wanted.
  run_.reset();
  if (TooLarge(wanted_)) {
    ShowTooLarge();
    return;
  }
  StartLayout(quickFrom_ && SizeOf(wanted_) >= *quickFrom_
                  ? TLayoutStyle::Quick
                  : TLayoutStyle::Ranked);
}

void TfrmDiagram::StartLayout(TLayoutStyle style) {
  const std::chrono::milliseconds budget =
      style == TLayoutStyle::Ranked ? budgets_.Ranked : budgets_.Quick;
  TLayoutRequest request{wanted_, LabelsOf(wanted_), style, SecondsOf(budget)};
  runStyle_ = style;
  run_ = std::make_unique<TDiagramLayoutRun>(request, budget);
  connect(run_.get(), &TDiagramLayoutRun::Ended, this,
          &TfrmDiagram::LayoutEnded);
}

void TfrmDiagram::LayoutEnded() {
  // Deleted once this signal is done with.
  TDiagramLayoutRun* const run = run_.release();
  run->deleteLater();
  switch (run->Ending()) {
    case TDiagramLayoutRun::TEnding::Laid:
      if (!run->Layout().Error.isEmpty()) {
        ShowLine(run->Layout().Error);
      } else {
        quickLayout_->setVisible(runStyle_ == TLayoutStyle::Quick);
        ShowPicture(run->Layout());
      }
      return;
    case TDiagramLayoutRun::TEnding::OutOfTime:
    case TDiagramLayoutRun::TEnding::Failed:
      if (runStyle_ == TLayoutStyle::Ranked) {
        // Some graphs take Graphviz's ranked layout minutes, or break it;
        // the quick layout has its own budget.
        if (run->Ending() == TDiagramLayoutRun::TEnding::OutOfTime) {
          const std::size_t from = SizeOf(wanted_) * 4 / 5;
          quickFrom_ = std::min(quickFrom_.value_or(from), from);
        }
        StartLayout(TLayoutStyle::Quick);
      } else if (run->Ending() == TDiagramLayoutRun::TEnding::OutOfTime) {
        ShowTooLarge();
      } else {
        ShowLine(run->Failure());
      }
      return;
  }
}

void TfrmDiagram::ShowPicture(const TDiagramLayout& layout, bool kept) {
  // A picture whose states stayed put stays put in the view too: the view
  // keeps its zoom and its middle, and the scene the area seen.
  const bool still = kept && HasPicture();
  // A little inside the view's edges, so that keeping it brings in no
  // scroll bars.
  const QRectF seen =
      view_->mapToScene(view_->viewport()->rect().adjusted(2, 2, -2, -2))
          .boundingRect();
  scene_->ShowGraph(wanted_, layout);
  ShowPage(picture_);
  // The first picture comes whole into the window; later ones keep the
  // user's zoom, unless the view still fits the picture it had.
  if (still) {
    scene_->KeepArea(seen);
    view_->centerOn(seen.center());
  } else if (fitted_) {
    view_->Refit();
  } else {
    view_->FitToWindow(kLargestFirstZoom);
    fitted_ = true;
  }
  FollowStep();
  emit PictureShown();
}

void TfrmDiagram::ShowTooLarge() {
  ShowLine(QStringLiteral("This automaton is too large to draw (%1 states, "
                          "%2 edges). morvane-run --dot FILE draws it with "
                          "Graphviz.")
               .arg(wanted_.StateCount)
               .arg(wanted_.Edges.size()));
}

void TfrmDiagram::ShowLine(const QString& text) {
  tooLarge_->setText(text);
  ShowPage(tooLarge_);
  emit PictureShown();
}

void TfrmDiagram::ShowPage(QWidget* page) {
  pages_->setCurrentWidget(page);
  EnablePictureCommands(page == picture_);
}

void TfrmDiagram::EnablePictureCommands(bool enabled) {
  // A picture hidden behind the line, or none laid out yet, is not what
  // the window shows: there is nothing to save or zoom.
  for (QAction* action :
       {savePicture_, zoomIn_, zoomOut_, fitToWindow_, layOutAgain_})
    action->setEnabled(enabled);
}

void TfrmDiagram::ShowTraceStep(int row) {
  const morvane::TTestRun* run = dfa_ == nullptr ? nullptr : dfa_->TraceRun();
  scene_->ShowStep(run != nullptr && row >= 0
                       ? morvane::StepAt(*run, static_cast<std::size_t>(row))
                       : morvane::TRunStep());
  FollowStep();
}

void TfrmDiagram::FollowStep() {
  // Walking a run keeps its state in sight.
  const QRectF marked = scene_->MarkedArea();
  if (!marked.isEmpty()) view_->ensureVisible(marked, 40, 40);
}

void TfrmDiagram::contextMenuEvent(QContextMenuEvent* event) {
  QMenu menu(this);
  AddPictureCommands(menu);
  ExecMenu(menu, event->globalPos());
}

void TfrmDiagram::AddPictureCommands(QMenu& menu) {
  menu.addAction(layOutAgain_);
  menu.addAction(savePicture_);
  menu.addSeparator();
  menu.addAction(zoomIn_);
  menu.addAction(zoomOut_);
  menu.addAction(fitToWindow_);
}

void TfrmDiagram::SavePicture() {
  TFileDialogRequest request;
  request.AcceptMode = QFileDialog::AcceptSave;
  request.FileMode = QFileDialog::AnyFile;
  request.Title = QStringLiteral("Save Picture...");
  request.Filter = QStringLiteral("SVG Pictures (*.svg);;PNG Pictures (*.png)");
  request.SelectedFilter = QStringLiteral("SVG Pictures (*.svg)");
  request.DefaultSuffix = QStringLiteral("svg");
  request.FileName = QStringLiteral("Diagram.svg");
  const QString path = ShowFileDialog(this, request);
  if (path.isEmpty()) return;
  // Saved as automata are, so a failed save leaves the old picture whole.
  const QByteArray bytes = PictureBytes(path);
  const morvane::TWriteResult saved =
      bytes.isEmpty()
          ? morvane::TWriteResult(morvane::TWriteRefusal{
                ToPath(path), "the image could not be encoded"})
          : morvane::SaveAtomically(
                ToPath(path),
                std::string_view(bytes.constData(),
                                 static_cast<std::size_t>(bytes.size())));
  if (!saved) {
    ShowMessage(
        this,
        QString::fromLocal8Bit(ErrorBoxText(saved.error().TextWithReason())),
        QString::fromLatin1(kApplicationTitle), TMessageIcon::Error,
        TMessageButtons::Ok);
  }
}

QByteArray TfrmDiagram::PictureBytes(const QString& path) const {
  QBuffer file;
  file.open(QIODevice::WriteOnly);
  const QRectF area = scene_->sceneRect();
  if (QFileInfo(path).suffix().compare(QLatin1String("png"),
                                       Qt::CaseInsensitive) == 0) {
    const double scale = std::min(
        kPngScale, kMaxPngSide / std::max({area.width(), area.height(), 1.0}));
    QImage image((area.size() * scale).toSize().expandedTo(QSize(1, 1)),
                 QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    scene_->render(&painter, QRectF(), area);
    painter.end();
    if (!image.save(&file, "PNG")) return {};
  } else {
    QSvgGenerator svg;
    svg.setOutputDevice(&file);
    svg.setSize(area.size().toSize());
    svg.setViewBox(QRectF(QPointF(0, 0), area.size()));
    svg.setTitle(windowTitle());
    QPainter painter(&svg);
    scene_->render(&painter, QRectF(QPointF(0, 0), area.size()), area);
    painter.end();
  }
  return file.data();
}
