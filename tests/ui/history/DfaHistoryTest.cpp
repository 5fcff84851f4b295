// The history of one window on its own: recording, dropping what could be
// redone, and the memory limit with the oldest steps dropped first.
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "ui/history/DfaHistory.h"

namespace {

using morvane::TDfaDocument;

// The window's editing path without the views: each change goes straight
// to the document.
class TPlainEditor final : public TDfaEditor {
 public:
  void EditAlphabet(const std::function<void(TDfaDocument&)>& change) override {
    change(doc);
  }
  void EditStates(const std::function<void(TDfaDocument&)>& change) override {
    change(doc);
  }
  void AppendState() override { doc.AddState(); }
  void RemoveStateRow(int k) override { doc.RemoveState(k); }
  void InsertStateRow(int k, const std::vector<std::string>& cells) override {
    QVERIFY(doc.InsertState(k, cells));
  }
  void EditCell(int row, int col, std::string_view text) override {
    QVERIFY(doc.SetTransition(row, col, text));
  }

  TDfaDocument doc;
};

// A rewrite of the whole document, as the Tools commands make.
TDfaDocument WithoutLastState(const TDfaDocument& doc) {
  TDfaDocument result = doc;
  result.RemoveState(result.StateCount());
  return result;
}

}  // namespace

class TestDfaHistory : public QObject {
  Q_OBJECT

 private slots:
  void init();

  void oldestStepsDroppedFirstBeyondTheLimit();
  void newestStepStaysWhateverItsSize();
  void recordingDropsWhatCouldBeRedone();
  void savedStepOutlivesDroppingUnlessDropped();
  void toolStepKeepsTheDocumentItFoundAndCountsIt();

 private:
  // Sets cell (1, 1) to "State k", as the window does, into `history`.
  void SetCell(TDfaHistory& history, int k);
  // The bytes one cell step takes on a history of its own.
  [[nodiscard]] std::size_t CellStepBytes();

  std::unique_ptr<TPlainEditor> editor_;
};

void TestDfaHistory::init() {
  editor_ = std::make_unique<TPlainEditor>();
  editor_->doc.AppendAlphabetItem("a");
  editor_->doc.AddStates(100);
}

void TestDfaHistory::SetCell(TDfaHistory& history, int k) {
  std::string before = editor_->doc.Cell(1, 1);
  const std::string after = morvane::StateName(k);
  editor_->EditCell(1, 1, after);
  history.Record(SetCellStep(1, 1, std::move(before), after, "a"));
}

std::size_t TestDfaHistory::CellStepBytes() {
  TDfaHistory one(*editor_);
  SetCell(one, 1);
  return one.Bytes();
}

void TestDfaHistory::oldestStepsDroppedFirstBeyondTheLimit() {
  const std::size_t step = CellStepBytes();
  QVERIFY(step > 0);
  TDfaHistory history(*editor_, nullptr, 10 * step);
  std::vector<std::string> dumps{editor_->doc.Dump()};
  for (int k = 1; k <= 40; ++k) {
    SetCell(history, k);
    dumps.push_back(editor_->doc.Dump());
    QVERIFY2(history.Bytes() <= history.LimitBytes(),
             qPrintable(QString::number(k)));
  }
  // The eleventh step passes the limit and dropping leaves the newest 7,
  // the most within three quarters of it; so at steps 11, 15, ..., 39, and
  // the 40th makes 8.
  constexpr int kKept = 8;
  QCOMPARE(history.count(), kKept);
  QCOMPARE(history.Bytes(), kKept * step);
  for (int k = 40; k > 40 - kKept; --k) {
    history.undo();
    QCOMPARE(editor_->doc.Dump(), dumps[static_cast<std::size_t>(k - 1)]);
  }
  QVERIFY(!history.canUndo());
  QCOMPARE(editor_->doc.Cell(1, 1), std::string("State 32"));
  while (history.canRedo()) history.redo();
  QCOMPARE(editor_->doc.Dump(), dumps.back());
}

void TestDfaHistory::newestStepStaysWhateverItsSize() {
  TDfaHistory history(*editor_, nullptr, 1);
  SetCell(history, 7);
  QCOMPARE(history.count(), 1);
  SetCell(history, 8);
  QCOMPARE(history.count(), 1);
  QCOMPARE(history.Bytes(), CellStepBytes());
  history.undo();
  QCOMPARE(editor_->doc.Cell(1, 1), std::string("State 7"));
}

void TestDfaHistory::recordingDropsWhatCouldBeRedone() {
  TDfaHistory history(*editor_);
  for (int k = 1; k <= 3; ++k) SetCell(history, k);
  history.undo();
  history.undo();
  SetCell(history, 9);
  QCOMPARE(history.count(), 2);
  QCOMPARE(history.Bytes(), 2 * CellStepBytes());
  history.undo();
  QCOMPARE(editor_->doc.Cell(1, 1), std::string("State 1"));
  history.clear();
  QCOMPARE(history.Bytes(), std::size_t{0});
}

// Whether a window has changes since its save rests on the clean step, so
// dropping old steps must leave it on the step it was.
void TestDfaHistory::savedStepOutlivesDroppingUnlessDropped() {
  const std::size_t step = CellStepBytes();
  TDfaHistory history(*editor_, nullptr, 10 * step);
  for (int k = 1; k <= 8; ++k) SetCell(history, k);
  history.setClean();  // saved at "State 8"
  SetCell(history, 9);
  SetCell(history, 10);
  SetCell(history, 11);  // beyond the limit: the oldest steps went
  QVERIFY(history.count() < 11);
  QVERIFY(!history.isClean());
  history.undo();
  history.undo();
  history.undo();
  QCOMPARE(editor_->doc.Cell(1, 1), std::string("State 8"));
  QVERIFY(history.isClean());

  // Saved at a step that is dropped later: no step is the saved one.
  while (history.canRedo()) history.redo();
  history.setClean();  // saved at "State 11"
  for (int k = 12; k <= 40; ++k) SetCell(history, k);
  while (history.canUndo()) {
    QVERIFY(!history.isClean());
    history.undo();
  }
  QVERIFY(!history.isClean());
}

void TestDfaHistory::toolStepKeepsTheDocumentItFoundAndCountsIt() {
  // Texts too long to live inside their string objects count as well.
  const std::string longText(100, 'x');
  for (int r = 1; r <= 100; ++r) {
    QVERIFY(editor_->doc.SetTransition(r, 2, longText));
  }
  const std::size_t table = static_cast<std::size_t>(editor_->doc.RowCount()) *
                            static_cast<std::size_t>(editor_->doc.ColCount()) *
                            sizeof(std::string);
  const std::size_t texts = 100 * longText.size();
  QVERIFY(5 * CellStepBytes() < table);
  // Room for many cell steps, not for the document besides them.
  TDfaHistory history(*editor_, nullptr, table + texts);
  for (int k = 1; k <= 5; ++k) SetCell(history, k);
  const std::string before = editor_->doc.Dump();
  TDfaDocument found = editor_->doc;
  editor_->doc = WithoutLastState(found);
  const std::string after = editor_->doc.Dump();
  history.Record(ToolStep("Trim", std::move(found), &WithoutLastState));
  QVERIFY(history.Bytes() >= table + texts);
  // The cell steps went to make room; the tool's step stays.
  QCOMPARE(history.count(), 1);
  QCOMPARE(history.undoText(), QString("Trim"));
  history.undo();
  QCOMPARE(editor_->doc.Dump(), before);
  history.redo();
  QCOMPARE(editor_->doc.Dump(), after);
}

QTEST_GUILESS_MAIN(TestDfaHistory)
#include "DfaHistoryTest.moc"
