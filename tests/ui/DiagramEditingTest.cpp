// Editing the automaton on its diagram, driven with the mouse and the keys
// through the view as a user would. Every edit is checked against the grid's
// own edit of a copy of the document: the same document afterwards, the
// same step in the history.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QGraphicsItem>
#include <QLineF>
#include <QMouseEvent>
#include <QTest>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/DfaDocument.h"
#include "tests/ui/WindowTestSupport.h"
#include "ui/DfaForm.h"
#include "ui/DiagramForm.h"
#include "ui/diagram/DiagramLayoutProcess.h"
#include "ui/diagram/DiagramScene.h"
#include "ui/diagram/DiagramView.h"
#include "ui/diagram/TransitionsPopup.h"
#include "ui/grid/SelectState.h"
#include "ui/history/DfaHistory.h"
#include "ui/widgets/ContextMenu.h"
#include "ui/widgets/ImageList.h"
#include "ui/widgets/MessageBox.h"

using morvane::TDfaDocument;

namespace {

TDfaDocument Automaton(const std::vector<std::string>& alphabet,
                       const std::vector<std::vector<std::string>>& rows) {
  TDfaDocument doc;
  for (const std::string& name : alphabet) doc.AppendAlphabetItem(name);
  doc.AddStates(static_cast<int>(rows.size()));
  for (std::size_t r = 0; r < rows.size(); ++r) {
    for (std::size_t c = 0; c < rows[r].size(); ++c) {
      [[maybe_unused]] const morvane::TEditResult set = doc.SetTransition(
          static_cast<int>(r + 1), static_cast<int>(c + 1), rows[r][c]);
    }
  }
  return doc;
}

// Three states over "a", "b" and "c": 1 goes to 2 on "a" and to 3 on "b",
// 2 to itself on "b", 3 accepts.
TDfaDocument Three() {
  return Automaton({"a", "b", "c"}, {{"State 2", "State 3", "", ""},
                                     {"", "State 2", "Error", "Error"},
                                     {"State 1", "", "", "Accept"}});
}

// What the grid does, on the copy.
using TGridEdit = std::function<void(TfrmDfa&)>;

TGridEdit ChooseCells(int row, std::vector<std::pair<int, int>> choices) {
  return [row, choices](TfrmDfa& grid) {
    for (const auto& [col, choice] : choices) {
      TfrmSelectState::AnswerNext(choice);
      grid.sgStateMouseDown(row, col);
      grid.sgStateDblClick();
    }
  };
}

}  // namespace

class TestDiagramEditing : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void init();
  void cleanup();

  void editsMatchTheGrid_data();
  void editsMatchTheGrid();
  void severalCellsAreOneStep();
  void popupShowsWhereEachTargetGoes();
  void popupHasRoomForItsTitle();
  void cancelledEditsChangeNothing();
  void menusOfferTheirCommands();
  void keysEditWithoutAMouse();
  void placesStayUntilLaidOutAgain();
  void aStateDroppedOnAnotherStandsBeside();
  void automatonMadeOnThePictureAlone();

 private:
  void Show(TDfaDocument doc);
  void WaitForPicture();
  [[nodiscard]] static bool Near(QPointF a, QPointF b);
  // A point of the picture with nothing drawn near it.
  [[nodiscard]] QPointF Paper() const;
  [[nodiscard]] TDiagramScene* Scene() const { return diagram_->Scene(); }
  [[nodiscard]] QWidget* Viewport() const {
    return diagram_->View()->viewport();
  }
  [[nodiscard]] QPointF Centre(int state) const;
  // A point of `state`'s rim, where a press draws an arrow.
  [[nodiscard]] QPointF Rim(int state) const;
  [[nodiscard]] QPoint ViewPoint(QPointF point) const {
    return diagram_->View()->mapFromScene(point);
  }
  void Mouse(QEvent::Type type, QPointF point, Qt::MouseButton button,
             Qt::MouseButtons buttons,
             Qt::KeyboardModifiers modifiers = Qt::NoModifier);
  void Drag(QPointF from, QPointF to,
            Qt::KeyboardModifiers modifiers = Qt::NoModifier);
  void DoubleClick(QPointF point);
  // Opens the context menu at `point` and picks `text` from it; returns the
  // menu's actions' texts, "[x] " before a checked one. With no `text`,
  // the menu closes without a pick.
  QStringList PickFromMenu(QPointF point, const QString& text);
  void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
  // The popup's next answer: checks exactly `entries` for its target (after
  // `target`, when given) and presses OK.
  static void CheckInPopup(std::vector<std::size_t> entries, int target = 0);
  // The picture's edit, then the grid's on a copy: the same document and
  // the same step.
  void CompareWithGrid(const std::function<void()>& pictureEdit,
                       const TGridEdit& gridEdit);

  const TTemporaryStateHome stateHome_;
  TImageList images_;
  std::unique_ptr<TMessageBoxRecorder> boxes_;
  std::unique_ptr<TMenuRecorder> menus_;
  std::unique_ptr<TfrmDfa> dfa_;
  std::unique_ptr<TfrmDiagram> diagram_;
};

void TestDiagramEditing::initTestCase() {
  SetDiagramLayoutProgram(QStringLiteral(MORVANE_LAYOUT_PATH));
}

void TestDiagramEditing::init() {
  boxes_ = std::make_unique<TMessageBoxRecorder>();
  menus_ = std::make_unique<TMenuRecorder>();
  dfa_ = std::make_unique<TfrmDfa>(images_);
  diagram_ = std::make_unique<TfrmDiagram>(dfa_.get());
  diagram_->resize(560, 420);
  diagram_->show();
  WaitForPicture();
  TTransitionsPopup::ResetTestHook();
  TfrmSelectState::ResetTestHook();
}

void TestDiagramEditing::cleanup() {
  QCOMPARE(TTransitionsPopup::PendingAnswers(), 0);
  QCOMPARE(TfrmSelectState::PendingAnswers(), 0);
  QCOMPARE(menus_->PendingPicks(), 0);
  diagram_.reset();
  dfa_.reset();
  menus_.reset();
  boxes_.reset();
}

void TestDiagramEditing::WaitForPicture() {
  QTRY_VERIFY_WITH_TIMEOUT(!diagram_->Busy(), 20000);
}

void TestDiagramEditing::Show(TDfaDocument doc) {
  dfa_->TakeDocument(std::move(doc));
  WaitForPicture();
  QVERIFY(diagram_->HasPicture());
}

QPointF TestDiagramEditing::Centre(int state) const {
  return Scene()
      ->Layout()
      .States.at(static_cast<std::size_t>(state - 1))
      .Centre;
}

QPointF TestDiagramEditing::Rim(int state) const {
  const TLaidOutNode& node =
      Scene()->Layout().States.at(static_cast<std::size_t>(state - 1));
  return node.Centre + QPointF(node.Size.width() / 2 * 0.85, 0);
}

void TestDiagramEditing::Mouse(QEvent::Type type, QPointF point,
                               Qt::MouseButton button, Qt::MouseButtons buttons,
                               Qt::KeyboardModifiers modifiers) {
  const QPointF at = ViewPoint(point);
  QMouseEvent event(type, at, Viewport()->mapToGlobal(at), button, buttons,
                    modifiers);
  QApplication::sendEvent(Viewport(), &event);
}

void TestDiagramEditing::Drag(QPointF from, QPointF to,
                              Qt::KeyboardModifiers modifiers) {
  Mouse(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton,
        modifiers);
  constexpr int kSteps = 5;
  for (int i = 1; i <= kSteps; ++i) {
    Mouse(QEvent::MouseMove, from + (to - from) * i / kSteps, Qt::NoButton,
          Qt::LeftButton, modifiers);
  }
  Mouse(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton,
        modifiers);
}

void TestDiagramEditing::DoubleClick(QPointF point) {
  Mouse(QEvent::MouseButtonPress, point, Qt::LeftButton, Qt::LeftButton);
  Mouse(QEvent::MouseButtonRelease, point, Qt::LeftButton, Qt::NoButton);
  Mouse(QEvent::MouseButtonDblClick, point, Qt::LeftButton, Qt::LeftButton);
  Mouse(QEvent::MouseButtonRelease, point, Qt::LeftButton, Qt::NoButton);
}

QStringList TestDiagramEditing::PickFromMenu(QPointF point,
                                             const QString& text) {
  const std::size_t shown = menus_->Menus().size();
  menus_->QueuePick(text);
  const QPoint at = ViewPoint(point);
  QContextMenuEvent event(QContextMenuEvent::Mouse, at,
                          Viewport()->mapToGlobal(at));
  QApplication::sendEvent(Viewport(), &event);
  if (menus_->Menus().size() != shown + 1) {
    qWarning("no menu");
    return {};
  }
  const QStringList& texts = menus_->Menus().back();
  if (!text.isEmpty() && !texts.contains(text) &&
      !texts.contains("[x] " + text))
    qWarning("no \"%s\" in the menu", qPrintable(text));
  return texts;
}

void TestDiagramEditing::Key(int key, Qt::KeyboardModifiers modifiers) {
  QTest::keyClick(diagram_->View(), static_cast<Qt::Key>(key), modifiers);
}

void TestDiagramEditing::CheckInPopup(std::vector<std::size_t> entries,
                                      int target) {
  TTransitionsPopup::AnswerNext([entries, target](TTransitionsPopup& popup) {
    if (target != 0) popup.SelectTarget(target);
    for (std::size_t i = 0; popup.EntryBox(i) != nullptr; ++i) {
      const bool wanted =
          std::find(entries.begin(), entries.end(), i) != entries.end();
      if (popup.EntryBox(i)->isChecked() != wanted) popup.EntryBox(i)->click();
    }
    return true;
  });
}

void TestDiagramEditing::CompareWithGrid(
    const std::function<void()>& pictureEdit, const TGridEdit& gridEdit) {
  TfrmDfa grid(images_);
  grid.TakeDocument(dfa_->Document());
  const int steps = dfa_->History()->count();
  pictureEdit();
  gridEdit(grid);
  QCOMPARE(dfa_->Document().Dump(), grid.Document().Dump());
  QCOMPARE(dfa_->History()->count(), steps + 1);
  QCOMPARE(dfa_->History()->undoText(), grid.History()->undoText());
}

void TestDiagramEditing::editsMatchTheGrid_data() {
  QTest::addColumn<std::function<void(TestDiagramEditing&)>>("picture");
  QTest::addColumn<TGridEdit>("grid");
  QTest::addColumn<int>("answersYes");

  using TSelf = TestDiagramEditing;
  QTest::newRow("double-click on the paper adds a state")
      << std::function<void(TSelf&)>(
             [](TSelf& self) { self.DoubleClick(self.Paper()); })
      << TGridEdit([](TfrmDfa& grid) { grid.cmdAddStateClick(); }) << 0;
  QTest::newRow("a drag from a rim sets one cell")
      << std::function<void(TSelf&)>([](TSelf& self) {
           CheckInPopup({0, 2});  // "a" went there already; "c" now too
           self.Drag(self.Rim(1), self.Centre(2));
         })
      << ChooseCells(1, {{3, 2}}) << 0;
  QTest::newRow("a Shift drag to itself")
      << std::function<void(TSelf&)>([](TSelf& self) {
           CheckInPopup({0});
           self.Drag(self.Centre(3), self.Centre(3) + QPointF(12, 0),
                     Qt::ShiftModifier);
         })
      << ChooseCells(3, {{1, 3}}) << 0;
  QTest::newRow("Accept at End")
      << std::function<void(TSelf&)>([](TSelf& self) {
           self.PickFromMenu(self.Centre(2), "Accept at End");
         })
      << ChooseCells(2, {{4, 1}}) << 0;
  QTest::newRow("Accept at End unchecked")
      << std::function<void(TSelf&)>([](TSelf& self) {
           self.PickFromMenu(self.Centre(3), "Accept at End");
         })
      << ChooseCells(3, {{4, 0}}) << 0;
  QTest::newRow("Remove State asks and renumbers")
      << std::function<void(TSelf&)>([](TSelf& self) {
           self.PickFromMenu(self.Centre(2), "Remove State");
         })
      << TGridEdit([](TfrmDfa& grid) {
           grid.sgStateMouseDown(2, 1);
           grid.cmdRemoveStateClick();
         })
      << 2;
  QTest::newRow("Set Transitions... to another target")
      << std::function<void(TSelf&)>([](TSelf& self) {
           CheckInPopup({2}, 1);
           self.PickFromMenu(self.Centre(2), "Set Transitions...");
         })
      << ChooseCells(2, {{3, 1}}) << 0;
  QTest::newRow("an edge's Remove")
      << std::function<void(TSelf&)>([](TSelf& self) {
           const QRectF label =
               self.Scene()->Item("label 1>3")->sceneBoundingRect();
           self.PickFromMenu(label.center(), "Remove");
         })
      << ChooseCells(1, {{2, 0}}) << 0;
  QTest::newRow("an edge's Change Entries...")
      << std::function<void(TSelf&)>([](TSelf& self) {
           CheckInPopup({1, 2});
           const QRectF label =
               self.Scene()->Item("label 1>3")->sceneBoundingRect();
           self.PickFromMenu(label.center(), "Change Entries...");
         })
      << ChooseCells(1, {{3, 3}}) << 0;
}

void TestDiagramEditing::editsMatchTheGrid() {
  QFETCH(std::function<void(TestDiagramEditing&)>, picture);
  QFETCH(TGridEdit, grid);
  QFETCH(int, answersYes);
  Show(Three());
  for (int i = 0; i < answersYes; ++i) boxes_->QueueAnswer(TMessageAnswer::Yes);
  CompareWithGrid([&] { picture(*this); }, grid);
  if (answersYes > 0) {
    // The grid's own question, asked of both.
    QCOMPARE(boxes_->Requests().size(), std::size_t{2});
    QCOMPARE(boxes_->Requests()[0].Text, boxes_->Requests()[1].Text);
    QCOMPARE(boxes_->Requests()[0].Text,
             "Are you sure you want to remove State 2?");
  }
  // The picture follows at once, with nothing to lay out.
  QVERIFY(!diagram_->Busy());
  QCOMPARE(Scene()->Graph(), morvane::BuildStateGraph(dfa_->Document()));
}

void TestDiagramEditing::severalCellsAreOneStep() {
  Show(Three());
  const std::string before = dfa_->Document().Dump();
  CheckInPopup({1, 2});  // "a" unchecked: it becomes Error
  Drag(Rim(1), Centre(2));
  QCOMPARE(dfa_->History()->undoText(),
           QStringLiteral("Set State 1, \"a\", \"b\", \"c\""));
  TDfaDocument expected = Three();
  (void)expected.SetTransition(1, 1, "Error");
  (void)expected.SetTransition(1, 2, "State 2");
  (void)expected.SetTransition(1, 3, "State 2");
  QCOMPARE(dfa_->Document().Dump(), expected.Dump());
  dfa_->History()->undo();
  QCOMPARE(dfa_->Document().Dump(), before);
  QCOMPARE(Scene()->Graph(), morvane::BuildStateGraph(dfa_->Document()));
  dfa_->History()->redo();
  QCOMPARE(dfa_->Document().Dump(), expected.Dump());
}

void TestDiagramEditing::popupShowsWhereEachTargetGoes() {
  Show(Three());
  std::vector<bool> toTwo, toThree, afterSwitch;
  TTransitionsPopup::AnswerNext([&](TTransitionsPopup& popup) {
    const auto checks = [&popup] {
      std::vector<bool> checked;
      for (std::size_t i = 0; popup.EntryBox(i) != nullptr; ++i)
        checked.push_back(popup.EntryBox(i)->isChecked());
      return checked;
    };
    toTwo = checks();
    popup.EntryBox(2)->click();  // "c" to State 2
    popup.SelectTarget(3);
    toThree = checks();
    popup.EntryBox(2)->click();  // "c" to State 3 after all
    popup.SelectTarget(2);
    afterSwitch = checks();
    return true;
  });
  Drag(Rim(1), Centre(2));
  QCOMPARE(TTransitionsPopup::LastRequest().Target, 2);
  QCOMPARE(TTransitionsPopup::LastRequest().Entries,
           (std::vector<std::string>{"a", "b", "c"}));
  QCOMPARE(toTwo, (std::vector<bool>{true, false, false}));
  QCOMPARE(toThree, (std::vector<bool>{false, true, false}));
  QCOMPARE(afterSwitch, (std::vector<bool>{true, false, false}));
  QCOMPARE(dfa_->Document().Cell(1, 3), std::string("State 3"));
  QCOMPARE(dfa_->History()->undoText(), QStringLiteral("Set State 1, \"c\""));
}

// Two short entries make the narrowest popup; its frame still shows the
// title whole beside the frame's icon and buttons.
void TestDiagramEditing::popupHasRoomForItsTitle() {
  TTransitionsRequest request;
  request.Source = 1;
  request.StateCount = 2;
  request.Entries = {"a", "b"};
  request.Cells = {"", ""};
  TTransitionsPopup popup(request);
  popup.show();
  QVERIFY(QTest::qWaitForWindowExposed(&popup));
  QFont bold = popup.font();
  bold.setBold(true);
  constexpr int kFrameIconAndButtons = 150;
  QCOMPARE(popup.windowTitle(), QStringLiteral("Set Transitions"));
  QVERIFY(popup.width() >=
          QFontMetrics(bold).horizontalAdvance(popup.windowTitle()) +
              kFrameIconAndButtons);
}

void TestDiagramEditing::cancelledEditsChangeNothing() {
  Show(Three());
  const std::string before = dfa_->Document().Dump();
  TTransitionsPopup::AnswerNext([](TTransitionsPopup& popup) {
    popup.EntryBox(2)->click();
    return false;
  });
  Drag(Rim(1), Centre(2));
  // A popup left as it came, and a question answered No.
  CheckInPopup({0});
  Drag(Rim(1), Centre(2));
  boxes_->QueueAnswer(TMessageAnswer::No);
  PickFromMenu(Centre(2), "Remove State");
  // A drag ending on the paper, and a press without a drag.
  Drag(Rim(1), Paper());
  Mouse(QEvent::MouseButtonPress, Rim(2), Qt::LeftButton, Qt::LeftButton);
  Mouse(QEvent::MouseButtonRelease, Rim(2), Qt::LeftButton, Qt::NoButton);
  QCOMPARE(dfa_->Document().Dump(), before);
  QCOMPARE(dfa_->History()->count(), 0);
}

void TestDiagramEditing::menusOfferTheirCommands() {
  Show(Three());
  QCOMPARE(
      PickFromMenu(Centre(3), QString()),
      QStringList({"[x] Accept at End", "Remove State", "Set Transitions..."}));
  QCOMPARE(
      PickFromMenu(Centre(2), QString()),
      QStringList({"Accept at End", "Remove State", "Set Transitions..."}));
  QCOMPARE(
      PickFromMenu(Scene()->Item("label 1>2")->sceneBoundingRect().center(),
                   QString()),
      QStringList({"Change Entries...", "Remove"}));
  QCOMPARE(PickFromMenu(Paper(), QString()),
           QStringList({"Add State", "Lay Out Again", "Save Picture...",
                        "Zoom In", "Zoom Out", "Fit to Window"}));
}

void TestDiagramEditing::keysEditWithoutAMouse() {
  Show(Three());
  diagram_->View()->setFocus();
  Key(Qt::Key_Tab);
  QCOMPARE(Scene()->FocusedState(), 1);
  Key(Qt::Key_Tab);
  Key(Qt::Key_Tab);
  Key(Qt::Key_Tab);
  QCOMPARE(Scene()->FocusedState(), 1);
  Key(Qt::Key_Backtab);
  QCOMPARE(Scene()->FocusedState(), 3);
  // The focused state is drawn with a ring of its own.
  QGraphicsItem* ring = Scene()->Item("focus");
  QVERIFY(ring != nullptr);
  QCOMPARE(ring->sceneBoundingRect().center().toPoint(), Centre(3).toPoint());

  const QPointF before = Centre(3);
  Key(Qt::Key_Right);
  Key(Qt::Key_Down);
  Key(Qt::Key_Down, Qt::ShiftModifier);
  QCOMPARE(Centre(3), before + QPointF(10, 11));
  QVERIFY(diagram_->KeepsPlaces());

  // With Ctrl or Alt the keys are other commands': nothing moves or opens
  // (an answer waits for a popup that must not come).
  TTransitionsPopup::AnswerNext([](TTransitionsPopup&) { return false; });
  Key(Qt::Key_Right, Qt::ControlModifier);
  Key(Qt::Key_T, Qt::ControlModifier);
  Key(Qt::Key_Delete, Qt::AltModifier);
  QCOMPARE(Centre(3), before + QPointF(10, 11));
  QVERIFY(boxes_->Requests().empty());
  QCOMPARE(TTransitionsPopup::PendingAnswers(), 1);
  TTransitionsPopup::ResetTestHook();

  // "T": the popup for a target chosen in it.
  CompareWithGrid(
      [&] {
        CheckInPopup({1}, 2);
        Key(Qt::Key_T);
      },
      ChooseCells(3, {{2, 2}}));
  QCOMPARE(TTransitionsPopup::LastRequest().Source, 3);

  // Delete: the selected edge, then the focused state.
  Mouse(QEvent::MouseButtonPress,
        Scene()->Item("label 1>3")->sceneBoundingRect().center(),
        Qt::LeftButton, Qt::LeftButton);
  Mouse(QEvent::MouseButtonRelease,
        Scene()->Item("label 1>3")->sceneBoundingRect().center(),
        Qt::LeftButton, Qt::NoButton);
  QCOMPARE(Scene()->SelectedEdge(), std::make_pair(1, 3));
  QVERIFY(Scene()->Item("selected edge") != nullptr);
  CompareWithGrid([&] { Key(Qt::Key_Delete); }, ChooseCells(1, {{2, 0}}));
  Key(Qt::Key_Tab);
  QCOMPARE(Scene()->SelectedEdge(), std::make_pair(0, 0));
  const int focused = Scene()->FocusedState();
  boxes_->QueueAnswer(TMessageAnswer::Yes);
  boxes_->QueueAnswer(TMessageAnswer::Yes);
  CompareWithGrid([&] { Key(Qt::Key_Delete); },
                  [focused](TfrmDfa& grid) {
                    grid.sgStateMouseDown(focused, 0);
                    grid.cmdRemoveStateClick();
                  });
}

void TestDiagramEditing::placesStayUntilLaidOutAgain() {
  Show(Three());
  const std::vector<TLaidOutNode> laidOut = Scene()->Layout().States;
  // State 2 dragged by its middle; its edges follow it.
  const QPointF put = Centre(2) + QPointF(40, 70);
  Drag(Centre(2), put);
  QVERIFY(Near(Centre(2), put));
  const QGraphicsItem* loop = Scene()->Item("edge 2>2");
  QVERIFY(loop->sceneBoundingRect().intersects(
      Scene()->Item("state 2")->sceneBoundingRect()));
  QCOMPARE(dfa_->History()->count(), 0);

  // An edit from the grid keeps every place; a new state goes beside.
  dfa_->cmdAddStateClick();
  QVERIFY(!diagram_->Busy());
  QCOMPARE(Centre(1), laidOut[0].Centre);
  QVERIFY(Near(Centre(2), put));
  QCOMPARE(Centre(3), laidOut[2].Centre);
  QCOMPARE(Scene()->Layout().States.size(), std::size_t{4});

  // A state made on the picture is where the click was.
  const QPointF click = Paper();
  const QPoint onScreen = ViewPoint(Centre(1));
  DoubleClick(click);
  // Nor does the picture move in the view.
  QCOMPARE(ViewPoint(Centre(1)), onScreen);
  QCOMPARE(dfa_->Document().StateCount(), 5);
  QVERIFY(Near(Centre(5), click));

  // A state removed on the picture: those after it keep their places.
  boxes_->QueueAnswer(TMessageAnswer::Yes);
  PickFromMenu(put, "Remove State");
  QCOMPARE(dfa_->Document().StateCount(), 4);
  QCOMPARE(Centre(1), laidOut[0].Centre);
  QCOMPARE(Centre(2), laidOut[2].Centre);
  QVERIFY(Near(Centre(4), click));

  // Undone, the state is back where it was; removed from the grid, the
  // same.
  dfa_->History()->undo();
  QCOMPARE(dfa_->Document().StateCount(), 5);
  QVERIFY(Near(Centre(2), put));
  QCOMPARE(Centre(3), laidOut[2].Centre);
  QVERIFY(Near(Centre(5), click));
  boxes_->QueueAnswer(TMessageAnswer::Yes);
  dfa_->sgStateMouseDown(2, 1);
  dfa_->cmdRemoveStateClick();
  QCOMPARE(Centre(2), laidOut[2].Centre);
  QVERIFY(Near(Centre(4), click));

  // Lay Out Again forgets them all.
  diagram_->findChild<QAction*>("layOutAgain_")->trigger();
  QVERIFY(diagram_->Busy());
  WaitForPicture();
  QVERIFY(!diagram_->KeepsPlaces());
  QVERIFY(!Near(Centre(4), click));
  QCOMPARE(diagram_->findChild<QAction*>("layOutAgain_")->shortcut(),
           QKeySequence(Qt::CTRL | Qt::Key_L));
}

void TestDiagramEditing::aStateDroppedOnAnotherStandsBeside() {
  Show(Three());
  const auto apart = [this](int a, int b) {
    const std::vector<TLaidOutNode>& states = Scene()->Layout().States;
    const TLaidOutNode& first = states.at(static_cast<std::size_t>(a - 1));
    const TLaidOutNode& second = states.at(static_cast<std::size_t>(b - 1));
    return QLineF(first.Centre, second.Centre).length() >=
           (first.Size.width() + second.Size.width()) / 2;
  };
  // Right on another's centre, then half over two of them.
  Drag(Centre(2), Centre(1));
  QVERIFY(apart(2, 1));
  QVERIFY(apart(2, 3));
  Drag(Centre(3), (Centre(1) + Centre(2)) / 2);
  for (const auto& [a, b] : {std::pair{3, 1}, {3, 2}, {2, 1}}) {
    QVERIFY2(apart(a, b), qPrintable(QString("%1 and %2").arg(a).arg(b)));
  }
  // Near where it was dropped, and still a move, not an edit.
  QVERIFY(QLineF(Centre(3), (Centre(1) + Centre(2)) / 2).length() < 150);
  QCOMPARE(dfa_->History()->count(), 0);
}

void TestDiagramEditing::automatonMadeOnThePictureAlone() {
  // The alphabet page's tree is filled once the page is seen.
  dfa_->show();
  ClickAdd(dfa_.get(), "Letter");
  ClickAdd(dfa_.get(), "Digit");
  WaitForPicture();
  // The picture of no states is empty: the first state goes where asked.
  DoubleClick(QPointF(0, 0));
  DoubleClick(Centre(1) + QPointF(120, 0));
  QCOMPARE(dfa_->Document().StateCount(), 2);
  CheckInPopup({0});
  Drag(Rim(1), Centre(2));
  CheckInPopup({0, 1});
  Drag(Centre(2), Centre(2) + QPointF(12, 0), Qt::ShiftModifier);
  PickFromMenu(Centre(2), "Accept at End");
  const TDfaDocument expected =
      Automaton({"Letter", "Digit"},
                {{"State 2", "", ""}, {"State 2", "State 2", "Accept"}});
  QCOMPARE(dfa_->Document().Dump(), expected.Dump());
}

bool TestDiagramEditing::Near(QPointF a, QPointF b) {
  // A point of the view is a whole pixel: a drag lands within one of its
  // aim, at the view's zoom.
  return QLineF(a, b).length() < 3;
}

QPointF TestDiagramEditing::Paper() const {
  const QRectF bounds = Scene()->Layout().Bounds;
  constexpr double kRoom = 14;
  for (double y = bounds.top() + kRoom; y < bounds.bottom(); y += kRoom) {
    for (double x = bounds.left() + kRoom; x < bounds.right(); x += kRoom) {
      const QRectF around(x - kRoom, y - kRoom, 2 * kRoom, 2 * kRoom);
      if (Scene()->items(around).isEmpty()) return {x, y};
    }
  }
  qFatal("no paper in the picture");
}

QTEST_MAIN(TestDiagramEditing)
#include "DiagramEditingTest.moc"
