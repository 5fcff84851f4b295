// The transitions page of a real automaton window: the grid, the state
// buttons, the remembered cell and the transition chooser.
#include <QAbstractButton>
#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTest>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "tests/ui/WindowTestSupport.h"
#include "ui/DfaForm.h"
#include "ui/grid/SelectState.h"
#include "ui/grid/StateGrid.h"
#include "ui/widgets/ImageList.h"
#include "ui/widgets/MessageBox.h"

namespace {

// Where a press lands, in the grid's table coordinates where it names a
// cell: a cell itself, a column or row header, the corner, or the empty
// area beyond the last row and column.
enum class TPlace { Cell, ColumnHeader, RowHeader, Corner, Outside };

// What the chooser is expected to offer in a symbol column when there are three states. "Error"
// stands at index 0, so the index of a state's text equals its number: answer 2 picks "State 2".
// The "EOS" column has its own list.
const std::vector<std::string> kThreeStates = {"Error", "State 1", "State 2",
                                               "State 3"};

}  // namespace

// Lets a TPlace stand in a QTest data column and be fetched from it. The macro specializes a Qt
// template, so it has to stand at global scope, after the unnamed namespace is closed.
Q_DECLARE_METATYPE(TPlace)

class TestTransitions : public TDfaWindowTest {
  Q_OBJECT

 private slots:
  void initTestCase();
  void init();
  void cleanup();

  void startsWithOneDisabledCell();
  void addStateShowsTableWithHeaders();
  void pressRemembersCell_data();
  void pressRemembersCell();
  void removeStateAsks_data();
  void removeStateAsks();
  void removeStateIgnoresRowsNamingNoState_data();
  void removeStateIgnoresRowsNamingNoState();
  void removingLastStateDisablesGrid();
  void chooserOffersColumnChoices_data();
  void chooserOffersColumnChoices();
  void chooserOkWritesCancelKeeps();
  void doubleClickOffCellsChoosesNothing_data();
  void doubleClickOffCellsChoosesNothing();
  void keyOnCurrentCellOpensChooser_data();
  void keyOnCurrentCellOpensChooser();
  void arrowKeysPointAtTheStateToRemove();
  void columnWidthsCanBeDragged();
  void fixedCellsHaveLinesAsTheOthers();
  void focusedCellDrawnAsSelected_data();
  void focusedCellDrawnAsSelected();

 private:
  // Looked up on each call, because init() builds a new window for each test and a grid pointer
  // kept from an earlier test would dangle.
  TStateGrid* Grid() const { return Find<TStateGrid>("sgState"); }
  void AddStates(int count) const;
  // The widget and point of `place`; for a cell or header, that of table
  // cell (row, col).
  std::pair<QWidget*, QPoint> Spot(TPlace place, int row, int col) const;
  // A column header uses only `col` and a row header only `row`; the corner and the outside spot
  // use neither. Callers pass 0 for a coordinate that has no meaning.
  void Press(TPlace place, int row = 0, int col = 0,
             Qt::MouseButton button = Qt::LeftButton) const;
  void DoubleClick(TPlace place, int row = 0, int col = 0) const;
  // The text the grid's model gives for table cell (row, col), counted from 1. Headers can't be
  // read this way: row 0 would become model row -1.
  QString Shown(int row, int col) const;
  // The remembered cell packed as (row, column), so that one QCOMPARE checks both. It is no screen
  // position: QPoint(2, 1) means row 2, column 1, the reverse of the usual x and y.
  QPoint Pressed() const { return {form_->PressedRow, form_->PressedCol}; }

  // Made once and lent to the window of each test, so it has to outlive them; cleanup() deletes
  // the window while this still stands.
  std::unique_ptr<TImageList> images_;
  // New for each test, so that the requests a test counts are its own.
  std::unique_ptr<TMessageBoxRecorder> boxes_;
};

// Runs once, before the first init(), which already needs the image list.
void TestTransitions::initTestCase() {
  qRegisterMetaType<TPlace>();
  images_ = std::make_unique<TImageList>();
}

// The chooser's hook and the message box recorder are in place before the window exists. The
// grid's page is brought to the front before the window is shown, so that the grid is visible and
// laid out when Spot() asks it for positions.
void TestTransitions::init() {
  TfrmSelectState::ResetTestHook();
  boxes_ = std::make_unique<TMessageBoxRecorder>();
  form_ = new TfrmDfa(*images_);
  form_->SetCaption(QStringLiteral("Untitled DFA 1"));
  form_->resize(436, 380);
  Find<QTabWidget>("PageControl1")
      ->setCurrentWidget(Find<QWidget>("TabSheet2"));
  form_->show();
  QVERIFY(QTest::qWaitForWindowExposed(form_));
}

// Runs after a failed test too. The window goes first, while the recorder is still there. The hook
// is then reset so that an answer left unused, as doubleClickOffCellsChoosesNothing() leaves one,
// can't reach the chooser of a later test.
void TestTransitions::cleanup() {
  delete form_;
  boxes_.reset();
  TfrmSelectState::ResetTestHook();
}

// Goes through the button, as a user would, so the document, the grid and the enabled state of the
// controls change together.
void TestTransitions::AddStates(int count) const {
  for (int i = 0; i < count; ++i)
    QTest::mouseClick(Find<QPushButton>("cmdAddState"), Qt::LeftButton);
}

// Cells, column headers, row headers and the corner belong to different widgets, each with its own
// coordinates, so a point is of use only together with its widget. It is worked out from the
// present layout; ask again after adding states or resizing.
std::pair<QWidget*, QPoint> TestTransitions::Spot(TPlace place, int row,
                                                  int col) const {
  TStateGrid* grid = Grid();
  QHeaderView* columns = grid->horizontalHeader();
  QHeaderView* rows = grid->verticalHeader();
  switch (place) {
    case TPlace::Cell:
      // The model has no header row or column, so table cell (2, 1) is model index (1, 0).
      // visualRect() answers in viewport coordinates, which is why the viewport is the target.
      return {
          grid->viewport(),
          grid->visualRect(grid->model()->index(row - 1, col - 1)).center()};
    case TPlace::ColumnHeader:
      // The middle of the section. With columns 50 wide and no scrolling, column 2 starts at 50,
      // so x is 50 + 25 = 75, well away from the edges where a press would start a resize.
      return {columns->viewport(),
              QPoint(columns->sectionViewportPosition(col - 1) +
                         columns->sectionSize(col - 1) / 2,
                     columns->height() / 2)};
    case TPlace::RowHeader:
      return {rows->viewport(),
              QPoint(rows->width() / 2, rows->sectionViewportPosition(row - 1) +
                                            rows->sectionSize(row - 1) / 2)};
    case TPlace::Corner:
      // The table view keeps its corner button to itself, without an accessor, so it is found by
      // type. This holds as long as no other button inside the grid is found before it.
      return {grid->findChild<QAbstractButton*>(), QPoint(2, 2)};
    case TPlace::Outside:
      break;
  }
  // Three pixels in from the bottom right. This is beyond the cells only while the table is
  // smaller than the viewport: three rows of 18 and two columns of 50 take 54 by 100, and many
  // more would reach under this point.
  QWidget* area = grid->viewport();
  return {area, QPoint(area->width() - 3, area->height() - 3)};
}

void TestTransitions::Press(TPlace place, int row, int col,
                            Qt::MouseButton button) const {
  const auto [widget, point] = Spot(place, row, col);
  QTest::mouseClick(widget, button, {}, point);
}

void TestTransitions::DoubleClick(TPlace place, int row, int col) const {
  const auto [widget, point] = Spot(place, row, col);
  QTest::mouseDClick(widget, Qt::LeftButton, {}, point);
}

QString TestTransitions::Shown(int row, int col) const {
  return Grid()->model()->index(row - 1, col - 1).data().toString();
}

void TestTransitions::startsWithOneDisabledCell() {
  TStateGrid* grid = Grid();
  // With no states the model still reports one row and one column, so the row count alone doesn't
  // tell an empty automaton from one with a single state; the disabled grid and the hidden headers
  // do.
  QVERIFY(!grid->isEnabled());
  QCOMPARE(grid->model()->rowCount(), 1);
  QCOMPARE(grid->model()->columnCount(), 1);
  QVERIFY(grid->horizontalHeader()->isHidden());
  QVERIFY(grid->verticalHeader()->isHidden());
  QCOMPARE(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
  QCOMPARE(grid->horizontalHeader()->defaultSectionSize(), 50);
  QCOMPARE(grid->verticalHeader()->defaultSectionSize(), 18);
  QVERIFY(!Find<QPushButton>("cmdRemoveState")->isEnabled());
  QCOMPARE(Find<QPushButton>("cmdAddState")->text(), QString("&Add State"));
  QCOMPARE(Find<QPushButton>("cmdRemoveState")->text(),
           QString("&Remove State"));
  QCOMPARE(Find<QLabel>("Label4")->text(),
           QString("[Double-click to change transition]"));
  // Row 0 is the header row, so at the start no state is pointed at.
  QCOMPARE(Pressed(), QPoint(0, 0));
}

void TestTransitions::addStateShowsTableWithHeaders() {
  ClickAdd("Digit");
  ClickAdd("Letter");
  AddStates(1);
  TStateGrid* grid = Grid();
  QVERIFY(grid->isEnabled());
  QVERIFY(Find<QPushButton>("cmdRemoveState")->isEnabled());
  QVERIFY(grid->horizontalHeader()->isVisible());
  QVERIFY(grid->verticalHeader()->isVisible());
  // Kept across the second AddStates() below, so the test also relies on the grid updating this
  // model in place; a replaced model would leave the pointer stale.
  const QAbstractItemModel* model = grid->model();
  QCOMPARE(model->rowCount(), 1);
  // Two symbols and the "EOS" column, which comes after them.
  QCOMPARE(model->columnCount(), 3);
  QStringList headers;
  for (int j = 0; j < 3; ++j)
    headers << model->headerData(j, Qt::Horizontal).toString();
  QCOMPARE(headers, QStringList({"Digit", "Letter", "EOS"}));
  QCOMPARE(model->headerData(0, Qt::Vertical).toString(), QString("State 1"));

  AddStates(1);
  QCOMPARE(model->rowCount(), 2);
  QCOMPARE(model->headerData(1, Qt::Vertical).toString(), QString("State 2"));
}

// `pressed` is the expected (row, column). A header gives 0 for the coordinate it lacks, while the
// area outside gives -1 for both, which tells it apart from the corner's (0, 0).
void TestTransitions::pressRemembersCell_data() {
  QTest::addColumn<TPlace>("place");
  QTest::addColumn<int>("row");
  QTest::addColumn<int>("col");
  QTest::addColumn<int>("button");
  QTest::addColumn<QPoint>("pressed");
  const int left = Qt::LeftButton;
  QTest::newRow("cell") << TPlace::Cell << 2 << 1 << left << QPoint(2, 1);
  // With one symbol in the alphabet, "EOS" is column 2.
  QTest::newRow("EOS cell") << TPlace::Cell << 3 << 2 << left << QPoint(3, 2);
  QTest::newRow("right button")
      << TPlace::Cell << 1 << 2 << int(Qt::RightButton) << QPoint(1, 2);
  QTest::newRow("column header")
      << TPlace::ColumnHeader << 0 << 2 << left << QPoint(0, 2);
  QTest::newRow("row header")
      << TPlace::RowHeader << 3 << 0 << left << QPoint(3, 0);
  QTest::newRow("corner") << TPlace::Corner << 0 << 0 << left << QPoint(0, 0);
  QTest::newRow("outside the cells")
      << TPlace::Outside << 0 << 0 << left << QPoint(-1, -1);
}

// The remembered cell starts as (0, 0), which is also what the corner should give. Without the
// first press on (1, 1), that row would pass even if the corner press were ignored.
void TestTransitions::pressRemembersCell() {
  QFETCH(TPlace, place);
  QFETCH(int, row);
  QFETCH(int, col);
  QFETCH(int, button);
  QFETCH(QPoint, pressed);
  ClickAdd("Digit");
  AddStates(3);
  Press(TPlace::Cell, 1, 1);  // something other than the expected cell
  Press(place, row, col, Qt::MouseButton(button));
  QCOMPARE(Pressed(), pressed);
}

void TestTransitions::removeStateAsks_data() {
  QTest::addColumn<bool>("yes");
  QTest::addColumn<int>("statesLeft");
  QTest::newRow("Yes") << true << 2;
  QTest::newRow("No") << false << 3;
}

void TestTransitions::removeStateAsks() {
  QFETCH(bool, yes);
  QFETCH(int, statesLeft);
  ClickAdd("Digit");
  AddStates(3);
  Press(TPlace::Cell, 3, 1);
  // Queued before the double-click, since the chooser takes its answer while it is open. The text
  // is there to follow row 3 through the removal: it names State 1, whose number doesn't change
  // when state 2 goes.
  TfrmSelectState::AnswerNext(1);  // state 3 goes to State 1 on a digit
  DoubleClick(TPlace::Cell, 3, 1);
  // Moves the remembered cell from row 3 to row 2, and with it the state that the button asks
  // about.
  Press(TPlace::Cell, 2, 1);
  boxes_->QueueAnswer(yes ? TMessageAnswer::Yes : TMessageAnswer::No);
  QTest::mouseClick(Find<QPushButton>("cmdRemoveState"), Qt::LeftButton);

  QCOMPARE(boxes_->Requests().size(), std::size_t(1));
  const TMessageRequest& box = boxes_->Requests().front();
  QCOMPARE(box.Text, QString("Are you sure you want to remove State 2?"));
  QCOMPARE(box.Caption, QString("Morvane"));
  QCOMPARE(box.Icon, TMessageIcon::Question);
  QCOMPARE(box.Buttons, TMessageButtons::YesNo);
  QCOMPARE(form_->Document().StateCount(), statesLeft);
  QCOMPARE(Grid()->model()->rowCount(), statesLeft);
  // The row of what was state 3 keeps its texts, now as row 2.
  QCOMPARE(Shown(yes ? 2 : 3, 1), QString("State 1"));
  // The same after either answer. After Yes, row 2 is what was state 3, so pressing the button
  // again would ask about that one.
  QCOMPARE(Pressed(), QPoint(2, 1));
}

void TestTransitions::removeStateIgnoresRowsNamingNoState_data() {
  QTest::addColumn<TPlace>("place");
  QTest::newRow("column header") << TPlace::ColumnHeader;
  QTest::newRow("corner") << TPlace::Corner;
  QTest::newRow("outside the cells") << TPlace::Outside;
}

void TestTransitions::removeStateIgnoresRowsNamingNoState() {
  QFETCH(TPlace, place);
  ClickAdd("Digit");
  AddStates(2);
  Press(place, 0, 1);
  // A Yes is waiting, so if a box did come up the state count would show it as well as the list of
  // requests.
  boxes_->QueueAnswer(TMessageAnswer::Yes);
  QTest::mouseClick(Find<QPushButton>("cmdRemoveState"), Qt::LeftButton);
  QVERIFY(boxes_->Requests().empty());
  QCOMPARE(form_->Document().StateCount(), 2);
}

void TestTransitions::removingLastStateDisablesGrid() {
  ClickAdd("Digit");
  AddStates(3);
  // A press on the row header is enough to point at a state. Row 3 is the last one, so after its
  // removal the remembered row lies past the end of the table.
  Press(TPlace::RowHeader, 3, 0);
  boxes_->QueueAnswer(TMessageAnswer::Yes);
  QTest::mouseClick(Find<QPushButton>("cmdRemoveState"), Qt::LeftButton);
  QCOMPARE(form_->Document().StateCount(), 2);
  // The remembered row now names no state: a second press asks nothing.
  QTest::mouseClick(Find<QPushButton>("cmdRemoveState"), Qt::LeftButton);
  QCOMPARE(boxes_->Requests().size(), std::size_t(1));
  QCOMPARE(form_->Document().StateCount(), 2);

  // From the last state down, so that the pressed row still exists each time and is pressed anew
  // before the button.
  for (const int state : {2, 1}) {
    Press(TPlace::Cell, state, 1);
    boxes_->QueueAnswer(TMessageAnswer::Yes);
    QTest::mouseClick(Find<QPushButton>("cmdRemoveState"), Qt::LeftButton);
  }
  QCOMPARE(form_->Document().StateCount(), 0);
  TStateGrid* grid = Grid();
  QVERIFY(!grid->isEnabled());
  // The alphabet still holds "Digit", yet without states the table falls back to the single blank
  // cell it started with.
  QCOMPARE(grid->model()->rowCount(), 1);
  QCOMPARE(grid->model()->columnCount(), 1);
  QCOMPARE(Shown(1, 1), QString());
  QVERIFY(grid->horizontalHeader()->isHidden());
  QVERIFY(!Find<QPushButton>("cmdRemoveState")->isEnabled());
}

void TestTransitions::chooserOffersColumnChoices_data() {
  QTest::addColumn<int>("col");
  QTest::addColumn<std::vector<std::string>>("choices");
  QTest::newRow("symbol column") << 1 << kThreeStates;
  QTest::newRow("EOS column")
      << 2 << std::vector<std::string>{"Error", "Accept"};
}

void TestTransitions::chooserOffersColumnChoices() {
  QFETCH(int, col);
  QFETCH(std::vector<std::string>, choices);
  ClickAdd("Digit");
  AddStates(3);
  TfrmSelectState::CancelNext();
  DoubleClick(TPlace::Cell, 2, col);
  // The queued answer is used up, which shows that the chooser did open; the cancel then leaves
  // the cell blank.
  QCOMPARE(TfrmSelectState::PendingAnswers(), 0);
  QVERIFY(TfrmSelectState::LastChoices() == choices);
  QCOMPARE(Shown(2, col), QString());
  // The text is chosen in the chooser alone: no editor may be left in the cell or elsewhere in the
  // viewport.
  QVERIFY(Grid()->indexWidget(Grid()->currentIndex()) == nullptr);
  QVERIFY(Grid()->viewport()->findChildren<QWidget*>().isEmpty());
}

void TestTransitions::chooserOkWritesCancelKeeps() {
  ClickAdd("Digit");
  AddStates(3);
  // An answer is an index into the choices of the cell's column. Here 2 is "State 2"; in the "EOS"
  // column further down, 1 is "Accept".
  TfrmSelectState::AnswerNext(2);
  DoubleClick(TPlace::Cell, 2, 1);
  QCOMPARE(Shown(2, 1), QString("State 2"));
  QCOMPARE(form_->Document().Cell(2, 1), std::string("State 2"));

  TfrmSelectState::CancelNext();
  DoubleClick(TPlace::Cell, 2, 1);
  QCOMPARE(Shown(2, 1), QString("State 2"));

  TfrmSelectState::AnswerNext(1);
  DoubleClick(TPlace::Cell, 3, 2);
  QCOMPARE(Shown(3, 2), QString("Accept"));
  // The default is offered first, not the cell's present text.
  TfrmSelectState::AnswerNext(0);
  DoubleClick(TPlace::Cell, 2, 1);
  QCOMPARE(Shown(2, 1), QString("Error"));
}

void TestTransitions::doubleClickOffCellsChoosesNothing_data() {
  QTest::addColumn<TPlace>("place");
  QTest::addColumn<int>("row");
  QTest::addColumn<int>("col");
  QTest::newRow("column header") << TPlace::ColumnHeader << 0 << 1;
  QTest::newRow("row header") << TPlace::RowHeader << 1 << 0;
  QTest::newRow("corner") << TPlace::Corner << 0 << 0;
  QTest::newRow("outside the cells") << TPlace::Outside << 0 << 0;
}

void TestTransitions::doubleClickOffCellsChoosesNothing() {
  QFETCH(TPlace, place);
  QFETCH(int, row);
  QFETCH(int, col);
  ClickAdd("Digit");
  AddStates(1);
  const std::string before = form_->Document().Dump();
  TfrmSelectState::AnswerNext(1);
  DoubleClick(place, row, col);
  // The answer is still waiting, so no chooser opened. The empty list of last choices means the
  // same, given that init() reset the hook.
  QCOMPARE(TfrmSelectState::PendingAnswers(), 1);
  QVERIFY(TfrmSelectState::LastChoices().empty());
  QCOMPARE(form_->Document().Dump(), before);
}

void TestTransitions::keyOnCurrentCellOpensChooser_data() {
  QTest::addColumn<int>("key");
  QTest::newRow("Return") << int(Qt::Key_Return);
  QTest::newRow("Enter") << int(Qt::Key_Enter);
  QTest::newRow("Space") << int(Qt::Key_Space);
  QTest::newRow("F2") << int(Qt::Key_F2);
}

void TestTransitions::keyOnCurrentCellOpensChooser() {
  QFETCH(int, key);
  ClickAdd("Digit");
  AddStates(3);
  TStateGrid* grid = Grid();
  grid->setFocus();
  // Model index (0, 0) is table cell (1, 1). Starting from a known cell makes the Down key land on
  // row 2 whatever was current before.
  grid->setCurrentIndex(grid->model()->index(0, 0));
  QTest::keyClick(grid, Qt::Key_Down);  // to table cell (2, 1)
  TfrmSelectState::AnswerNext(3);
  QTest::keyClick(grid, Qt::Key(key));
  QCOMPARE(TfrmSelectState::PendingAnswers(), 0);
  QCOMPARE(Shown(2, 1), QString("State 3"));
}

void TestTransitions::arrowKeysPointAtTheStateToRemove() {
  ClickAdd("Digit");
  AddStates(3);
  // Leaves the remembered row at 0, which names no state, so the row 2 seen below can't come from
  // a mouse press.
  Press(TPlace::ColumnHeader, 0, 1);
  TStateGrid* grid = Grid();
  grid->setFocus();
  grid->setCurrentIndex(grid->model()->index(0, 0));
  QTest::keyClick(grid, Qt::Key_Down);  // to table cell (2, 1)
  QCOMPARE(Pressed(), QPoint(2, 1));
  boxes_->QueueAnswer(TMessageAnswer::Yes);
  Find<QPushButton>("cmdRemoveState")->click();
  QCOMPARE(boxes_->Requests().size(), std::size_t(1));
  QCOMPARE(boxes_->Requests().front().Text,
           QString("Are you sure you want to remove State 2?"));
  QCOMPARE(form_->Document().StateCount(), 2);
}

void TestTransitions::columnWidthsCanBeDragged() {
  ClickAdd("Digit");
  AddStates(1);
  QHeaderView* columns = Grid()->horizontalHeader();
  QWidget* area = columns->viewport();
  const int y = columns->height() / 2;
  // The last pixel of the first column: 0 + 50 - 1 = 49 without scrolling. That is close enough to
  // the border for the header to take the press as a resize. Dragging by 30 gives 80, and the next
  // column keeps its 50.
  const int edge = columns->sectionViewportPosition(0) + 50 - 1;
  QTest::mousePress(area, Qt::LeftButton, {}, QPoint(edge, y));
  QTest::mouseMove(area, QPoint(edge + 30, y));
  QTest::mouseRelease(area, Qt::LeftButton, {}, QPoint(edge + 30, y));
  QCOMPARE(columns->sectionSize(0), 80);
  QCOMPARE(columns->sectionSize(1), 50);
}

// The headers draw their sections themselves: the button colour, with a
// line in the mid colour at the right and at the bottom of each.
void TestTransitions::fixedCellsHaveLinesAsTheOthers() {
  ClickAdd("Digit");
  AddStates(2);
  for (QHeaderView* header :
       {Grid()->horizontalHeader(), Grid()->verticalHeader()}) {
    // The picture is of the header's viewport, so the section positions below serve as pixel
    // positions in it unchanged.
    const QImage shown = header->viewport()->grab().toImage();
    // Section positions and sizes run along the header, so they give x and width for the
    // horizontal one, y and height for the vertical one; the other side spans the whole header.
    const QRect first = header->orientation() == Qt::Horizontal
                            ? QRect(header->sectionViewportPosition(0), 0,
                                    header->sectionSize(0), header->height())
                            : QRect(0, header->sectionViewportPosition(0),
                                    header->width(), header->sectionSize(0));
    const QRgb line = header->palette().color(QPalette::Mid).rgb();
    // QRect's right() and bottom() are the last pixels inside, so a section 50 wide from 0 is
    // checked at x = 49, where its own line is drawn.
    QCOMPARE(shown.pixel(first.right(), first.center().y()), line);
    QCOMPARE(shown.pixel(first.left() + 1, first.bottom()), line);
    // The top edge has the button colour, so neighbouring sections are parted by one line, not
    // two.
    QCOMPARE(shown.pixel(first.left() + 1, first.top()),
             header->palette().color(QPalette::Button).rgb());
  }
}

void TestTransitions::focusedCellDrawnAsSelected_data() {
  QTest::addColumn<bool>("byTab");
  QTest::newRow("click") << false;
  QTest::newRow("Tab") << true;
}

// The cell that has the focus is highlighted however the grid got the
// focus: a click on it, or Tab from the button before the grid.
void TestTransitions::focusedCellDrawnAsSelected() {
  QFETCH(bool, byTab);
  ClickAdd("Digit");
  AddStates(2);
  // Without an active window QApplication has no focus widget, and both the Tab key and the check
  // of the focus below need one.
  form_->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(form_));
  TStateGrid* grid = Grid();
  if (byTab) {
    Find<QPushButton>("cmdRemoveState")->setFocus();
    // Sent to the widget that has the focus, the button, so that Qt's own tab order has to lead to
    // the grid.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  } else {
    Press(TPlace::Cell, 1, 1);
  }
  QCOMPARE(QApplication::focusWidget(), grid);
  const QModelIndex current = grid->currentIndex();
  // On the Tab path no cell was ever clicked, so the grid must have a current cell by itself.
  QVERIFY(current.isValid());
  const QImage shown = grid->viewport()->grab().toImage();
  const QRect cell = grid->visualRect(current);
  // The middle of the empty cell: the highlight, give or take the focus
  // frame some styles lay over it.
  const QColor pixel = shown.pixelColor(cell.center());
  const QColor highlight = grid->palette().color(QPalette::Highlight);
  // Each colour channel may be off by at most 7: a red of 48 matches 55 but not 56.
  QVERIFY2(std::abs(pixel.red() - highlight.red()) < 8 &&
               std::abs(pixel.green() - highlight.green()) < 8 &&
               std::abs(pixel.blue() - highlight.blue()) < 8,
           qPrintable(pixel.name() + " for " + highlight.name()));
}

// Supplies main() with a QApplication, which widgets need. The include after it brings in the moc
// code for the class, which is declared in this source file and not in a header.
QTEST_MAIN(TestTransitions)
#include "TransitionsTest.moc"
