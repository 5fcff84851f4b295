#include "DiagramForm.h"

#include <QAction>
#include <QBuffer>
#include <QContextMenuEvent>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QGraphicsItem>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QStackedLayout>
#include <QSvgGenerator>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <utility>

#include "Application.h"
#include "AtomicSave.h"
#include "DfaForm.h"
#include "DiagramScene.h"
#include "DiagramView.h"
#include "FileDialog.h"
#include "MessageBox.h"
#include "PathText.h"
#include "RunStep.h"

namespace {

const QString kCaptionPrefix = QStringLiteral("Diagram - ");

// PNG pictures are drawn at twice the scene's size, for sharp text, but no
// side longer than this.
constexpr double kPngScale = 2.0;
constexpr double kMaxPngSide = 16384;

// At this zoom the diagram's text is as small as it can be read.
constexpr double kSmallestFirstZoom = 0.75;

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

}  // namespace

TfrmDiagram::TfrmDiagram(TfrmDfa* dfa, QWidget* parent)
    : QWidget(parent),
      dfa_(dfa),
      scene_(new TDiagramScene(this)),
      watcher_(new QFutureWatcher<TDiagramLayout>(this)) {
  setObjectName(QStringLiteral("frmDiagram"));
  setAttribute(Qt::WA_DeleteOnClose);

  view_ = new TDiagramView(this);
  view_->setObjectName(QStringLiteral("view_"));
  view_->setScene(scene_);
  tooLarge_ = new QLabel(this);
  tooLarge_->setObjectName(QStringLiteral("tooLarge_"));
  tooLarge_->setAlignment(Qt::AlignCenter);
  tooLarge_->setWordWrap(true);
  tooLarge_->setMargin(12);
  tooLarge_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  pages_ = new QStackedLayout(this);
  pages_->addWidget(view_);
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
          &TDiagramView::FitToWindow);

  // Nothing is on screen until the first layout ends.
  EnablePictureCommands(false);

  connect(watcher_, &QFutureWatcher<TDiagramLayout>::finished, this,
          &TfrmDiagram::LayoutFinished);
  connect(dfa, &TfrmDfa::DocumentChanged, this, &TfrmDiagram::DocumentChanged);
  connect(dfa, &TfrmDfa::TraceRowSelected, this,
          &TfrmDiagram::TraceRowSelected);
  connect(dfa, &QWidget::windowTitleChanged, this, &TfrmDiagram::Follow);
  Follow(dfa->windowTitle());

  wanted_ = morvane::BuildStateGraph(dfa->Document());
  Show(wanted_);
  TraceRowSelected(dfa->TraceRow());
}

TfrmDiagram::~TfrmDiagram() {
  // A layout still running finishes on its own copy of the graph; nothing
  // waits for it.
  watcher_->disconnect(this);
}

QAction* TfrmDiagram::AddAction(const char* name, const QString& text,
                                const QList<QKeySequence>& keys) {
  auto* action = new QAction(text, this);
  action->setObjectName(QString::fromLatin1(name));
  action->setShortcuts(keys);
  action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  addAction(action);
  return action;
}

bool TfrmDiagram::Busy() const { return running_.has_value(); }

void TfrmDiagram::Follow(const QString& dfaCaption) {
  setWindowTitle(kCaptionPrefix + dfaCaption);
}

void TfrmDiagram::DocumentChanged() {
  if (dfa_ == nullptr) return;
  morvane::TStateGraph graph = morvane::BuildStateGraph(dfa_->Document());
  // Edits that change no state or edge (a refused addition, a cell set to
  // the text it held) draw nothing new.
  if (graph == wanted_) return;
  wanted_ = std::move(graph);
  Show(wanted_);
}

void TfrmDiagram::Show(const morvane::TStateGraph& graph) {
  waiting_.reset();
  if (TooLarge(graph)) {
    ShowLine(
        QStringLiteral("This automaton is too large to draw (%1 states, %2 "
                       "edges). morvane-run --dot FILE draws it with "
                       "Graphviz.")
            .arg(graph.StateCount)
            .arg(graph.Edges.size()));
    return;
  }
  TJob job{graph, LabelsOf(graph)};
  if (running_) {
    waiting_ = std::move(job);
  } else {
    StartLayout(std::move(job));
  }
}

void TfrmDiagram::StartLayout(TJob job) {
  running_ = job.Graph;
  watcher_->setFuture(QtConcurrent::run(
      [job = std::move(job)] { return LayOutDiagram(job.Graph, job.Labels); }));
}

void TfrmDiagram::LayoutFinished() {
  const morvane::TStateGraph graph = std::move(*running_);
  running_.reset();
  if (waiting_) {
    // The automaton changed while this layout ran: only the latest counts.
    TJob next = std::move(*waiting_);
    waiting_.reset();
    StartLayout(std::move(next));
    return;
  }
  // The automaton grew too large meanwhile; its line is on screen.
  if (graph != wanted_) return;
  const TDiagramLayout layout = watcher_->result();
  if (!layout.Error.isEmpty()) {
    ShowLine(layout.Error);
    return;
  }
  scene_->ShowGraph(graph, layout);
  ShowPage(view_);
  if (!fitted_) {
    // The first picture comes whole into the window, no larger than it is
    // and no smaller than its text can be read; one too large to fit
    // shows its start.
    view_->FitToWindow();
    if (view_->Zoom() > 1) view_->resetTransform();
    if (view_->Zoom() < kSmallestFirstZoom) {
      view_->resetTransform();
      view_->scale(kSmallestFirstZoom, kSmallestFirstZoom);
      if (const QGraphicsItem* start = scene_->Item(QStringLiteral("state 1")))
        view_->centerOn(start);
    }
    fitted_ = true;
  }
  FollowStep();
  emit PictureShown();
}

void TfrmDiagram::ShowLine(const QString& text) {
  tooLarge_->setText(text);
  ShowPage(tooLarge_);
  emit PictureShown();
}

void TfrmDiagram::ShowPage(QWidget* page) {
  pages_->setCurrentWidget(page);
  EnablePictureCommands(page == view_);
}

void TfrmDiagram::EnablePictureCommands(bool enabled) {
  // A picture hidden behind the line, or none laid out yet, is not what
  // the window shows: there is nothing to save or zoom.
  for (QAction* action : {savePicture_, zoomIn_, zoomOut_, fitToWindow_})
    action->setEnabled(enabled);
}

void TfrmDiagram::TraceRowSelected(int row) {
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
  menu.addAction(savePicture_);
  menu.addSeparator();
  menu.addAction(zoomIn_);
  menu.addAction(zoomOut_);
  menu.addAction(fitToWindow_);
  menu.exec(event->globalPos());
}

void TfrmDiagram::SavePicture() {
  TFileDialogRequest request;
  request.AcceptMode = QFileDialog::AcceptSave;
  request.FileMode = QFileDialog::AnyFile;
  request.Title = QStringLiteral("Save Picture...");
  request.Filter =
      QStringLiteral("SVG Pictures (*.svg);;PNG Pictures (*.png)");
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
    ShowMessage(this,
                QString::fromLocal8Bit(
                    ErrorBoxText(saved.error().TextWithReason())),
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
    painter.setRenderHints(QPainter::Antialiasing |
                           QPainter::TextAntialiasing);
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
