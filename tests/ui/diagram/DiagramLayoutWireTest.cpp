// What the program and its layout program tell each other: requests and
// layouts read back as written, every cut or inconsistent message refused,
// and the layout program itself on a good and on a damaged request.
#include <QProcess>
#include <QTest>
#include <string>

#include "ui/diagram/DiagramLayout.h"
#include "ui/diagram/DiagramLayoutWire.h"

namespace {

// Three states, the third accepting; state 1 names a state 7 that does
// not exist; labels with the bytes a file may bring in.
TLayoutRequest Request() {
  // States are numbered from 1. Edges and Labels run in parallel, four of each, and the edge to 7
  // is consistent only because 7 is listed in UndefinedTargets. The second label is built with its
  // length, as it begins with a NUL byte; the fourth is empty.
  TLayoutRequest request;
  morvane::TStateGraph& graph = request.Graph;
  graph.StateCount = 3;
  graph.Accepting = {false, false, true};
  graph.Edges = {{1, 2, ""}, {1, 7, ""}, {2, 3, ""}, {3, 3, ""}};
  graph.UndefinedTargets = {7};
  request.Labels = {"Letter, _", std::string("\0\n\xFF", 3), "'.'", ""};
  request.Style = TLayoutStyle::Quick;
  request.Seconds = 3;
  return request;
}

// A layout with as many places as the graph has parts: for Request() three states, one undefined
// target and four edges. The start arrow has a tip and no label, the edges a label and no tip, so
// both values of each are written and read.
TDiagramLayout LaidOut(const morvane::TStateGraph& graph) {
  TDiagramLayout layout;
  layout.Bounds = QRectF(0, 0, 300.5, 120.25);
  for (int r = 0; r < graph.StateCount; ++r)
    layout.States.push_back({QPointF(40.0 * r, 10), QSizeF(32, 32)});
  layout.Undefined.assign(graph.UndefinedTargets.size(),
                          {QPointF(5, 6), QSizeF(21, 21)});
  layout.Start = {{QPointF(1, 2), QPointF(3, 4), QPointF(5, 6), QPointF(7, 8)},
                  QPointF(9, 10),
                  true,
                  QRectF()};
  layout.Edges.assign(graph.Edges.size(), {{QPointF(0, 0), QPointF(1, 1),
                                            QPointF(2, 2), QPointF(3, 3)},
                                           QPointF(),
                                           false,
                                           QRectF(1, 2, 30, 14)});
  return layout;
}

// Compares a routed edge field by field, including the flag that says whether Tip counts.
bool Same(const TLaidOutEdge& a, const TLaidOutEdge& b) {
  return a.Curve == b.Curve && a.Tip == b.Tip && a.HasTip == b.HasTip &&
         a.Label == b.Label;
}

}  // namespace

class TestDiagramLayoutWire : public QObject {
  Q_OBJECT

 private slots:
  // The first two tests write and read in this process; the last two run the layout program and
  // talk to it through its standard streams.
  void requestReadsBack();
  void layoutReadsBack();
  void cutMessagesAreRefused();
  void inconsistentGraphIsRefused_data();
  void inconsistentGraphIsRefused();
  void layoutForAnotherGraphIsRefused();
  void layoutProgramLaysOut();
  void layoutProgramRefusesDamage();
};

void TestDiagramLayoutWire::requestReadsBack() {
  const TLayoutRequest request = Request();
  const std::optional<TLayoutRequest> read =
      ReadLayoutRequest(WriteLayoutRequest(request));
  QVERIFY(read.has_value());
  QVERIFY(read->Graph == request.Graph);
  QVERIFY(read->Labels == request.Labels);
  QCOMPARE(read->Style, TLayoutStyle::Quick);
  QCOMPARE(read->Seconds, 3);
}

// The reader is given the graph too, since a layout must have a place for each of its parts. One
// part of each kind is compared, at differing indexes, so a list read in the wrong order would
// show: state 2 stands at x = 80, the others at 0 and 40.
void TestDiagramLayoutWire::layoutReadsBack() {
  const morvane::TStateGraph graph = Request().Graph;
  const TDiagramLayout layout = LaidOut(graph);
  const std::optional<TDiagramLayout> read =
      ReadLayout(WriteLayout(layout), graph);
  QVERIFY(read.has_value());
  QCOMPARE(read->Bounds, layout.Bounds);
  QCOMPARE(read->States.size(), layout.States.size());
  QCOMPARE(read->States[2].Centre, layout.States[2].Centre);
  QCOMPARE(read->Undefined[0].Size, layout.Undefined[0].Size);
  QVERIFY(Same(read->Start, layout.Start));
  QVERIFY(Same(read->Edges[3], layout.Edges[3]));
  QVERIFY(read->Error.isEmpty());

  // A layout that failed carries its reason and no places.
  TDiagramLayout failed;
  // The lists are empty here and do not match the graph's three states; the reader accepts that
  // because a reason is given.
  failed.Error = QStringLiteral("Graphviz could not lay out the automaton.");
  const std::optional<TDiagramLayout> reason =
      ReadLayout(WriteLayout(failed), graph);
  QVERIFY(reason.has_value());
  QCOMPARE(reason->Error, failed.Error);
}

// Tries each length from nothing to one byte short of the whole, then one byte too many. A reader
// must therefore notice both a missing end and bytes left over. The message of a failure is the
// length that was wrongly accepted.
void TestDiagramLayoutWire::cutMessagesAreRefused() {
  const TLayoutRequest request = Request();
  const QByteArray written = WriteLayoutRequest(request);
  for (qsizetype size = 0; size < written.size(); ++size)
    QVERIFY2(!ReadLayoutRequest(written.left(size)),
             qPrintable(QString::number(size)));
  QVERIFY(!ReadLayoutRequest(written + '\0'));
  const QByteArray layout = WriteLayout(LaidOut(request.Graph));
  for (qsizetype size = 0; size < layout.size(); ++size)
    QVERIFY2(!ReadLayout(layout.left(size), request.Graph),
             qPrintable(QString::number(size)));
  QVERIFY(!ReadLayout(layout + '\0', request.Graph));
  // A count far beyond the bytes that follow it: the states' (after the
  // tag, the style and the seconds, each four bytes, high byte first).
  QByteArray huge = written;
  // The count 3 is written 00 00 00 03 and becomes 7F 00 00 03, or 2130706435. It is still
  // positive, so it must be refused for its size against the bytes that remain, and before memory
  // for so many states is asked for.
  huge[12] = '\x7F';
  QVERIFY(!ReadLayoutRequest(huge));
}

void TestDiagramLayoutWire::inconsistentGraphIsRefused_data() {
  // The number selects the case in the test's switch; the row's name says what it breaks.
  QTest::addColumn<int>("fault");
  QTest::newRow("an edge from no state") << 0;
  QTest::newRow("an edge to an unlisted number") << 1;
  QTest::newRow("a state listed as no state") << 2;
  QTest::newRow("numbers listed twice") << 3;
  QTest::newRow("accepting flags for other states") << 4;
}

void TestDiagramLayoutWire::inconsistentGraphIsRefused() {
  QFETCH(int, fault);
  // Starts from the request that requestReadsBack() shows to be accepted, so the refusal comes
  // from the one change made below.
  TLayoutRequest request = Request();
  morvane::TStateGraph& graph = request.Graph;
  switch (fault) {
    case 0:
      // Numbers of states begin at 1, so 0 is no source.
      graph.Edges[0].Source = 0;
      break;
    case 1:
      // 8 is neither one of the three states nor in UndefinedTargets, which lists 7.
      graph.Edges[1].Target = 8;
      break;
    case 2:
      // State 2 exists, so it cannot be an undefined target as well.
      graph.UndefinedTargets = {2, 7};
      break;
    case 3:
      graph.UndefinedTargets = {7, 7};
      break;
    case 4:
      // Four flags for three states.
      graph.Accepting.push_back(true);
      break;
  }
  QVERIFY(!ReadLayoutRequest(WriteLayoutRequest(request)));
}

void TestDiagramLayoutWire::layoutForAnotherGraphIsRefused() {
  const morvane::TStateGraph graph = Request().Graph;
  morvane::TStateGraph other = graph;
  // The flags grow with the count, so the other graph is consistent in itself and differs from the
  // layout in having a fourth state without a place.
  other.StateCount = 4;
  other.Accepting.push_back(false);
  const QByteArray layout = WriteLayout(LaidOut(graph));
  // The same bytes are accepted for their own graph first, which leaves the graph as the reason
  // for the refusal that follows.
  QVERIFY(ReadLayout(layout, graph));
  QVERIFY(!ReadLayout(layout, other));
  // A failure with places is no failure.
  TDiagramLayout odd = LaidOut(graph);
  odd.Error = QStringLiteral("?");
  QVERIFY(!ReadLayout(WriteLayout(odd), graph));
}

void TestDiagramLayoutWire::layoutProgramLaysOut() {
  // One process per style, as the program takes one request and ends.
  for (const TLayoutStyle style : {TLayoutStyle::Ranked, TLayoutStyle::Quick}) {
    TLayoutRequest request = Request();
    request.Style = style;
    QProcess program;
    program.start(QStringLiteral(MORVANE_LAYOUT_PATH), {});
    program.write(WriteLayoutRequest(request));
    // Ends the program's standard input, which tells it that the request is complete; without this
    // it could wait for more until the time runs out.
    program.closeWriteChannel();
    // Up to 30 seconds, well beyond the request's own limit of 3.
    QVERIFY(program.waitForFinished(30000));
    // Checked before the exit code, which means nothing after a crash.
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    const std::optional<TDiagramLayout> layout =
        ReadLayout(program.readAllStandardOutput(), request.Graph);
    QVERIFY(layout.has_value());
    QVERIFY(layout->Error.isEmpty());
    QVERIFY(layout->Bounds.width() > 0);
    // Every labelled edge has its label's place.
    QVERIFY(!layout->Edges[0].Label.isEmpty());
    // The last edge has an empty label, so no place is kept for one.
    QVERIFY(layout->Edges[3].Label.isEmpty());
  }
}

void TestDiagramLayoutWire::layoutProgramRefusesDamage() {
  QProcess program;
  program.start(QStringLiteral(MORVANE_LAYOUT_PATH), {});
  program.write("not a layout request");
  program.closeWriteChannel();
  QVERIFY(program.waitForFinished(30000));
  // A damaged request has its own exit code and a line on standard error. Standard output stays
  // empty, so nothing there can be mistaken for a layout.
  QCOMPARE(program.exitCode(), 2);
  QCOMPARE(program.readAllStandardError(),
           QByteArray("morvane-layout: the layout request is damaged\n"));
  QCOMPARE(program.readAllStandardOutput(), QByteArray());
}

// No window is opened, so a QCoreApplication is enough; QProcess needs no more.
QTEST_GUILESS_MAIN(TestDiagramLayoutWire)
#include "DiagramLayoutWireTest.moc"
