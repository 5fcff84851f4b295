// The main window's "&Window" menu: Cascade, Tile, and the list of open
// windows to bring one to the front, a window with changes marked.
#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QSet>
#include <QTest>
#include <algorithm>
#include <memory>

#include "tests/ui/WindowTestSupport.h"
#include "ui/Application.h"
#include "ui/DfaForm.h"
#include "ui/MainForm.h"
#include "ui/WindowMenu.h"
#include "ui/widgets/MessageBox.h"

class TestWindowMenu : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void standsBeforeHelp();
  void listsOpenWindowsWithTheModifiedMarked();
  void itemBringsItsWindowToTheFront();
  void cascadeAndTile();
  void tileKeepsTheFramesSize();

 private:
  [[nodiscard]] QMdiArea* Area() const {
    return frmMain_->findChild<QMdiArea*>("mdiArea_");
  }
  [[nodiscard]] TWindowMenu* Menu() const {
    return FindChild<TWindowMenu>(frmMain_.get(), "Window1");
  }
  // The texts of the menu's items, as it shows them when it opens, with
  // "[x]" before the checked one.
  [[nodiscard]] QStringList Texts() const;

  const TTemporaryStateHome stateHome_;
  std::unique_ptr<TMessageBoxRecorder> boxes_;
  std::unique_ptr<TfrmMain> frmMain_;
};

void TestWindowMenu::init() {
  boxes_ = std::make_unique<TMessageBoxRecorder>();
  frmMain_ = std::make_unique<TfrmMain>();
  frmMain_->show();
  QVERIFY(QTest::qWaitForWindowExposed(frmMain_.get()));
}

void TestWindowMenu::cleanup() {
  frmMain_.reset();
  boxes_.reset();
}

QStringList TestWindowMenu::Texts() const {
  emit Menu()->aboutToShow();
  QStringList texts;
  for (const QAction* action : Menu()->actions()) {
    if (action->isSeparator()) {
      texts << (action->isVisible() ? "-" : "(-)");
    } else {
      texts << (action->isChecked() ? "[x] " : "") + action->text() +
                   (action->isEnabled() ? "" : " (off)");
    }
  }
  return texts;
}

void TestWindowMenu::standsBeforeHelp() {
  const QList<QAction*> menus = frmMain_->menuBar()->actions();
  QCOMPARE(menus.size(), 6);
  QCOMPARE(menus[4]->menu(), Menu());
  QCOMPARE(menus[4]->text(), QString("&Window"));
  QCOMPARE(menus[5]->menu(), frmMain_->findChild<QMenu*>("Help1"));
  // Without windows there is nothing to arrange or list.
  QCOMPARE(Texts(), QStringList({"&Cascade (off)", "&Tile (off)", "(-)"}));
}

void TestWindowMenu::listsOpenWindowsWithTheModifiedMarked() {
  frmMain_->mnuNewClick();
  frmMain_->mnuNewClick();
  ClickAdd(frmMain_->ActiveDfa(), "Digit");
  frmMain_->mnuNewClick();
  // A caption's "&" is shown, not taken for the item's key.
  frmMain_->ActiveDfa()->SetCaption("/tmp/R&D.dfa");
  FindChild<QAction>(frmMain_.get(), "mnuDiagram")->trigger();
  QCOMPARE(Texts(),
           QStringList({"&Cascade", "&Tile", "-", "&1 Untitled DFA 1",
                        "&2 Untitled DFA 2 (modified)", "&3 /tmp/R&&D.dfa",
                        "[x] &4 Diagram - /tmp/R&&D.dfa"}));
  // The mark goes with the changes.
  Area()->setActiveSubWindow(Area()->subWindowList()[1]);
  frmMain_->ActiveDfa()->SetModified(false);
  QCOMPARE(Texts()[4], QString("[x] &2 Untitled DFA 2"));
  // The tenth and later have no key of their own.
  for (int i = 0; i < 6; ++i) frmMain_->mnuNewClick();
  QCOMPARE(Texts().back(), QString("[x] 10 Untitled DFA 9"));
}

void TestWindowMenu::itemBringsItsWindowToTheFront() {
  for (int i = 0; i < 3; ++i) frmMain_->mnuNewClick();
  QCOMPARE(frmMain_->ActiveDfa()->Caption(), QString("Untitled DFA 3"));
  (void)Texts();
  FindChild<QAction>(frmMain_.get(), "mnuWindow1")->trigger();
  QCOMPARE(frmMain_->ActiveDfa()->Caption(), QString("Untitled DFA 1"));
  QCOMPARE(Texts()[3], QString("[x] &1 Untitled DFA 1"));
  // An item of a window closed since the menu was built does nothing.
  const QPointer<QAction> second =
      FindChild<QAction>(frmMain_.get(), "mnuWindow2");
  Area()->subWindowList()[1]->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  if (second != nullptr) second->trigger();
  QCOMPARE(frmMain_->ActiveDfa()->Caption(), QString("Untitled DFA 1"));
}

void TestWindowMenu::cascadeAndTile() {
  // Room for four windows of their smallest size, two by two.
  frmMain_->resize(1000, 700);
  for (int i = 0; i < 4; ++i) frmMain_->mnuNewClick();
  const QList<QMdiSubWindow*> windows = Area()->subWindowList();
  FindChild<QAction>(frmMain_.get(), "mnuTile")->trigger();
  // Tiled: side by side, filling the area, none over another.
  QRect covered;
  for (qsizetype i = 0; i < windows.size(); ++i) {
    covered |= windows[i]->geometry();
    for (qsizetype j = i + 1; j < windows.size(); ++j) {
      QVERIFY(!windows[i]->geometry().intersects(windows[j]->geometry()));
    }
  }
  QCOMPARE(covered, Area()->viewport()->rect());
  FindChild<QAction>(frmMain_.get(), "mnuCascade")->trigger();
  // Cascaded: each one step further right and down than another, so every
  // caption shows.
  QList<QPoint> places;
  for (const QMdiSubWindow* window : windows) places << window->pos();
  std::sort(places.begin(), places.end(),
            [](QPoint a, QPoint b) { return a.x() < b.x(); });
  for (qsizetype i = 1; i < places.size(); ++i) {
    const QPoint step = places[i] - places[i - 1];
    QVERIFY(step.x() > 0 && step.y() > 0);
  }
  QVERIFY(boxes_->Requests().empty());
}

// Too many windows for the frame: the frame stays as it is, and the
// windows overlap inside it, each at a place of its own.
void TestWindowMenu::tileKeepsTheFramesSize() {
  for (int i = 0; i < 5; ++i) frmMain_->mnuNewClick();
  Area()->subWindowList().front()->showMaximized();
  const QSize frame = frmMain_->size();
  FindChild<QAction>(frmMain_.get(), "mnuTile")->trigger();
  QCoreApplication::processEvents();
  QCOMPARE(frmMain_->size(), frame);
  QSet<std::pair<int, int>> corners;
  for (const QMdiSubWindow* window : Area()->subWindowList()) {
    QVERIFY(!window->isMaximized());
    QVERIFY(Area()->viewport()->rect().contains(window->geometry()));
    corners.insert({window->x(), window->y()});
  }
  QCOMPARE(corners.size(), 5);
}

int main(int argc, char** argv) {
  TApplication application(argc, argv);
  TestWindowMenu test;
  return QTest::qExec(&test, argc, argv);
}

#include "WindowMenuTest.moc"
