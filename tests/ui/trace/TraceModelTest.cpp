#include <QAbstractItemModelTester>
#include <QApplication>
#include <QClipboard>
#include <QSignalSpy>
#include <QTest>
#include <memory>
#include <string>

#include "core/AlphabetTemplate.h"
#include "core/DfaDocument.h"
#include "core/RunTrace.h"
#include "ui/text/CodePage.h"
#include "ui/trace/TraceList.h"
#include "ui/trace/TraceModel.h"

using morvane::TDfaDocument;
using morvane::TestString;

namespace {

// One state that takes every byte and accepts at the end of the input.
TDfaDocument AcceptEverything() {
  morvane::TAlphabetTemplate tree;
  TDfaDocument doc;
  (void)doc.AddComponent(tree.Root());
  doc.AddState();
  (void)doc.SetTransition(1, 1, "State 1");
  (void)doc.SetTransition(1, 2, "Accept");
  return doc;
}

// What the model shows in `role`, row by row.
QStringList Shown(const QAbstractItemModel& model, int role = Qt::DisplayRole) {
  QStringList lines;
  for (int i = 0; i < model.rowCount(); ++i)
    lines << model.index(i, 0).data(role).toString();
  return lines;
}

// The lines of `run` as the list shows them (`convert` is VisibleText) or
// as they are copied (FromCodePage).
QStringList Expected(const morvane::TTestRun& run,
                     QString (*convert)(std::string_view) = VisibleText) {
  QStringList lines;
  for (const std::string& line : run.Lines()) lines << convert(line);
  return lines;
}

}  // namespace

class TestTraceModel : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void showsEveryLineOfTheRun();
  void newRunReplacesOldInOneReset();
  void refusedRunShowsNothing();
  void longLinesShowAWindowAroundTheMarker_data();
  void longLinesShowAWindowAroundTheMarker();
  void listRowsAreUniformAndCopyGivesWholeLine();
  void controlCharactersPaint();

 private:
  TDfaDocument doc_ = AcceptEverything();
  std::unique_ptr<TTraceModel> model_;
  std::unique_ptr<QAbstractItemModelTester> tester_;
};

void TestTraceModel::init() {
  model_ = std::make_unique<TTraceModel>();
  tester_ = std::make_unique<QAbstractItemModelTester>(
      model_.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
}

void TestTraceModel::cleanup() {
  tester_.reset();
  model_.reset();
}

void TestTraceModel::showsEveryLineOfTheRun() {
  const std::string input = "a\t\x80 \n";
  model_->SetRun(TestString(doc_, input));
  const morvane::TTestRun expected = TestString(doc_, input);
  QCOMPARE(Shown(*model_), Expected(expected));
  QCOMPARE(Shown(*model_, TTraceModel::kFullLineRole),
           Expected(expected, FromCodePage));
  QCOMPARE(Shown(*model_).back(), QString("String ACCEPTED!"));
}

void TestTraceModel::newRunReplacesOldInOneReset() {
  model_->SetRun(TestString(doc_, "abc"));
  QSignalSpy reset(model_.get(), &QAbstractItemModel::modelReset);
  model_->SetRun(TestString(doc_, "x"));
  QCOMPARE(reset.count(), 1);
  QCOMPARE(Shown(*model_), Expected(TestString(doc_, "x")));
}

void TestTraceModel::refusedRunShowsNothing() {
  model_->SetRun(TestString(TDfaDocument(), "abc"));
  QCOMPARE(model_->rowCount(), 0);
  // Nor does it leave an earlier trace standing.
  model_->SetRun(TestString(doc_, "abc"));
  model_->SetRun(TestString(TDfaDocument(), "abc"));
  QCOMPARE(model_->rowCount(), 0);
}

void TestTraceModel::longLinesShowAWindowAroundTheMarker_data() {
  // Line 0 is "[ (1) " + input + "]": seven characters beyond the input.
  const int longest = int(TTraceModel::kLongLine) - 7;
  QTest::addColumn<int>("inputSize");
  QTest::addColumn<int>("row");
  QTest::addColumn<bool>("cutBefore");
  QTest::addColumn<bool>("cutAfter");
  QTest::newRow("longest exact line") << longest << 0 << false << false;
  QTest::newRow("one more: first line") << longest + 1 << 0 << false << true;
  QTest::newRow("1 MiB: first line") << (1 << 20) << 0 << false << true;
  QTest::newRow("1 MiB: middle") << (1 << 20) << (1 << 19) << true << true;
  QTest::newRow("1 MiB: last byte")
      << (1 << 20) << (1 << 20) - 1 << true << false;
  QTest::newRow("1 MiB: end of input")
      << (1 << 20) << (1 << 20) << true << false;
}

void TestTraceModel::longLinesShowAWindowAroundTheMarker() {
  QFETCH(int, inputSize);
  QFETCH(int, row);
  QFETCH(bool, cutBefore);
  QFETCH(bool, cutAfter);
  // A pattern, so that a window in the wrong place shows wrong bytes.
  std::string input;
  for (int i = 0; i < inputSize; ++i) input.push_back(char('a' + i % 26));
  const morvane::TTestRun run = TestString(doc_, input);
  model_->SetRun(TestString(doc_, input));

  const QString full = FromCodePage(run.Line(std::size_t(row)));
  const QModelIndex index = model_->index(row, 0);
  QCOMPARE(index.data(TTraceModel::kFullLineRole).toString(), full);
  const QString shown = index.data().toString();
  if (!cutBefore && !cutAfter) {
    QCOMPARE(shown, full);
    QVERIFY(!index.data(Qt::ToolTipRole).isValid());
    return;
  }
  // The row says where the user looks that it shows a part.
  QCOMPARE(index.data(Qt::ToolTipRole).toString(),
           QStringLiteral("A line of %1 characters, shown in part.\n"
                          "Ctrl+C copies the whole line.")
               .arg(full.size()));
  // A window of up to kShownLength characters with the marker kShownBefore
  // characters in, or at its place when the line starts nearer; so the
  // state stays in sight in every row, the last ones included.
  const qsizetype marker = 1 + row;
  const qsizetype length = qsizetype(TTraceModel::kShownLength);
  const qsizetype before = qsizetype(TTraceModel::kShownBefore);
  const qsizetype first = std::max<qsizetype>(0, marker - before);
  QString expected = full.mid(first, length);
  if (cutBefore) expected.prepend(QChar(0x22EF));
  if (cutAfter) expected.append(QChar(0x22EF));
  QCOMPARE(shown, expected);
  QVERIFY(full.mid(marker, 5) == QStringLiteral(" (1) ") ||
          full.mid(marker, 6) == QStringLiteral(" ((1))"));
}

void TestTraceModel::listRowsAreUniformAndCopyGivesWholeLine() {
  TTraceList list;
  list.setModel(model_.get());
  model_->SetRun(TestString(doc_, std::string(20000, 'z')));
  list.resize(400, 300);
  list.show();
  QVERIFY(QTest::qWaitForWindowExposed(&list));
  QCOMPARE(list.font().pixelSize(), 17);
  QVERIFY(list.font().bold());
  QCOMPARE(list.visualRect(model_->index(0, 0)).height(), 21);
  QCOMPARE(list.visualRect(model_->index(5, 0)).top(),
           list.visualRect(model_->index(0, 0)).top() + 5 * 21);
  // No row, cut on one side or both or not at all, is wider than the list.
  for (const int row : {0, 1000, 20000, 20001})
    QVERIFY2(list.sizeHintForIndex(model_->index(row, 0)).width() <=
                 list.columnWidth(0),
             qPrintable(QString::number(row)));

  QTest::keyClick(&list, Qt::Key_End);
  QCOMPARE(list.currentIndex().row(), model_->rowCount() - 1);
  QTest::keyClick(&list, Qt::Key_Home);
  QCOMPARE(list.currentIndex().row(), 0);

  list.setCurrentIndex(model_->index(3, 0));
  QTest::keySequence(&list, QKeySequence::Copy);
  QCOMPARE(QApplication::clipboard()->text(),
           FromCodePage(TestString(doc_, std::string(20000, 'z')).Line(3)));

  model_->SetRun(TestString(doc_, "z"));
  QCOMPARE(list.columnWidth(0), list.viewport()->width());
}

void TestTraceModel::controlCharactersPaint() {
  // Every byte, line breaks and tabs among them, in one run: the rows keep
  // their height and the list paints without trouble.
  std::string input;
  for (int b = 0; b < 256; ++b) input.push_back(char(b));
  TTraceList list;
  list.setModel(model_.get());
  model_->SetRun(TestString(doc_, input));
  list.resize(400, 300);
  QVERIFY(!list.grab().isNull());
  QCOMPARE(list.visualRect(model_->index(10, 0)).height(), 21);

  // Every byte without a glyph is shown as its code, so nothing draws as
  // nothing or turns into a line break; copying keeps the real bytes.
  const QModelIndex row = model_->index(10, 0);
  const QString drawn = row.data().toString();
  for (const QChar ch : drawn) {
    QVERIFY(ch.unicode() >= 0x20 && ch.unicode() != 0x7F);
    QVERIFY(ch != QChar::LineSeparator && ch != QChar::ParagraphSeparator);
  }
  QVERIFY(drawn.startsWith(QString("[\u251C00\u2524\u251C01\u2524")));
  QCOMPARE(drawn, VisibleText(TestString(doc_, input).Line(10)));
  QCOMPARE(row.data(TTraceModel::kFullLineRole).toString(),
           FromCodePage(TestString(doc_, input).Line(10)));
}

QTEST_MAIN(TestTraceModel)
#include "TraceModelTest.moc"
