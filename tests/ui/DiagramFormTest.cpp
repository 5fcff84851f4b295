// The diagram window: its picture against the automaton, live edits, the
// run walked on it, the layout's budgets and the process it runs in, the
// too-large line, Save Picture, and how the main window opens, names,
// zooms and closes it.
#include <QAbstractGraphicsShapeItem>
#include <QAction>
#include <QDir>
#include <QGraphicsEllipseItem>
#include <QGraphicsPathItem>
#include <QGraphicsSimpleTextItem>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "tests/ui/WindowTestSupport.h"
#include "ui/DfaForm.h"
#include "ui/DiagramForm.h"
#include "ui/MainForm.h"
#include "ui/diagram/DiagramLayoutProcess.h"
#include "ui/diagram/DiagramScene.h"
#include "ui/diagram/DiagramView.h"
#include "ui/grid/SelectState.h"
#include "ui/trace/TraceList.h"
#include "ui/widgets/FileDialog.h"
#include "ui/widgets/ImageList.h"
#include "ui/widgets/MessageBox.h"

using morvane::TDfaDocument;

namespace {

// An automaton with `alphabet` as it stands and one state a row: state r's
// cells, one per entry and then the "EOS" cell.
TDfaDocument Automaton(const std::vector<std::string>& alphabet,
                       const std::vector<std::vector<std::string>>& rows) {
  TDfaDocument doc;
  for (const std::string& name : alphabet) doc.AppendAlphabetItem(name);
  doc.AddStates(static_cast<int>(rows.size()));
  for (std::size_t r = 0; r < rows.size(); ++r) {
    for (std::size_t c = 0; c < rows[r].size(); ++c)
      (void)doc.SetTransition(int(r + 1), int(c + 1), rows[r][c]);
  }
  return doc;
}

// Letters then digits; state 3 accepts. State 1 also names a state 7 that
// does not exist, and an "Accept" in a symbol column names state 0. State 2
// goes back on a no-break space, a byte that draws as nothing.
TDfaDocument Mixed() {
  return Automaton(
      {"Letter", "Digit", "_", std::string("\x01", 1), "-", "\xA0"},
      {{"State 2", "State 7", "State 2", "Error", "", "", "Error"},
       {"State 2", "State 3", "Accept", "", "", "State 1", ""},
       {"", "State 3", "", "State 3", "", "", "Accept"}});
}

// State r goes to r + 1 on "a" and back to state 1 on "b": Graphviz's
// ranked layout takes minutes over a hundred of these.
TDfaDocument Chain(int states) {
  std::vector<std::vector<std::string>> rows;
  for (int r = 1; r <= states; ++r)
    rows.push_back({r < states ? morvane::StateName(r + 1) : "", "State 1",
                    r == states ? "Accept" : ""});
  return Automaton({"a", "b"}, rows);
}

// The layout processes of this test that have not ended, read from the
// system's process table.
QList<qint64> LayoutProcesses() {
  QList<qint64> found;
  const QByteArray self =
      QByteArray::number(QCoreApplication::applicationPid());
  for (const QString& entry : QDir("/proc").entryList(QDir::Dirs)) {
    QFile stat("/proc/" + entry + "/stat");
    if (!stat.open(QIODevice::ReadOnly)) continue;
    // "pid (name) state parent ..."
    const QByteArray line = stat.readAll();
    const qsizetype open = line.indexOf('('), close = line.lastIndexOf(')');
    if (open < 0 || close < open) continue;
    const QList<QByteArray> rest = line.mid(close + 2).split(' ');
    if (line.mid(open + 1, close - open - 1) == "morvane-layout" &&
        rest.size() > 1 && rest[0] != "Z" && rest[1] == self)
      found << entry.toLongLong();
  }
  return found;
}

// An automaton window with its diagram beside the fixture's.
struct TOtherDiagram {
  explicit TOtherDiagram(TImageList& images) : dfa(images), diagram(&dfa) {
    diagram.resize(480, 360);
    diagram.show();
  }
  TfrmDfa dfa;
  TfrmDiagram diagram;
};

// Budgets no layout of these tests reaches.
constexpr TfrmDiagram::TBudgets kEndless{std::chrono::minutes(2),
                                         std::chrono::minutes(2)};

}  // namespace

class TestDiagramForm : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void init();
  void cleanup();

  void itemsFollowTheDocument();
  void longLabelIsShortened();
  void largeGraphKeepsEveryLabel();
  void loneMarksAreQuoted_data();
  void loneMarksAreQuoted();
  void editRedrawsOnlyTheLatest();
  void traceRowsWalkTheRun_data();
  void traceRowsWalkTheRun();
  void editClearsTheWalk();
  void tooLargeShowsOneLine();
  void slowLayoutGivesWayToOthers();
  void closingMidLayoutKillsIt();
  void slowLayoutFallsBackToQuick();
  void missingLayoutProgramSaysSo();
  void savePicture_data();
  void savePicture();
  void failedSaveShowsErrorBox();
  void zoomAndFit();
  void mainWindowOpensOneDiagramPerAutomaton();
  void mainWindowOpensItFittedAndZooms();

 private:
  // Where the main window keeps unsaved work, away from the user's own.
  const TTemporaryStateHome stateHome_;
  // Shows `doc` in the automaton window and waits for its picture.
  void Show(TDfaDocument doc);
  void WaitForPicture();
  [[nodiscard]] QGraphicsItem* Item(const QString& key) const {
    return diagram_->Scene()->Item(key);
  }
  [[nodiscard]] QString Look(const QString& key) const;
  [[nodiscard]] QStringList KeysStartingWith(const QString& prefix) const;

  TImageList images_;
  std::unique_ptr<TMessageBoxRecorder> boxes_;
  std::unique_ptr<TFileDialogRecorder> dialogs_;
  std::unique_ptr<TfrmDfa> dfa_;
  std::unique_ptr<TfrmDiagram> diagram_;
};

void TestDiagramForm::initTestCase() {
  SetDiagramLayoutProgram(QStringLiteral(MORVANE_LAYOUT_PATH));
}

void TestDiagramForm::init() {
  boxes_ = std::make_unique<TMessageBoxRecorder>();
  dialogs_ = std::make_unique<TFileDialogRecorder>();
  dfa_ = std::make_unique<TfrmDfa>(images_);
  diagram_ = std::make_unique<TfrmDiagram>(dfa_.get());
  diagram_->resize(480, 360);
  diagram_->show();
  WaitForPicture();
}

void TestDiagramForm::cleanup() {
  diagram_.reset();
  dfa_.reset();
  dialogs_.reset();
  boxes_.reset();
}

void TestDiagramForm::WaitForPicture() {
  QTRY_VERIFY_WITH_TIMEOUT(!diagram_->Busy(), 20000);
}

void TestDiagramForm::Show(TDfaDocument doc) {
  dfa_->TakeDocument(std::move(doc));
  WaitForPicture();
}

QString TestDiagramForm::Look(const QString& key) const {
  const QGraphicsItem* item = Item(key);
  if (item == nullptr) return QStringLiteral("missing");
  return item->data(TDiagramScene::kLookRole).toString();
}

QStringList TestDiagramForm::KeysStartingWith(const QString& prefix) const {
  QStringList keys;
  for (const QGraphicsItem* item : diagram_->Scene()->items()) {
    const QString key = item->data(TDiagramScene::kKeyRole).toString();
    if (key.startsWith(prefix)) keys << key;
  }
  keys.sort();
  return keys;
}

void TestDiagramForm::itemsFollowTheDocument() {
  Show(Mixed());
  QCOMPARE(KeysStartingWith("state "),
           QStringList({"state 1", "state 2", "state 3"}));
  QCOMPARE(KeysStartingWith("accept "), QStringList({"accept 3"}));
  QCOMPARE(KeysStartingWith("undefined "),
           QStringList({"undefined 0", "undefined 7"}));
  QVERIFY(Item("start") != nullptr);
  // Cells that stop a run draw nothing; the names join in column order.
  const QList<std::pair<QString, QString>> labels = {
      {"1>2", "Letter, _"},
      {"1>7", "Digit"},
      {"2>2", "Letter"},
      {"2>3", "Digit"},
      {"2>0", "'_'"},
      {"2>1", "\u251CA0\u2524"},
      {"3>3", "Digit, \u251C01\u2524"}};
  QStringList edges;
  for (const auto& [key, text] : labels) {
    edges << "edge " + key;
    auto* label = dynamic_cast<QGraphicsSimpleTextItem*>(Item("label " + key));
    QVERIFY2(label != nullptr, qPrintable(key));
    QCOMPARE(label->text(), text);
  }
  edges.sort();
  QCOMPARE(KeysStartingWith("edge "), edges);
  // Edges to a number that is no state are dashed, and so is its node.
  for (const QString key : {"edge 1>7", "edge 2>0", "undefined 7"}) {
    auto* shape = dynamic_cast<QAbstractGraphicsShapeItem*>(Item(key));
    QVERIFY2(shape != nullptr, qPrintable(key));
    QCOMPARE(shape->pen().style(), Qt::DashLine);
  }
  auto* defined = dynamic_cast<QAbstractGraphicsShapeItem*>(Item("edge 1>2"));
  QCOMPARE(defined->pen().style(), Qt::SolidLine);
  // Every part lies inside the picture.
  const QRectF picture = diagram_->Scene()->sceneRect();
  for (const QGraphicsItem* item : diagram_->Scene()->items())
    QVERIFY(picture.contains(item->sceneBoundingRect()));
}

void TestDiagramForm::longLabelIsShortened() {
  std::vector<std::string> alphabet;
  std::vector<std::string> row;
  for (char c = 'a'; c <= 'z'; ++c) {
    alphabet.emplace_back(1, c);
    row.emplace_back("State 1");
  }
  Show(Automaton(alphabet, {row}));
  auto* label = dynamic_cast<QGraphicsSimpleTextItem*>(Item("label 1>1"));
  QVERIFY(label != nullptr);
  const QString whole =
      "a, b, c, d, e, f, g, h, i, j, k, l, m, n, o, p, q, r, s, t, u, v, w, "
      "x, y, z";
  QCOMPARE(label->text(), whole.left(kShownLabelLength - 1) + QChar(0x2026));
  QCOMPARE(label->toolTip(), whole);
}

void TestDiagramForm::largeGraphKeepsEveryLabel() {
  // More edges than get places of their own in the layout: the labels are
  // placed next to their edges afterwards, every one of them.
  const int states = 90;
  std::vector<std::vector<std::string>> rows;
  for (int r = 1; r <= states; ++r) {
    rows.push_back({morvane::StateName(r % states + 1),
                    morvane::StateName((r * 7) % states + 1),
                    morvane::StateName((r * 13) % states + 1), "Accept"});
  }
  Show(Automaton({"a", "b", "c"}, rows));
  const QStringList edges = KeysStartingWith("edge ");
  QVERIFY(std::size_t(edges.size()) > kLaidOutLabelEdges);
  const QRectF picture = diagram_->Scene()->sceneRect();
  for (const QString& edge : edges) {
    const QGraphicsItem* label = Item("label " + edge.mid(5));
    QVERIFY2(label != nullptr, qPrintable(edge));
    QVERIFY(picture.intersects(label->sceneBoundingRect()));
  }
}

void TestDiagramForm::loneMarksAreQuoted_data() {
  QTest::addColumn<QByteArray>("names");
  QTest::addColumn<QString>("shown");
  QTest::addColumn<bool>("lone");
  QTest::newRow("full stop") << QByteArray(".") << "'.'" << true;
  QTest::newRow("comma") << QByteArray(",") << "','" << true;
  QTest::newRow("hyphen") << QByteArray("-") << "'-'" << true;
  QTest::newRow("letter") << QByteArray("a") << "a" << false;
  QTest::newRow("digit") << QByteArray("7") << "7" << false;
  QTest::newRow("letter of the code page")
      << QByteArray("\xE9") << "\u00E9" << false;
  QTest::newRow("byte drawn as its code")
      << QByteArray("\xA0") << "\u251CA0\u2524" << false;
  QTest::newRow("two marks") << QByteArray("-.") << "-." << false;
}

void TestDiagramForm::loneMarksAreQuoted() {
  QFETCH(QByteArray, names);
  QFETCH(QString, shown);
  QFETCH(bool, lone);
  const TEdgeText text = EdgeText({1, 1, names.toStdString()});
  QCOMPARE(text.Shown, shown);
  QCOMPARE(text.Whole, shown);
  QCOMPARE(text.LoneMark, lone);
  if (!lone) return;
  // Drawn larger than the other labels, in the room the layout made.
  Show(Automaton({names.toStdString(), "Letter"},
                 {{"State 1", "State 1", ""}, {"State 1", "", ""}}));
  auto* mark = dynamic_cast<QGraphicsSimpleTextItem*>(Item("label 2>1"));
  auto* word = dynamic_cast<QGraphicsSimpleTextItem*>(Item("label 1>1"));
  QVERIFY(mark != nullptr && word != nullptr);
  QCOMPARE(mark->text(), shown);
  QVERIFY(mark->font().pixelSize() > word->font().pixelSize());
}

void TestDiagramForm::editRedrawsOnlyTheLatest() {
  Show(Mixed());
  QSignalSpy shown(diagram_.get(), &TfrmDiagram::PictureShown);
  // Three edits in a row: the first is laid out, the two after it wait,
  // and only the last of them is laid out and shown.
  dfa_->cmdAddStateClick();
  dfa_->cmdAddStateClick();
  dfa_->cmdAddStateClick();
  WaitForPicture();
  QCOMPARE(shown.count(), 1);
  QVERIFY(Item("state 6") != nullptr);
  QVERIFY(Item("state 7") == nullptr);
  // Removing the last state through the window draws it no more.
  dfa_->sgStateMouseDown(6, 1);
  boxes_->QueueAnswer(TMessageAnswer::Yes);
  dfa_->cmdRemoveStateClick();
  WaitForPicture();
  QCOMPARE(shown.count(), 2);
  QVERIFY(Item("state 6") == nullptr);

  // A cell chosen in the chooser: state 1 on "Digit" goes to state 3 now.
  dfa_->sgStateMouseDown(1, 2);
  TfrmSelectState::AnswerNext(3);  // "Error", "State 1", "State 2", ...
  dfa_->sgStateDblClick();
  WaitForPicture();
  QCOMPARE(shown.count(), 3);
  QVERIFY(Item("edge 1>7") == nullptr);
  QVERIFY(Item("undefined 7") == nullptr);
  auto* label = dynamic_cast<QGraphicsSimpleTextItem*>(Item("label 1>3"));
  QVERIFY(label != nullptr);
  QCOMPARE(label->text(), QString("Digit"));

  // An alphabet edit clears every cell: only the start arrow is left.
  dfa_->cmdClearClick();  // asks first; the recorder answers No
  QCOMPARE(shown.count(), 3);
  boxes_->QueueAnswer(TMessageAnswer::Yes);
  dfa_->cmdClearClick();
  WaitForPicture();
  QCOMPARE(shown.count(), 4);
  QCOMPARE(KeysStartingWith("edge "), QStringList());
  QCOMPARE(KeysStartingWith("accept "), QStringList());
  QVERIFY(Item("start") != nullptr);
}

void TestDiagramForm::traceRowsWalkTheRun_data() {
  QTest::addColumn<QString>("input");
  QTest::addColumn<int>("row");
  // The keys marked, each with its look; every other part stays plain.
  QTest::addColumn<QStringList>("marked");
  QTest::newRow("first row: the start arrow")
      << "a1" << 0 << QStringList({"state 1=current", "start=current"});
  QTest::newRow("after a letter")
      << "a1" << 1 << QStringList({"state 2=current", "edge 1>2=current"});
  QTest::newRow("end of input")
      << "a1" << 2 << QStringList({"state 3=current", "edge 2>3=current"});
  QTest::newRow("accepted") << "a1" << 3 << QStringList({"state 3=accepted"});
  QTest::newRow("rejected at the end")
      << "a" << 2 << QStringList({"state 2=failed"});
  QTest::newRow("error cell")
      << "a1a" << 3 << QStringList({"state 3=failed", "symbol="});
  QTest::newRow("not in the alphabet")
      << "+" << 1 << QStringList({"state 1=failed", "symbol="});
  QTest::newRow("an invisible byte not in the alphabet")
      << QString(QChar(0xAD)) << 1
      << QStringList({"state 1=failed", "symbol="});
  QTest::newRow("undefined state")
      << "1" << 1
      << QStringList(
             {"state 1=failed", "edge 1>7=failed", "undefined 7=failed"});
}

void TestDiagramForm::traceRowsWalkTheRun() {
  QFETCH(QString, input);
  QFETCH(int, row);
  QFETCH(QStringList, marked);
  Show(Mixed());
  dfa_->findChild<QLineEdit*>("txtString")->setText(input);
  dfa_->cmdTestClick();
  auto* list = FindChild<TTraceList>(dfa_.get(), "lstResult");
  // Walk with the arrow keys from the first row, as the user does.
  list->setFocus();
  list->setCurrentIndex(list->model()->index(0, 0));
  for (int i = 0; i < row; ++i) QTest::keyClick(list, Qt::Key_Down);
  QCOMPARE(list->currentIndex().row(), row);

  QStringList found;
  for (const QGraphicsItem* item : diagram_->Scene()->items()) {
    const QString key = item->data(TDiagramScene::kKeyRole).toString();
    const QString look = item->data(TDiagramScene::kLookRole).toString();
    if (!look.isEmpty() || key == "symbol") found << key + "=" + look;
  }
  found.sort();
  marked.sort();
  QCOMPARE(found, marked);
  // The byte named as the trace names it, its patch clear of the state's
  // marked ring.
  if (auto* tag = dynamic_cast<QGraphicsSimpleTextItem*>(Item("symbol"))) {
    const QString closing =
        list->model()->index(row, 0).data(Qt::DisplayRole).toString();
    QVERIFY2(closing.contains(tag->text()), qPrintable(closing));
    auto* ring = dynamic_cast<QGraphicsEllipseItem*>(
        Item(marked.front().section('=', 0, 0)));
    QVERIFY(ring != nullptr);
    const QRectF patch = tag->parentItem()->sceneBoundingRect();
    const QPointF centre = ring->sceneBoundingRect().center();
    const QPointF nearest(std::clamp(centre.x(), patch.left(), patch.right()),
                          std::clamp(centre.y(), patch.top(), patch.bottom()));
    const double outside = ring->rect().width() / 2 + ring->pen().widthF() / 2;
    QVERIFY2(std::hypot(nearest.x() - centre.x(), nearest.y() - centre.y()) >
                 outside,
             qPrintable(closing));
    QVERIFY(diagram_->Scene()->sceneRect().contains(patch));
  }

  // A new trace marks nothing until a row is chosen.
  dfa_->cmdTestClick();
  for (const char* key : {"state 1", "state 2", "state 3", "start"})
    QCOMPARE(Look(key), QString());
}

void TestDiagramForm::editClearsTheWalk() {
  Show(Mixed());
  dfa_->findChild<QLineEdit*>("txtString")->setText("a1");
  dfa_->cmdTestClick();
  auto* list = FindChild<TTraceList>(dfa_.get(), "lstResult");
  list->setCurrentIndex(list->model()->index(1, 0));
  QCOMPARE(Look("state 2"), QString("current"));
  const int rows = list->model()->rowCount();
  // The trace is of the automaton before the edit: nothing of it is marked
  // on the picture, before the new one comes or after.
  dfa_->cmdAddStateClick();
  QCOMPARE(Look("state 2"), QString());
  QCOMPARE(Look("edge 1>2"), QString());
  WaitForPicture();
  QVERIFY(Item("state 4") != nullptr);
  for (const QGraphicsItem* item : diagram_->Scene()->items())
    QCOMPARE(item->data(TDiagramScene::kLookRole).toString(), QString());
  QCOMPARE(list->model()->rowCount(), rows);
}

void TestDiagramForm::tooLargeShowsOneLine() {
  TDfaDocument doc;
  doc.AppendAlphabetItem("a");
  doc.AddStates(TfrmDiagram::kMaxStates + 1);
  for (int r = 1; r <= 40; ++r) (void)doc.SetTransition(r, 1, "State 1");
  // The picture of the last small automaton stays behind the line, and is
  // not what Save Picture would write.
  Show(Mixed());
  const QStringList pictureCommands = {"savePicture_", "zoomIn_", "zoomOut_",
                                       "fitToWindow_"};
  const auto commandsEnabled = [&] {
    QStringList enabled;
    for (const QString& name : pictureCommands)
      if (FindChild<QAction>(diagram_.get(), qPrintable(name))->isEnabled())
        enabled << name;
    return enabled;
  };
  QCOMPARE(commandsEnabled(), pictureCommands);
  Show(std::move(doc));
  auto* line = FindChild<QLabel>(diagram_.get(), "tooLarge_");
  QVERIFY(line->isVisible());
  QCOMPARE(line->text(),
           QString("This automaton is too large to draw (%1 states, 40 "
                   "edges). morvane-run --dot FILE draws it with Graphviz.")
               .arg(TfrmDiagram::kMaxStates + 1));
  QCOMPARE(commandsEnabled(), QStringList());
  // Small again, the picture comes back, and with it its commands.
  Show(Mixed());
  QVERIFY(!line->isVisible());
  QVERIFY(diagram_->View()->isVisible());
  QVERIFY(Item("state 3") != nullptr);
  QCOMPARE(commandsEnabled(), pictureCommands);
}

void TestDiagramForm::slowLayoutGivesWayToOthers() {
  TOtherDiagram other(images_);
  other.diagram.SetBudgets(kEndless);
  QTRY_VERIFY(!other.diagram.Busy());
  other.dfa.TakeDocument(Chain(100));
  QVERIFY(other.diagram.Busy());
  const QList<qint64> slow = LayoutProcesses();
  QCOMPARE(slow.size(), 1);

  // Meanwhile this window lays out and draws its own automaton, in ranks.
  Show(Mixed());
  QVERIFY(Item("state 3") != nullptr);
  QVERIFY(FindChild<QLabel>(diagram_.get(), "quickLayout_")->isHidden());
  QVERIFY(other.diagram.Busy());

  // An edit of the slow automaton abandons its layout at once.
  other.dfa.TakeDocument(Mixed());
  QVERIFY(!LayoutProcesses().contains(slow.front()));
  QTRY_VERIFY_WITH_TIMEOUT(!other.diagram.Busy(), 20000);
  QVERIFY(other.diagram.HasPicture());
  QVERIFY(other.diagram.Scene()->Item("state 3") != nullptr);
}

void TestDiagramForm::closingMidLayoutKillsIt() {
  auto other = std::make_unique<TOtherDiagram>(images_);
  other->diagram.SetBudgets(kEndless);
  other->dfa.TakeDocument(Chain(100));
  QCOMPARE(LayoutProcesses().size(), 1);
  other.reset();
  QCOMPARE(LayoutProcesses(), QList<qint64>());

  // Exit with a diagram laying out: the program's windows go, and the
  // layout with them.
  cleanup();
  {
    TfrmMain main;
    main.show();
    FindChild<QAction>(&main, "mnuNew")->trigger();
    main.ActiveDfa()->TakeDocument(Chain(100));
    FindChild<QAction>(&main, "mnuDiagram")->trigger();
    QCOMPARE(LayoutProcesses().size(), 1);
    FindChild<QAction>(&main, "Exit1")->trigger();
  }
  QCOMPARE(LayoutProcesses(), QList<qint64>());
}

void TestDiagramForm::slowLayoutFallsBackToQuick() {
  auto* quick = FindChild<QLabel>(diagram_.get(), "quickLayout_");
  Show(Chain(100));
  QVERIFY(diagram_->HasPicture());
  QVERIFY(quick->isVisible());
  QCOMPARE(quick->text(),
           QString("This automaton takes too long to lay out in ranks; it "
                   "is drawn with the quicker layout."));
  QCOMPARE(KeysStartingWith("state ").size(), 100);
  QVERIFY(Item("edge 100>1") != nullptr);
  QVERIFY(Item("label 99>100") != nullptr);
  // Edits keep the quick layout while the automaton is about as large.
  dfa_->cmdAddStateClick();
  WaitForPicture();
  QVERIFY(Item("state 101") != nullptr);
  QVERIFY(quick->isVisible());
  // A small automaton is laid out in ranks again.
  Show(Mixed());
  QVERIFY(quick->isHidden());

  // Past the quick layout's budget too, the too-large line.
  diagram_->SetBudgets(
      {std::chrono::milliseconds(1), std::chrono::milliseconds(1)});
  Show(Chain(30));
  auto* line = FindChild<QLabel>(diagram_.get(), "tooLarge_");
  QVERIFY(line->isVisible());
  QCOMPARE(line->text(),
           QString("This automaton is too large to draw (30 states, 59 "
                   "edges). morvane-run --dot FILE draws it with Graphviz."));
  QVERIFY(!diagram_->HasPicture());
}

void TestDiagramForm::missingLayoutProgramSaysSo() {
  const QString missing =
      QDir::temp().filePath("no such folder/morvane-layout");
  SetDiagramLayoutProgram(missing);
  Show(Mixed());
  SetDiagramLayoutProgram(QStringLiteral(MORVANE_LAYOUT_PATH));
  auto* line = FindChild<QLabel>(diagram_.get(), "tooLarge_");
  QVERIFY(line->isVisible());
  QVERIFY2(line->text().startsWith("The layout program " +
                                   QDir::toNativeSeparators(missing) +
                                   " could not be started: "),
           qPrintable(line->text()));
  QVERIFY(line->text().endsWith('.'));
}

void TestDiagramForm::savePicture_data() {
  QTest::addColumn<QString>("name");
  QTest::newRow("svg") << "picture.svg";
  QTest::newRow("png") << "picture.PNG";
}

void TestDiagramForm::savePicture() {
  QFETCH(QString, name);
  Show(Mixed());
  QTemporaryDir dir;
  const QString path = dir.filePath(name);
  dialogs_->QueueAnswer(path);
  FindChild<QAction>(diagram_.get(), "savePicture_")->trigger();
  QCOMPARE(dialogs_->Requests().size(), std::size_t{1});
  const TFileDialogRequest& request = dialogs_->Requests().front();
  QCOMPARE(request.AcceptMode, QFileDialog::AcceptSave);
  QCOMPARE(request.Title, QString("Save Picture..."));
  QVERIFY(boxes_->Requests().empty());

  const QSizeF picture = diagram_->Scene()->sceneRect().size();
  if (name.endsWith(".svg")) {
    QSvgRenderer svg(path);
    QVERIFY(svg.isValid());
    QCOMPARE(QSizeF(svg.viewBoxF().size()), picture);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    QVERIFY(text.contains("Letter, _"));
  } else {
    QImage image(path, "PNG");
    QVERIFY(!image.isNull());
    QCOMPARE(image.size(), (picture * 2).toSize());
    // Drawn on white, with the picture's ink on it.
    QCOMPARE(image.pixelColor(0, 0), QColor(Qt::white));
    bool ink = false;
    for (int y = 0; y < image.height() && !ink; y += 2)
      for (int x = 0; x < image.width() && !ink; x += 2)
        ink = image.pixelColor(x, y).lightness() < 100;
    QVERIFY(ink);
  }
}

void TestDiagramForm::failedSaveShowsErrorBox() {
  QTemporaryDir dir;
  const QString path = dir.filePath("no such folder/picture.svg");
  dialogs_->QueueAnswer(path);
  diagram_->SavePicture();
  QCOMPARE(boxes_->Requests().size(), std::size_t{1});
  const TMessageRequest& box = boxes_->Requests().front();
  QCOMPARE(box.Text,
           "Unable to write to " + path + ": No such file or directory.");
  QCOMPARE(box.Caption, QString("Morvane"));
  QCOMPARE(box.Icon, TMessageIcon::Error);
  QVERIFY(!QFile::exists(path));

  // A cancelled dialog writes nothing and shows nothing.
  diagram_->SavePicture();
  QCOMPARE(boxes_->Requests().size(), std::size_t{1});
}

void TestDiagramForm::zoomAndFit() {
  Show(Mixed());
  TDiagramView* view = diagram_->View();
  view->setFocus();
  const double start = view->Zoom();
  QTest::keyClick(view, Qt::Key_Plus, Qt::ControlModifier);
  QVERIFY(view->Zoom() > start);
  QTest::keyClick(view, Qt::Key_Minus, Qt::ControlModifier);
  QTest::keyClick(view, Qt::Key_Minus, Qt::ControlModifier);
  QVERIFY(view->Zoom() < start);
  QTest::keyClick(view, Qt::Key_0, Qt::ControlModifier);
  const QRectF shown =
      view->mapToScene(view->viewport()->rect()).boundingRect();
  QVERIFY(
      shown.adjusted(-1, -1, 1, 1).contains(diagram_->Scene()->sceneRect()));
}

void TestDiagramForm::mainWindowOpensOneDiagramPerAutomaton() {
  cleanup();
  TfrmMain main;
  main.show();
  QVERIFY(QTest::qWaitForWindowExposed(&main));
  auto* area = main.findChild<QMdiArea*>("mdiArea_");
  QAction* diagram = FindChild<QAction>(&main, "mnuDiagram");
  QCOMPARE(diagram->text(), QString("&Diagram"));
  QCOMPARE(diagram->shortcut(), QKeySequence("Ctrl+D"));
  // "View" stands right before "Tools", "&Window" and "Help".
  QList<QAction*> menus = main.menuBar()->actions();
  QVERIFY(menus.size() >= 5);
  QCOMPARE(menus.back()->text(), QString("Help"));
  QCOMPARE(menus[menus.size() - 2]->text(), QString("&Window"));
  QCOMPARE(menus[menus.size() - 4]->text(), QString("View"));

  // Without an automaton window there is nothing to draw.
  QVERIFY(!diagram->isEnabled());
  diagram->trigger();
  QVERIFY(area->subWindowList().isEmpty());

  FindChild<QAction>(&main, "mnuNew")->trigger();
  TfrmDfa* first = main.ActiveDfa();
  QVERIFY(diagram->isEnabled());
  diagram->trigger();
  QCOMPARE(area->subWindowList().size(), 2);
  QWidget* drawn = area->activeSubWindow()->widget();
  QCOMPARE(drawn->windowTitle(), QString("Diagram - Untitled DFA 1"));
  QVERIFY(
      area->viewport()->rect().contains(area->activeSubWindow()->geometry()));
  first->setWindowTitle("/tmp/a.dfa");
  QCOMPARE(drawn->windowTitle(), QString("Diagram - /tmp/a.dfa"));

  // With its diagram in front the automaton is still the one commands act
  // on, so saving and undoing reach it.
  QCOMPARE(main.ActiveDfa(), first);

  // A second Ctrl+D on the automaton brings the same diagram forward.
  area->setActiveSubWindow(area->subWindowList().front());
  diagram->trigger();
  QCOMPARE(area->subWindowList().size(), 2);
  QCOMPARE(area->activeSubWindow()->widget(), drawn);

  // Another automaton gets its own; closing an automaton closes its own.
  FindChild<QAction>(&main, "mnuNew")->trigger();
  diagram->trigger();
  QCOMPARE(area->subWindowList().size(), 4);
  QPointer<QWidget> gone = drawn;
  area->subWindowList().front()->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QTRY_VERIFY(gone.isNull());
  QStringList captions;
  for (QMdiSubWindow* window : area->subWindowList())
    captions << window->widget()->windowTitle();
  QCOMPARE(captions,
           QStringList({"Untitled DFA 2", "Diagram - Untitled DFA 2"}));
  QVERIFY(diagram->isEnabled());

  // The last automaton gone, there is nothing to draw again.
  area->closeAllSubWindows();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QTRY_VERIFY(area->subWindowList().isEmpty());
  QVERIFY(!diagram->isEnabled());
}

void TestDiagramForm::mainWindowOpensItFittedAndZooms() {
  cleanup();
  TfrmMain main;
  main.show();
  QVERIFY(QTest::qWaitForWindowExposed(&main));
  const QStringList zooms = {"mnuZoomIn", "mnuZoomOut", "mnuFitToWindow"};
  const auto zoomsEnabled = [&] {
    QStringList enabled;
    for (const QString& name : zooms)
      if (FindChild<QAction>(&main, qPrintable(name))->isEnabled())
        enabled << name;
    return enabled;
  };
  QCOMPARE(FindChild<QAction>(&main, "mnuZoomIn")->text(),
           QString("Zoom &In\tCtrl++"));
  QCOMPARE(zoomsEnabled(), QStringList());

  // An automaton wider than the window: its first view shows all of it.
  FindChild<QAction>(&main, "mnuNew")->trigger();
  main.ActiveDfa()->TakeDocument(Chain(30));
  QCOMPARE(zoomsEnabled(), QStringList());
  FindChild<QAction>(&main, "mnuDiagram")->trigger();
  auto* diagram = qobject_cast<TfrmDiagram*>(
      main.findChild<QMdiArea*>("mdiArea_")->activeSubWindow()->widget());
  QVERIFY(diagram != nullptr);
  QTRY_VERIFY_WITH_TIMEOUT(diagram->HasPicture(), 20000);
  TDiagramView* view = diagram->View();
  const auto whole = [&] {
    return view->mapToScene(view->viewport()->rect())
        .boundingRect()
        .adjusted(-1, -1, 1, 1)
        .contains(diagram->Scene()->sceneRect());
  };
  QVERIFY(whole());
  QVERIFY(view->Zoom() < 1);
  // It stays whole as the window's size changes and as the automaton grows.
  diagram->parentWidget()->resize(640, 420);
  QVERIFY(whole());
  const auto addState = [&] {
    main.ActiveDfa()->cmdAddStateClick();
    QTRY_VERIFY_WITH_TIMEOUT(!diagram->Busy(), 20000);
  };
  addState();
  QVERIFY(diagram->Scene()->Item("state 31") != nullptr);
  QVERIFY(whole());

  // The View menu zooms the diagram in front; a zoomed view keeps its zoom
  // over an edit.
  QCOMPARE(zoomsEnabled(), zooms);
  const double fitted = view->Zoom();
  FindChild<QAction>(&main, "mnuZoomIn")->trigger();
  QVERIFY(view->Zoom() > fitted);
  QVERIFY(!whole());
  const double zoomed = view->Zoom();
  addState();
  QCOMPARE(view->Zoom(), zoomed);
  FindChild<QAction>(&main, "mnuFitToWindow")->trigger();
  // Scroll bars of the zoomed view go once the view has laid itself out.
  QTRY_VERIFY(whole());
  QVERIFY(!view->horizontalScrollBar()->isVisible());
  FindChild<QAction>(&main, "mnuZoomOut")->trigger();
  QVERIFY(view->Zoom() < fitted);

  // With the automaton window in front, there is nothing to zoom.
  main.findChild<QMdiArea*>("mdiArea_")->activatePreviousSubWindow();
  QVERIFY(main.ActiveDfa() != nullptr);
  QCOMPARE(zoomsEnabled(), QStringList());
}

QTEST_MAIN(TestDiagramForm)
#include "DiagramFormTest.moc"
