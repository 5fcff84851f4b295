// The one file dialog: a name typed without an extension gets the one of
// the filter the user chose, and the focus comes back where it was.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <filesystem>
#include <fstream>

#include "tests/ui/WindowTestSupport.h"
#include "ui/text/PathText.h"
#include "ui/widgets/FileDialog.h"

class TestFileDialog : public QObject {
  Q_OBJECT

 private slots:
  void bareNameTakesTheChosenFiltersExtension_data();
  void bareNameTakesTheChosenFiltersExtension();
  void nameThatIsNotUtf8_data();
  void nameThatIsNotUtf8();
  void focusComesBackAfterAConfirmedOverwrite();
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

void TestFileDialog::nameThatIsNotUtf8_data() {
  QTest::addColumn<int>("mode");
  QTest::addColumn<QByteArray>("chosen");
  // Qt's own dialog alone would answer "File not found".
  QTest::newRow("open takes the file")
      << int(QFileDialog::AcceptOpen) << QByteArray("bad\xff.dfa");
  // A save writes the name as shown, never over a file it only guesses.
  QTest::newRow("save keeps the name shown")
      << int(QFileDialog::AcceptSave) << QByteArray("bad\xef\xbf\xbd.dfa");
}

// Qt's own dialog lists "bad\xff.dfa" as "bad\uFFFD.dfa".
void TestFileDialog::nameThatIsNotUtf8() {
  QFETCH(int, mode);
  QFETCH(QByteArray, chosen);
  QTemporaryDir dir;
  const std::filesystem::path folder = ToPath(dir.path());
  std::ofstream(folder / "bad\xff.dfa") << "x";
  TFileDialogRequest request;
  request.AcceptMode = QFileDialog::AcceptMode(mode);
  request.FileMode = request.AcceptMode == QFileDialog::AcceptOpen
                         ? QFileDialog::ExistingFile
                         : QFileDialog::AnyFile;
  request.Filter = "DFA Files (*.dfa);;All Files (*.*)";
  request.SelectedFilter = "DFA Files (*.dfa)";
  request.DefaultSuffix = "dfa";
  request.Options = QFileDialog::DontUseNativeDialog;
  TPathFileDialog dialog;
  SetUpFileDialog(dialog, request);
  dialog.setDirectory(dir.path());
  FindChild<QLineEdit>(&dialog, "fileNameEdit")
      ->setText(QStringLiteral("bad\uFFFD.dfa"));
  QVERIFY(QMetaObject::invokeMethod(&dialog, "accept"));
  QCOMPARE(dialog.result(), int(QDialog::Accepted));
  QCOMPARE(PathBytes(dialog.ChosenPath()), PathBytes(folder) + "/" + chosen);
  std::filesystem::remove(folder / "bad\xff.dfa");  // Qt cannot
}

void TestFileDialog::focusComesBackAfterAConfirmedOverwrite() {
  QTemporaryDir dir;
  const QString path = QDir(dir.path()).filePath("old.dfa");
  {
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
  }
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  layout->addWidget(new QLineEdit(&window));
  auto* focused =
      new QLineEdit(&window);  // not the first, which gets it anyway
  layout->addWidget(focused);
  window.show();
  QVERIFY(QTest::qWaitForWindowActive(&window));
  focused->setFocus();
  QCOMPARE(QApplication::focusWidget(), focused);

  TFileDialogRequest request;
  request.AcceptMode = QFileDialog::AcceptSave;
  request.FileMode = QFileDialog::AnyFile;
  request.Filter = "DFA Files (*.dfa)";
  request.SelectedFilter = request.Filter;
  request.DefaultSuffix = "dfa";
  request.Options = QFileDialog::DontUseNativeDialog;
  // The user names the file that exists and answers Yes to the question
  // whether to replace it. Each answer is given once the event loop of the
  // dialog it answers runs.
  bool named = false;
  bool asked = false;
  QTimer user;
  user.setInterval(10);
  connect(&user, &QTimer::timeout, &window, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (auto* question = qobject_cast<QMessageBox*>(modal)) {
      asked = true;
      question->button(QMessageBox::Yes)->click();
    } else if (auto* dialog = qobject_cast<QFileDialog*>(modal);
               dialog != nullptr && !named) {
      named = true;
      FindChild<QLineEdit>(dialog, "fileNameEdit")->setText(path);
      QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
    }
  });
  user.start();
  const QString chosen = ShowFileDialog(&window, request);
  user.stop();
  QVERIFY(asked);
  QCOMPARE(chosen, path);
  // The window is made active again, which the platform reports later.
  QTRY_COMPARE(QApplication::focusWidget(), focused);
}

QTEST_MAIN(TestFileDialog)
#include "FileDialogTest.moc"
