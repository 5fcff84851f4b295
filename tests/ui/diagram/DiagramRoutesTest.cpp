// Edges routed between the places of their nodes, and layouts kept across
// edits.
#include <QLineF>
#include <QTest>

#include "core/DfaDocument.h"
#include "core/StateGraph.h"
#include "ui/diagram/DiagramRoutes.h"

namespace {

// A node 36 across, so its rim is 18 from the centre; the distances checked below rest on this.
TLaidOutNode Node(double x, double y) {
  return {QPointF(x, y), QSizeF(36, 36)};
}

double Distance(QPointF a, QPointF b) { return QLineF(a, b).length(); }

// Builds the graph by way of a document, as the program's own graphs are. rows[r][c] is the target
// of state r + 1 in column c + 1; with "a" as the only entry, column 1 is that of "a" and column 2
// the one after it. The states are added before the cells are set, since a cell needs its row.
morvane::TStateGraph Graph(const std::vector<std::vector<std::string>>& rows) {
  morvane::TDfaDocument doc;
  doc.AppendAlphabetItem("a");
  doc.AddStates(static_cast<int>(rows.size()));
  for (std::size_t r = 0; r < rows.size(); ++r) {
    for (std::size_t c = 0; c < rows[r].size(); ++c) {
      [[maybe_unused]] const morvane::TEditResult set = doc.SetTransition(
          static_cast<int>(r + 1), static_cast<int>(c + 1), rows[r][c]);
    }
  }
  return morvane::BuildStateGraph(doc);
}

}  // namespace

class TestDiagramRoutes : public QObject {
  Q_OBJECT

 private slots:
  void edgesRunFromRimToRim_data();
  void edgesRunFromRimToRim();
  void edgesBackAndForthBowApart();
  void keptLayoutFollowsTheNumbers();
};

void TestDiagramRoutes::edgesRunFromRimToRim_data() {
  QTest::addColumn<QPointF>("to");
  QTest::newRow("right") << QPointF(200, 0);
  QTest::newRow("below left") << QPointF(-90, 140);
  // Source and target coincide: the edge is a loop and has no direction to take from the two
  // centres.
  QTest::newRow("itself") << QPointF(0, 0);
}

void TestDiagramRoutes::edgesRunFromRimToRim() {
  QFETCH(QPointF, to);
  const TLaidOutNode from = Node(0, 0);
  const TLaidOutNode target = Node(to.x(), to.y());
  // False asks for an edge without a bow, as when none runs the other way.
  const TLaidOutEdge edge = RouteEdge(from, target, false);
  // A start and one cubic segment; the tip on the target's rim, the curve
  // starting on the source's.
  QCOMPARE(edge.Curve.size(), std::size_t{4});
  QVERIFY(edge.HasTip);
  // Half the node's size, within a hundredth for rounding.
  QVERIFY(qAbs(Distance(edge.Curve.front(), from.Centre) - 18) < 0.01);
  QVERIFY(qAbs(Distance(edge.Tip, target.Centre) - 18) < 0.01);
  // The arrowhead's base is outside the target.
  QVERIFY(Distance(edge.Curve.back(), target.Centre) > 18);
  QVERIFY(!edge.Label.isEmpty());
}

// With the bow, the two edges between the same nodes must not lie on each other. Without it the
// label is centred on the line through both nodes, here y = 0.
void TestDiagramRoutes::edgesBackAndForthBowApart() {
  const TLaidOutNode one = Node(0, 0), two = Node(200, 0);
  const TLaidOutEdge there = RouteEdge(one, two, true);
  const TLaidOutEdge back = RouteEdge(two, one, true);
  // Each bends to its own side: their labels are apart.
  QVERIFY(Distance(there.Label.center(), back.Label.center()) > 30);
  const TLaidOutEdge straight = RouteEdge(one, two, false);
  QVERIFY(qAbs(straight.Label.center().y()) < 0.01);
}

void TestDiagramRoutes::keptLayoutFollowsTheNumbers() {
  // 1 -> 2 -> 3 -> 7 (no state 7).
  const morvane::TStateGraph before =
      Graph({{"State 2", ""}, {"State 3", ""}, {"State 7", ""}});
  // Begins with an empty layout, so nothing has an old place to keep. The result must still have a
  // place for each of the three states and for the missing 7.
  const TDiagramLayout shown =
      KeptLayout(before, TDiagramLayout(), before,
                 {std::nullopt, std::nullopt, std::nullopt, QPointF(50, 50)});
  QCOMPARE(shown.States.size(), std::size_t{3});
  QCOMPARE(shown.Undefined.size(), std::size_t{1});
  // State 2 removed: state 3 becomes 2 and keeps its place.
  const morvane::TStateGraph removed =
      Graph({{"State 2", ""}, {"State 7", ""}});
  TStatePlacing placing;
  // The number is that of the old graph. Index 1 of the new layout must then hold what was at
  // index 2, while index 0 is unchanged.
  placing.Removed = 2;
  const TDiagramLayout after = KeptLayout(before, shown, removed, placing);
  QCOMPARE(after.States.size(), std::size_t{2});
  QCOMPARE(after.States[0].Centre, shown.States[0].Centre);
  QCOMPARE(after.States[1].Centre, shown.States[2].Centre);
  // Edges belong to the new graph, not to the kept layout: there are as many as it has, and none
  // is left from the removed state.
  QCOMPARE(after.Edges.size(), removed.Edges.size());
  // Put back where it stood.
  placing = TStatePlacing();
  // Here the number is that of the new graph. State 2 takes InsertedAt, and the present state 2
  // moves up to 3 with its place, which restores all three centres.
  placing.Inserted = 2;
  placing.InsertedAt = shown.States[1].Centre;
  const TDiagramLayout back = KeptLayout(removed, after, before, placing);
  for (std::size_t i = 0; i < 3; ++i)
    QCOMPARE(back.States[i].Centre, shown.States[i].Centre);
  // Everything lies inside the bounds.
  for (const TLaidOutNode& node : back.States)
    QVERIFY(back.Bounds.contains(node.Centre));
}

// Only geometry is computed, so no QApplication or screen is needed.
QTEST_GUILESS_MAIN(TestDiagramRoutes)
#include "DiagramRoutesTest.moc"
