/*
 * Reads automata from files of other tools and writes them back out. Both directions choose the
 * format from the file's name alone, before touching its content, and hand a failure back as text,
 * with an empty string for success. DiagramPlaces makes the state places that ExportFile takes as
 * an argument, so a caller runs it first; it holds its caller until the layout ends or its time is
 * up.
 */
#include "ui/ExchangeFiles.h"

#include <QEventLoop>
#include <chrono>

#include "core/StateGraph.h"
#include "exchange/ExchangeFormat.h"
#include "storage/AtomicSave.h"
#include "storage/FileBytes.h"
#include "ui/diagram/DiagramLayoutProcess.h"
#include "ui/diagram/DiagramScene.h"
#include "ui/text/PathText.h"

namespace {

// The most bytes an imported file may have.
constexpr std::size_t kMaxImportBytes = std::size_t{256} << 20;

// The layout an export waits for; a diagram that takes longer is drawn on
// a circle.
constexpr std::chrono::milliseconds kLayoutBudget{5000};

// Graphviz's points, 72 to the inch.
constexpr double kCentimetresPerPoint = 2.54 / 72;

std::string PathText(const std::filesystem::path& path) {
  return ShownPath(path).toLocal8Bit().toStdString();
}

}  // namespace

QString ImportFilter() {
  return QStringLiteral(
      "Automata of other tools (*.jff *.json *.att *.txt);;"
      "Drawn automata (*.jff);;Automata as JSON (*.json);;"
      "AT&T text (*.att *.txt);;All Files (*.*)");
}

QString ExportFilter() {
  return QStringLiteral(
      "Drawn automata (*.jff);;Automata as JSON (*.json);;"
      "AT&T text (*.att);;TikZ pictures (*.tex)");
}

TImportedFile ImportFile(const std::filesystem::path& path) {
  const std::string name = PathText(path);
  const std::optional<morvane::TExchangeFormat> format =
      morvane::FormatOfFileName(path.filename().string());
  // A format that is recognised but cannot be imported gets the same refusal as an unknown one.
  if (!format || !morvane::CanImport(*format)) {
    return {std::nullopt, name +
                              ": the format cannot be told from the "
                              "file's type (.jff, .json, .att or .txt)"};
  }
  const morvane::TReadResult<std::string> bytes = morvane::ReadFileBytes(
      path, kMaxImportBytes, "a file of 256 MiB or more");
  if (!bytes) return {std::nullopt, name + ": " + bytes.error().Text};
  morvane::TImportResult imported =
      morvane::ImportAutomaton(*format, *bytes, false);
  if (!imported.Document) {
    return {std::nullopt, name + ": " + imported.Error};
  }
  return {std::move(imported.Document), ""};
}

std::string ExportFile(const morvane::TDfaDocument& doc,
                       const std::filesystem::path& path,
                       const std::vector<morvane::TStatePlace>& places) {
  const std::optional<morvane::TExchangeFormat> format =
      morvane::FormatOfFileName(path.filename().string());
  if (!format) {
    return PathText(path) +
           ": the format cannot be told from the file's type (.jff, .json, "
           ".att or .tex)";
  }
  const morvane::TWriteResult saved = morvane::SaveAtomically(
      path, morvane::ExportAutomaton(*format, doc, places));
  if (!saved) return saved.error().TextWithReason();
  return "";
}

std::vector<morvane::TStatePlace> DiagramPlaces(
    const morvane::TDfaDocument& doc) {
  const auto states = static_cast<std::size_t>(doc.StateCount());
  const morvane::TStateGraph graph = morvane::BuildStateGraph(doc);
  std::vector<std::string> labels;
  for (const morvane::TStateEdge& edge : graph.Edges) {
    // One label for each edge, in the order of graph.Edges, because the layout pairs the two by
    // index.
    labels.push_back(EdgeText(edge).Shown.toUtf8().toStdString());
  }
  // 5000 / 1000 + 1 gives 6: the division drops fractions of a second, so the added one keeps this
  // figure above the run's own budget.
  const TLayoutRequest request{
      graph, labels, TLayoutStyle::Ranked,
      static_cast<int>(kLayoutBudget.count() / 1000) + 1};
  TDiagramLayoutRun run(request, kLayoutBudget);
  // Events go on being handled during this wait, so other slots can run before it returns. Ended
  // has to arrive after exec() has started, since an earlier quit() is lost.
  QEventLoop wait;
  QObject::connect(&run, &TDiagramLayoutRun::Ended, &wait, &QEventLoop::quit);
  wait.exec();
  const TDiagramLayout& layout = run.Layout();
  // The size check also guards the indexing below, which reads one node for each state.
  if (run.Ending() != TDiagramLayoutRun::TEnding::Laid ||
      !layout.Error.isEmpty() || layout.States.size() < states) {
    return morvane::CirclePlaces(states);
  }
  std::vector<morvane::TStatePlace> places;
  for (std::size_t s = 0; s < states; ++s) {
    const QPointF centre = layout.States[s].Centre;
    // The scene's y grows downwards and the places' y upwards, hence the minus: a centre at (72,
    // 144) points becomes (2.54, -5.08) centimetres.
    places.push_back({centre.x() * kCentimetresPerPoint,
                      -centre.y() * kCentimetresPerPoint});
  }
  return places;
}
