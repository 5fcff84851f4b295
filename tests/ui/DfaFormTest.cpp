// The automaton window itself and its alphabet page.
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>
#include <QTreeWidget>
#include <limits>
#include <memory>

#include "tests/ui/WindowTestSupport.h"
#include "ui/DfaForm.h"
#include "ui/widgets/ImageList.h"
#include "ui/widgets/MessageBox.h"

namespace {

// A caption unlike any fixed text, so that a box bearing it must have taken it from the window.
const QString kWindowCaption = QStringLiteral("Untitled DFA 7");

}  // namespace

// The tests work the window through its controls, found by object name, or through its public
// methods, and then compare the controls, the recorded message boxes and the document. A slot
// ending in _data fills the rows with which Qt Test runs the slot of the same name, with init and
// cleanup around each row.
class TestDfaForm : public TDfaWindowTest {
  Q_OBJECT

 private slots:
  void initTestCase();
  void init();
  void cleanup();

  void startsEmptyOnAlphabetPage();
  void layoutFollowsEdges_data();
  void layoutFollowsEdges();
  void smallestWindowKeepsControlsWhole();
  void tabOrderFollowsEachPage_data();
  void tabOrderFollowsEachPage();
  void rightClickSelectsTreeNode();
  void typingInTreeFindsNode_data();
  void typingInTreeFindsNode();
  void addWithoutSelectedNodeDoesNothing();
  void addAppendsAndRebuildsTable();
  void addRefusal_data();
  void addRefusal();
  void charactersShownThroughCodePage_data();
  void charactersShownThroughCodePage();
  void listColumnShowsNamesWhole_data();
  void listColumnShowsNamesWhole();
  void removeFollowsSelection();
  void clear_data();
  void clear();
  void clearOfEmptyAlphabetAsksNothing();
  void dropFromTreeAddsSelectedNode();
  void dropFromElsewhereIsRefused();
  void testRefusesCharacterWithoutByte_data();
  void testRefusesCharacterWithoutByte();
  void closeDiscardsWithoutQuestion();

 private:
  // Reads the display text from the list's model, so it tells what the user sees and not what the
  // document holds.
  [[nodiscard]] QStringList ListedEntries() const;

  // Shared by the windows of all tests. Each window gets it by reference, and cleanup deletes the
  // window first, so the list outlives them.
  std::unique_ptr<TImageList> images_;
  std::unique_ptr<TMessageBoxRecorder> boxes_;
};

void TestDfaForm::initTestCase() { images_ = std::make_unique<TImageList>(); }

// The recorder is made before the window and anew for each test, so Requests() starts empty and a
// count of one means one box in this test.
void TestDfaForm::init() {
  boxes_ = std::make_unique<TMessageBoxRecorder>();
  form_ = new TfrmDfa(*images_);
  form_->SetCaption(kWindowCaption);
  form_->resize(420, 350);
  form_->show();
  // Geometry and focus can be relied on only once the window is on screen; a failure here skips
  // the test itself.
  QVERIFY(QTest::qWaitForWindowExposed(form_));
}

// The recorder goes last, so it is still there while the window is destroyed. After a test that
// closed the window form_ is already null, and deleting null does nothing.
void TestDfaForm::cleanup() {
  delete form_;
  boxes_.reset();
}

QStringList TestDfaForm::ListedEntries() const {
  const QAbstractItemModel* model = Find<QTreeView>("lstAlphabet")->model();
  QStringList entries;
  for (int row = 0; row < model->rowCount(); ++row) {
    entries << model->index(row, 0).data().toString();
  }
  return entries;
}

// Fixes the state the other tests start from: no entries, no states, nothing selected, and only
// those buttons enabled that have something to act on.
void TestDfaForm::startsEmptyOnAlphabetPage() {
  auto* pages = Find<QTabWidget>("PageControl1");
  QCOMPARE(pages->count(), 3);
  QCOMPARE(pages->tabText(0), QString("Alphabet Configuration"));
  QCOMPARE(pages->tabText(1), QString("State Transitions"));
  QCOMPARE(pages->tabText(2), QString("Test String"));
  QCOMPARE(pages->currentWidget(), Find<QWidget>("TabSheet1"));

  auto* tree = Find<QTreeWidget>("treeTemplate");
  QCOMPARE(tree->topLevelItemCount(), 1);
  QTreeWidgetItem* root = tree->topLevelItem(0);
  QCOMPARE(root->text(0), QString("ASCII Character"));
  // The root is open and its first class closed, so the classes can be clicked at once while a
  // character has to be uncovered first.
  QVERIFY(root->isExpanded());
  QCOMPARE(root->childCount(), 4);
  QVERIFY(!root->child(0)->isExpanded());
  QVERIFY(tree->selectedItems().isEmpty());

  auto* list = Find<QTreeView>("lstAlphabet");
  QCOMPARE(list->model()->rowCount(), 0);
  QCOMPARE(list->model()->headerData(0, Qt::Horizontal).toString(),
           QString("Item"));
  // The column is at least 120 wide and fills the list.
  QCOMPARE(list->header()->sectionSize(0),
           std::max(120, list->viewport()->width()));
  QCOMPARE(list->editTriggers(), QAbstractItemView::NoEditTriggers);
  QCOMPARE(list->selectionBehavior(), QAbstractItemView::SelectRows);

  // The buddy is the control that gets the focus when the label's shortcut is pressed.
  QCOMPARE(Find<QLabel>("Label1")->buddy(), list);
  QCOMPARE(Find<QLabel>("Label2")->buddy(), tree);
  QCOMPARE(Find<QLabel>("Label3")->buddy(), Find<QLineEdit>("txtString"));
  QCOMPARE(Find<QPushButton>("cmdAdd")->text(), QString("< &Add"));
  QCOMPARE(Find<QPushButton>("cmdRemove")->text(), QString("&Remove >"));
  QCOMPARE(Find<QPushButton>("cmdClear")->text(), QString("&Clear"));
  QVERIFY(Find<QPushButton>("cmdAdd")->isEnabled());
  QVERIFY(!Find<QPushButton>("cmdRemove")->isEnabled());
  QVERIFY(!Find<QPushButton>("cmdRemoveState")->isEnabled());
  QVERIFY(!Find<QWidget>("sgState")->isEnabled());
  QCOMPARE(form_->PressedRow, 0);
  QCOMPARE(form_->PressedCol, 0);
  // QLineEdit stops at 32767 characters by default, so the window has to raise the limit for
  // longer test strings.
  QCOMPARE(Find<QLineEdit>("txtString")->maxLength(),
           std::numeric_limits<int>::max());
  // The window frees itself when closed; closeDiscardsWithoutQuestion depends on this.
  QVERIFY(form_->testAttribute(Qt::WA_DeleteOnClose));
}

// The places are those of a 420 x 324 page; anchored edges move with the
// page's real size.
void TestDfaForm::layoutFollowsEdges_data() {
  QTest::addColumn<QSize>("windowSize");
  QTest::newRow("small") << QSize(436, 380);
  QTest::newRow("large") << QSize(800, 600);
  QTest::newRow("shrunk") << QSize(300, 250);
}

// Expected places are worked out from the size the page really got, because the frame and the tab
// bar take a share of the window that differs between styles.
void TestDfaForm::layoutFollowsEdges() {
  QFETCH(QSize, windowSize);
  form_->resize(windowSize);
  auto* pages = Find<QTabWidget>("PageControl1");
  for (int page = 0; page < pages->count(); ++page) {
    pages->setCurrentIndex(page);  // a hidden page is laid out when shown
  }
  const QSize page = Find<QWidget>("TabSheet1")->size();
  // The differences from the 420 x 324 page move or stretch the anchored edges. A page of 500 x
  // 400 gives dx = 80 and dy = 76: the list stays 161 wide and becomes 375 high, the tree becomes
  // 247 x 375, and cmdTest moves from x = 318 to 398. Both are negative on a smaller page, hence
  // the std::max with 0 for sizes.
  const int dx = page.width() - 420;
  const int dy = page.height() - 324;

  QCOMPARE(Find<QWidget>("lstAlphabet")->geometry(),
           QRect(4, 20, 161, std::max(0, 299 + dy)));
  QCOMPARE(Find<QWidget>("Panel3")->geometry(), QRect(172, 124, 73, 93));
  QCOMPARE(Find<QWidget>("cmdAdd")->geometry(), QRect(0, 0, 69, 23));
  QCOMPARE(Find<QWidget>("treeTemplate")->geometry(),
           QRect(248, 20, std::max(0, 167 + dx), std::max(0, 299 + dy)));
  QCOMPARE(Find<QWidget>("Label2")->pos(), QPoint(252, 4));

  // The panel keeps its height of 29 and the grid takes all that is left below it, so together
  // they fill the page at any size.
  QCOMPARE(Find<QWidget>("Panel1")->geometry(), QRect(0, 0, page.width(), 29));
  QCOMPARE(Find<QWidget>("cmdAddState")->geometry(), QRect(3, 2, 85, 23));
  QCOMPARE(Find<QWidget>("cmdRemoveState")->geometry(), QRect(95, 2, 85, 23));
  QCOMPARE(Find<QWidget>("sgState")->geometry(),
           QRect(0, 29, page.width(), page.height() - 29));

  auto* label3 = Find<QLabel>("Label3");
  QCOMPARE(label3->geometry(), QRect(4, 8, 97, 25));
  // Whatever font stands in for bold Tahoma, the text is not cut.
  QVERIFY(QFontMetrics(label3->font()).horizontalAdvance("String to Test:") <=
          97);
  QCOMPARE(Find<QWidget>("txtString")->geometry(),
           QRect(104, 6, std::max(0, 207 + dx), 29));
  // This button moves with the right edge and keeps its size, while txtString before it stretches;
  // the gap of 7 between them stays the same.
  QCOMPARE(Find<QWidget>("cmdTest")->geometry(), QRect(318 + dx, 8, 97, 25));
  QCOMPARE(Find<QWidget>("lstResult")->geometry(),
           QRect(0, 41, page.width(), page.height() - 41));
}

// Made as small as it goes, the window still shows every control whole,
// inside its page and clear of its neighbours.
void TestDfaForm::smallestWindowKeepsControlsWhole() {
  form_->resize(10, 10);
  // The request for 10 x 10 must be refused by the window's own minimum size, otherwise the checks
  // below would run on a window that nothing protects.
  QVERIFY(form_->width() > 10 && form_->height() > 10);
  auto* pages = Find<QTabWidget>("PageControl1");
  for (int i = 0; i < pages->count(); ++i) {
    pages->setCurrentIndex(i);  // a hidden page is laid out when shown
    QWidget* page = pages->widget(i);
    // The search goes down through the panels and also finds parts that Qt makes inside its
    // widgets; those without a name or not showing on the page are passed over.
    for (QWidget* control : page->findChildren<QWidget*>()) {
      if (control->objectName().isEmpty() || !control->isVisibleTo(page))
        continue;
      // A control may sit in a panel, where its geometry counts from the panel's corner, so its
      // place is mapped to the page before the comparison.
      const QRect place(control->mapTo(page, QPoint(0, 0)), control->size());
      const QByteArray name = control->objectName().toLatin1();
      QVERIFY2(page->rect().contains(place), name);
      // Buttons and labels keep their given sizes; the lists, the grid and
      // the edit box shrink, but not below their minimum.
      if (qobject_cast<QAbstractScrollArea*>(control) ||
          qobject_cast<QLineEdit*>(control)) {
        QVERIFY2(control->width() >= control->minimumSizeHint().width(), name);
        QVERIFY2(control->height() >= control->minimumSizeHint().height(),
                 name);
      }
    }
  }
  // QRect::right() is the last column inside the rectangle, x + width - 1, so a strict less-than
  // means that the neighbours share no pixel.
  const auto right = [&](const char* name) {
    return Find<QWidget>(name)->geometry().right();
  };
  const auto left = [&](const char* name) {
    return Find<QWidget>(name)->geometry().left();
  };
  QVERIFY(right("Label3") < left("txtString"));
  QVERIFY(right("txtString") < left("cmdTest"));
  QVERIFY(right("Panel3") < left("treeTemplate"));
  QVERIFY(right("cmdRemoveState") < left("Label4"));
}

void TestDfaForm::tabOrderFollowsEachPage_data() {
  QTest::addColumn<int>("page");
  QTest::addColumn<QStringList>("order");
  // cmdRemove and cmdRemoveState start disabled and are passed over.
  QTest::newRow("alphabet")
      << 0
      << QStringList({"lstAlphabet", "cmdAdd", "cmdClear", "treeTemplate"});
  // Without a state the grid is disabled as well, which leaves one stop on this page.
  QTest::newRow("transitions") << 1 << QStringList({"cmdAddState"});
  QTest::newRow("test") << 2
                        << QStringList({"txtString", "cmdTest", "lstResult"});
}

void TestDfaForm::tabOrderFollowsEachPage() {
  QFETCH(int, page);
  QFETCH(QStringList, order);
  Find<QTabWidget>("PageControl1")->setCurrentIndex(page);
  // A widget takes the keyboard focus only in the active window; without the wait
  // QApplication::focusWidget() could still be null in the loop.
  form_->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(form_));
  Find<QWidget>(qPrintable(order.front()))->setFocus();
  // Each round checks the widget that the Tab of the round before led to. Where the last Tab goes
  // is not checked.
  for (const QString& name : order) {
    QCOMPARE(QApplication::focusWidget()->objectName(), name);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  }
}

void TestDfaForm::rightClickSelectsTreeNode() {
  auto* tree = Find<QTreeWidget>("treeTemplate");
  QTreeWidgetItem* digit = tree->topLevelItem(0)->child(1);
  // visualItemRect is in viewport coordinates, so the click has to go to the viewport and not to
  // the tree.
  QTest::mouseClick(tree->viewport(), Qt::RightButton, Qt::NoModifier,
                    tree->visualItemRect(digit).center());
  QCOMPARE(tree->selectedItems(), QList<QTreeWidgetItem*>({digit}));
  // Adding proves that the right click made a real selection, the same one the button reads.
  QTest::mouseClick(Find<QPushButton>("cmdAdd"), Qt::LeftButton);
  QCOMPARE(ListedEntries(), QStringList({"Digit"}));
}

// With every class open. Uppercase comes before Lowercase and "É" before
// "é", so a search that ignored case would find the wrong one.
void TestDfaForm::typingInTreeFindsNode_data() {
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QString>("found");
  QTest::newRow("e acute") << QString(QChar(0x00E9)) << QString(QChar(0x00E9));
  QTest::newRow("E acute") << QString(QChar(0x00C9)) << QString(QChar(0x00C9));
  QTest::newRow("lowercase letter") << "q"
                                    << "q";
  QTest::newRow("uppercase letter") << "Q"
                                    << "Q";
  QTest::newRow("class in another case") << "digit"
                                         << "Digit";
  QTest::newRow("class name") << "Low"
                              << "Lowercase";
  // A repeated key counts as a new search for one letter and not as the text "xx"; with no other
  // match it ends on the same node.
  QTest::newRow("same key twice") << "xx"
                                  << "x";
  // The first L stops at a class, the second steps on to the character L and the third to
  // Lowercase, in the order the tree shows them.
  QTest::newRow("same key steps on") << "LL"
                                     << "L";
  QTest::newRow("and on") << "LLL"
                          << "Lowercase";
}

void TestDfaForm::typingInTreeFindsNode() {
  QFETCH(QString, typed);
  QFETCH(QString, found);
  auto* tree = Find<QTreeWidget>("treeTemplate");
  // The search covers only nodes that can be seen, so the characters must be uncovered before
  // typing.
  tree->expandAll();
  // The search runs on from the current node, so each row starts at the root to give the same
  // result whatever came before.
  tree->setCurrentItem(tree->topLevelItem(0));
  tree->setFocus();
  // keyClicks knows only ASCII.
  for (const QChar ch : typed) {
    // Qt's key codes for Latin letters are the numbers of the capitals, so é is sent with key 0xC9
    // and its own text. The text carries the case that the search has to respect.
    QKeyEvent press(QEvent::KeyPress, ch.toUpper().unicode(), Qt::NoModifier,
                    QString(ch));
    // The events follow each other without a pause, which makes "Low" one search and not three.
    QCoreApplication::sendEvent(tree, &press);
  }
  QVERIFY(tree->currentItem() != nullptr);
  QCOMPARE(tree->currentItem()->text(0), found);
  QCOMPARE(tree->selectedItems(),
           QList<QTreeWidgetItem*>({tree->currentItem()}));
}

// With nothing selected the button stays enabled but has nothing to add, and it says so with
// neither an entry nor a box.
void TestDfaForm::addWithoutSelectedNodeDoesNothing() {
  QTest::mouseClick(Find<QPushButton>("cmdAdd"), Qt::LeftButton);
  QVERIFY(ListedEntries().isEmpty());
  QVERIFY(boxes_->Requests().empty());
}

void TestDfaForm::addAppendsAndRebuildsTable() {
  // The state comes before the alphabet, so each later change of the alphabet has to rebuild a
  // table that already has a row.
  QTest::mouseClick(Find<QPushButton>("cmdAddState"), Qt::LeftButton);
  QVERIFY(Find<QWidget>("sgState")->isEnabled());
  QVERIFY(Find<QPushButton>("cmdRemoveState")->isEnabled());

  ClickAdd("Digit");
  ClickAdd("a");
  ClickAdd("b");
  QCOMPARE(ListedEntries(), QStringList({"Digit", "a", "b"}));
  // A class takes the place of the characters inside it, at the end.
  ClickAdd("Lowercase");
  QCOMPARE(ListedEntries(), QStringList({"Digit", "Lowercase"}));
  QVERIFY(boxes_->Requests().empty());

  const QAbstractItemModel* grid = Find<QAbstractItemView>("sgState")->model();
  // Two entries and the closing EOS column; the columns of a and b went together with their
  // entries.
  QCOMPARE(grid->columnCount(), 3);
  QCOMPARE(grid->headerData(0, Qt::Horizontal).toString(), QString("Digit"));
  QCOMPARE(grid->headerData(1, Qt::Horizontal).toString(),
           QString("Lowercase"));
  QCOMPARE(grid->headerData(2, Qt::Horizontal).toString(), QString("EOS"));
  // The dump has the alphabet on its first line, then the table header with an empty corner, then
  // a line for each state. The three bars after State 1 stand before three empty cells.
  QCOMPARE(form_->Document().Dump(),
           std::string("Digit|Lowercase\n|Digit|Lowercase|EOS\nState 1|||\n"));
}

void TestDfaForm::addRefusal_data() {
  QTest::addColumn<QString>("first");
  QTest::addColumn<QString>("second");
  QTest::addColumn<QString>("message");
  QTest::newRow("class under root")
      << "ASCII Character"
      << "Digit"
      << "The superset \"ASCII Character\" is already part of your alphabet.";
  QTest::newRow("letter under class")
      << "Letter"
      << "q"
      << "The superset \"Letter\" is already part of your alphabet.";
  QTest::newRow("character two levels down")
      << "ASCII Character" << QString(QChar(0x00E9))
      << "The superset \"ASCII Character\" is already part of your alphabet.";
  QTest::newRow("class under class")
      << "Letter"
      << "Uppercase"
      << "The superset \"Letter\" is already part of your alphabet.";
}

// The first add must pass without a box, as the count of one shows, and the refused second add
// must leave the list as it was. The message names the entry that already covers the new one, not
// the one refused.
void TestDfaForm::addRefusal() {
  QFETCH(QString, first);
  QFETCH(QString, second);
  QFETCH(QString, message);
  ClickAdd(first);
  ClickAdd(second);
  QCOMPARE(boxes_->Requests().size(), std::size_t{1});
  const TMessageRequest& box = boxes_->Requests().front();
  QCOMPARE(box.Text, message);
  QCOMPARE(box.Caption, QString("Error"));
  QCOMPARE(box.Icon, TMessageIcon::Warning);
  QCOMPARE(box.Buttons, TMessageButtons::Ok);
  QCOMPARE(ListedEntries(), QStringList({first}));
}

// The tree and the list show the same text for a character; bytes that
// draw as nothing show their code, and the document keeps the byte.
void TestDfaForm::charactersShownThroughCodePage_data() {
  QTest::addColumn<int>("byte");
  QTest::addColumn<QString>("shown");
  QTest::newRow("euro") << 0x80 << QString(QChar(0x20AC));
  QTest::newRow("e acute") << 0xE9 << QString(QChar(0x00E9));
  QTest::newRow("delete") << 0x7F << QString("\u251C7F\u2524");
  QTest::newRow("undefined 0x81") << 0x81 << QString("\u251C81\u2524");
  QTest::newRow("undefined 0x9D") << 0x9D << QString("\u251C9D\u2524");
  QTest::newRow("no-break space") << 0xA0 << QString("\u251CA0\u2524");
  QTest::newRow("soft hyphen") << 0xAD << QString("\u251CAD\u2524");
}

void TestDfaForm::charactersShownThroughCodePage() {
  QFETCH(int, byte);
  QFETCH(QString, shown);
  ClickAdd(shown);
  QCOMPARE(ListedEntries(), QStringList({shown}));
  // The document holds the single code page byte whatever the list shows: for the euro sign that
  // is 0x80, not the three bytes of its UTF-8 form.
  QCOMPARE(form_->Document().Alphabet(),
           std::vector<std::string>({std::string(1, char(byte))}));
}

void TestDfaForm::listColumnShowsNamesWhole_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<bool>("scrolls");
  QTest::newRow("root") << "ASCII Character" << false;
  QTest::newRow("class") << "Lowercase" << false;
  // Such a name is not in the tree and can only arrive with a document, which is why the test
  // hands one over instead of clicking.
  QTest::newRow("name from a file") << QString(60, 'W') << true;
}

// No name is cut where the list has room for it; a wider one scrolls.
void TestDfaForm::listColumnShowsNamesWhole() {
  QFETCH(QString, name);
  QFETCH(bool, scrolls);
  morvane::TDfaDocument doc;
  doc.AppendAlphabetItem(name.toStdString());
  form_->TakeDocument(std::move(doc));
  auto* list = Find<QTreeView>("lstAlphabet");
  // sizeHintForColumn is public in QAbstractItemView but protected in QTreeView, so it is called
  // through the base class.
  const QAbstractItemView* rows = list;
  const int needed = rows->sizeHintForColumn(0);  // lays the rows out
  const int column = list->header()->sectionSize(0);
  QVERIFY2(column >= needed,
           qPrintable(QString("%1 < %2").arg(column).arg(needed)));
  // The column outgrows the viewport only for the wide name. For the others it fits the viewport
  // exactly, so that neither a gap nor a scroll bar appears.
  QCOMPARE(column > list->viewport()->width(), scrolls);
  if (!scrolls) QCOMPARE(column, list->viewport()->width());
  // Back to no entries, the column fills the list again once the list has
  // laid out its rows.
  form_->TakeDocument(morvane::TDfaDocument());
  QTRY_COMPARE(list->header()->sectionSize(0), list->viewport()->width());
}

void TestDfaForm::removeFollowsSelection() {
  ClickAdd("Digit");
  ClickAdd("Other");
  ClickAdd("Extended");
  auto* list = Find<QTreeView>("lstAlphabet");
  auto* remove = Find<QPushButton>("cmdRemove");
  QVERIFY(!remove->isEnabled());

  // Making a row current also selects it, and the selection is what enables the button.
  list->setCurrentIndex(list->model()->index(1, 0));
  QVERIFY(remove->isEnabled());
  QTest::mouseClick(remove, Qt::LeftButton);
  QCOMPARE(ListedEntries(), QStringList({"Digit", "Extended"}));
  // Removing the entry must not pass the selection on to its neighbour, or a second click would
  // remove an entry nobody chose.
  QVERIFY(!remove->isEnabled());

  list->setCurrentIndex(list->model()->index(0, 0));
  // The first row stays current here while nothing is selected, which shows that the button
  // follows the selection and not the current row.
  list->clearSelection();
  QVERIFY(!remove->isEnabled());
  QVERIFY(boxes_->Requests().empty());
}

void TestDfaForm::clear_data() {
  QTest::addColumn<TMessageAnswer>("answer");
  QTest::addColumn<QStringList>("left");
  QTest::newRow("yes") << TMessageAnswer::Yes << QStringList();
  QTest::newRow("no") << TMessageAnswer::No << QStringList({"Digit", "Letter"});
}

void TestDfaForm::clear() {
  QFETCH(TMessageAnswer, answer);
  QFETCH(QStringList, left);
  ClickAdd("Digit");
  ClickAdd("Letter");
  // The answer has to be queued before the click, because the question is asked and answered while
  // the click is being handled.
  boxes_->QueueAnswer(answer);
  QTest::mouseClick(Find<QPushButton>("cmdClear"), Qt::LeftButton);
  QCOMPARE(boxes_->Requests().size(), std::size_t{1});
  const TMessageRequest& box = boxes_->Requests().front();
  QCOMPARE(box.Text,
           QString("Are you sure you want to clear all items from the "
                   "alphabet?"));
  // The question bears the window's caption, while refusals bear "Error".
  QCOMPARE(box.Caption, kWindowCaption);
  QCOMPARE(box.Icon, TMessageIcon::Question);
  QCOMPARE(box.Buttons, TMessageButtons::YesNo);
  QCOMPARE(ListedEntries(), left);
}

// There is nothing to lose, so the button stays quiet; a question here would show up as a request.
void TestDfaForm::clearOfEmptyAlphabetAsksNothing() {
  QTest::mouseClick(Find<QPushButton>("cmdClear"), Qt::LeftButton);
  QVERIFY(boxes_->Requests().empty());
}

void TestDfaForm::dropFromTreeAddsSelectedNode() {
  auto* tree = Find<QTreeWidget>("treeTemplate");
  // The window accepts its own tree as a source even before a node is selected. The drop then adds
  // whichever node is selected at that moment, just as cmdAdd does.
  QVERIFY(form_->lstAlphabetDragOver(tree));
  SelectNode("Letter");
  form_->lstAlphabetDragDrop(tree);
  QCOMPARE(ListedEntries(), QStringList({"Letter"}));
  QVERIFY(boxes_->Requests().empty());

  // The same refusal as the button's.
  SelectNode("x");
  form_->lstAlphabetDragDrop(tree);
  QCOMPARE(ListedEntries(), QStringList({"Letter"}));
  QCOMPARE(boxes_->Requests().size(), std::size_t{1});
  QCOMPARE(
      boxes_->Requests().front().Text,
      QString("The superset \"Letter\" is already part of your alphabet."));
  QCOMPARE(boxes_->Requests().front().Caption, QString("Error"));
}

// A file from the desktop or a node of another window's tree names nothing
// this window's tree could add.
void TestDfaForm::dropFromElsewhereIsRefused() {
  // With a node selected a wrongly accepted drop would have something to add, so the empty list at
  // the end proves the refusal.
  SelectNode("Digit");
  // The second window has a tree with the same object name, so only a comparison of the widgets
  // themselves can tell the two apart.
  TfrmDfa other(*images_);
  QVERIFY(!form_->lstAlphabetDragOver(nullptr));
  QVERIFY(!form_->lstAlphabetDragOver(
      other.findChild<QTreeWidget*>("treeTemplate")));

  QWidget* viewport = Find<QTreeView>("lstAlphabet")->viewport();
  // The text names a real class, so a refusal cannot come from an unknown name. It has to rest on
  // where the drag comes from.
  QMimeData mime;
  mime.setText(QStringLiteral("Digit"));
  // Item views receive drags on their viewport, so the events are sent there. Built by hand, they
  // have no source widget, as with a drag from another program.
  QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton,
                        Qt::NoModifier);
  QCoreApplication::sendEvent(viewport, &enter);
  QVERIFY(!enter.isAccepted());
  // The drop is sent although the drag was refused, to check that it is turned down in its own
  // right.
  QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton,
                  Qt::NoModifier);
  QCoreApplication::sendEvent(viewport, &drop);
  QVERIFY(!drop.isAccepted());
  QVERIFY(ListedEntries().isEmpty());
}

// Positions count from 0, as the trace does; the character is shown so
// that it can be seen.
void TestDfaForm::testRefusesCharacterWithoutByte_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("character");
  QTest::addColumn<int>("position");
  const QString ogonek(QChar(0x0105));  // a-ogonek: no byte
  QTest::newRow("first") << ogonek + "bc" << ogonek << 0;
  QTest::newRow("inside") << "ab" + ogonek + "c" << ogonek << 2;
  // Two characters lack a byte here. The first is reported, at position 1 after the a, and both
  // halves of the pair are shown as one character.
  QTest::newRow("surrogate pair")
      << "a" + QString::fromUcs4(U"\U0001F600") + ogonek
      << QString::fromUcs4(U"\U0001F600") << 1;
  QTest::newRow("invisible")
      << QString("a\u200Bb") << "\u251CU+200B\u2524" << 1;
}

// The whole string is refused before it is run: one box appears and the result list stays empty,
// even for the characters ahead of the one without a byte.
void TestDfaForm::testRefusesCharacterWithoutByte() {
  QFETCH(QString, text);
  QFETCH(QString, character);
  QFETCH(int, position);
  QTest::mouseClick(Find<QPushButton>("cmdAddState"), Qt::LeftButton);
  Find<QLineEdit>("txtString")->setText(text);
  QTest::mouseClick(Find<QPushButton>("cmdTest"), Qt::LeftButton);
  QCOMPARE(boxes_->Requests().size(), std::size_t{1});
  const TMessageRequest& box = boxes_->Requests().front();
  QCOMPARE(box.Text,
           QString("The character \"%1\" at position %2 cannot be tested: an "
                   "automaton reads only the 256 characters of the "
                   "Windows-1252 code page.")
               .arg(character)
               .arg(position));
  QCOMPARE(box.Caption, QString("Error"));
  QCOMPARE(box.Icon, TMessageIcon::Warning);
  QCOMPARE(box.Buttons, TMessageButtons::Ok);
  QCOMPARE(Find<QAbstractItemView>("lstResult")->model()->rowCount(), 0);
}

// The window holds an unsaved entry, so a question about losing it would have its occasion here.
void TestDfaForm::closeDiscardsWithoutQuestion() {
  ClickAdd("Digit");
  QVERIFY(form_->close());
  // Closing only posts the deletion, and outside a running event loop it must be delivered by
  // hand. A null receiver means the events of all objects.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  // form_ turns null by itself when the window is destroyed, which also keeps cleanup from
  // deleting it twice.
  QVERIFY(form_.isNull());
  QVERIFY(boxes_->Requests().empty());
}

QTEST_MAIN(TestDfaForm)
#include "DfaFormTest.moc"
