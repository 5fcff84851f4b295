// The one file dialog: a name typed without an extension gets the one of
// the filter the user chose.
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include "FileDialog.h"
#include "WindowTestSupport.h"

class TestFileDialog : public QObject {
  Q_OBJECT

 private slots:
  void bareNameTakesTheChosenFiltersExtension_data();
  void bareNameTakesTheChosenFiltersExtension();
};

void TestFileDialog::bareNameTakesTheChosenFiltersExtension_data() {
  QTest::addColumn<QString>("filter");
  QTest::addColumn<QString>("defaultSuffix");
  QTest::addColumn<int>("downs");  // Down presses on the filter list
  QTest::addColumn<QString>("saved");
  const QString pictures = "SVG Pictures (*.svg);;PNG Pictures (*.png)";
  const QString automata = "DFA Files (*.dfa);;All Files (*.*)";
  QTest::newRow("first filter kept") << pictures << "svg" << 0 << "pic.svg";
  QTest::newRow("second filter chosen") << pictures << "svg" << 1 << "pic.png";
  QTest::newRow("and the first again") << pictures << "svg" << 2 << "pic.svg";
  // A filter of any extension keeps the one asked for.
  QTest::newRow("all files") << automata << "dfa" << 1 << "pic.dfa";
}

void TestFileDialog::bareNameTakesTheChosenFiltersExtension() {
  QFETCH(QString, filter);
  QFETCH(QString, defaultSuffix);
  QFETCH(int, downs);
  QFETCH(QString, saved);
  QTemporaryDir dir;
  TFileDialogRequest request;
  request.AcceptMode = QFileDialog::AcceptSave;
  request.FileMode = QFileDialog::AnyFile;
  request.Filter = filter;
  request.SelectedFilter = filter.section(";;", 0, 0);
  request.DefaultSuffix = defaultSuffix;
  // The dialog of the widgets, whose controls a test can reach.
  request.Options = QFileDialog::DontUseNativeDialog;
  QFileDialog dialog;
  SetUpFileDialog(dialog, request);
  dialog.setDirectory(dir.path());

  auto* filters = FindChild<QComboBox>(&dialog, "fileTypeCombo");
  for (int i = 0; i < downs; ++i) {
    // The list does not wrap: past its end it starts from the top again.
    if (filters->currentIndex() == filters->count() - 1)
      QTest::keyClick(filters, Qt::Key_Home);
    else
      QTest::keyClick(filters, Qt::Key_Down);
  }
  FindChild<QLineEdit>(&dialog, "fileNameEdit")->setText("pic");
  QVERIFY(QMetaObject::invokeMethod(&dialog, "accept"));
  QCOMPARE(dialog.result(), int(QDialog::Accepted));
  QCOMPARE(dialog.selectedFiles().value(0), QDir(dir.path()).filePath(saved));
}

QTEST_MAIN(TestFileDialog)
#include "FileDialogTest.moc"
