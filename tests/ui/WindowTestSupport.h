// What the tests of real windows share. Widgets are found by their object
// name, which is their member name; a test that asks for one the window
// lacks stops at once with its name. An automaton window's alphabet is
// built as the user builds it: a node selected in the template tree, then
// "< &Add" on the alphabet page.
#pragma once

#include <QApplication>
#include <QFile>
#include <QObject>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QString>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <functional>

#include "ui/DfaForm.h"

// Points XDG_STATE_HOME into a fresh folder of its own while it lives, and
// with it the recovery folder where the main window keeps unsaved work, so
// that no test reads or writes the user's own.
class TTemporaryStateHome {
 public:
  TTemporaryStateHome()
      : had_(qEnvironmentVariableIsSet(kName)), before_(qgetenv(kName)) {
    if (!folder_.isValid()) qFatal("no temporary folder for XDG_STATE_HOME");
    qputenv(kName, QFile::encodeName(folder_.path()));
  }
  ~TTemporaryStateHome() {
    if (had_) {
      qputenv(kName, before_);
    } else {
      qunsetenv(kName);
    }
  }
  TTemporaryStateHome(const TTemporaryStateHome&) = delete;
  TTemporaryStateHome& operator=(const TTemporaryStateHome&) = delete;

  // Where the main window keeps automata under this state home.
  [[nodiscard]] QString RecoveryPath() const {
    return folder_.filePath(QStringLiteral("morvane/recovery"));
  }

 private:
  static constexpr char kName[] = "XDG_STATE_HOME";
  QTemporaryDir folder_;
  bool had_;
  QByteArray before_;
};

template <typename T>
T* FindChild(const QObject* parent, const char* name) {
  T* child = parent->findChild<T*>(QString::fromLatin1(name));
  if (child == nullptr) qFatal("no child %s", name);
  return child;
}

// Runs `open`, which brings up a modal dialog of type TDialog, with
// `answer` acting on that dialog once it is up; whatever the answer leaves
// open is cancelled. The test fails when no such dialog came.
template <typename TDialog>
void AnswerModalDialog(QObject* context, const std::function<void()>& open,
                       const std::function<void(TDialog&)>& answer) {
  bool answered = false;
  QTimer::singleShot(0, context, [&] {
    auto* dialog = qobject_cast<TDialog*>(QApplication::activeModalWidget());
    QVERIFY(dialog != nullptr);
    answered = true;
    answer(*dialog);
    if (dialog->isVisible()) dialog->reject();
  });
  open();
  QVERIFY(answered);
}

// Selects the node named `name` in the template tree of automaton window
// `form`; the test fails unless exactly one node has that name.
inline void SelectNode(const QObject* form, const QString& name) {
  auto* tree = FindChild<QTreeWidget>(form, "treeTemplate");
  const QList<QTreeWidgetItem*> found =
      tree->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
  QVERIFY2(found.size() == 1, qPrintable(name));
  tree->setCurrentItem(found.front());
}

// Adds the node named `name` to the alphabet of automaton window `form`
// from its alphabet page, whichever page is in front; that page is in front
// again afterwards.
inline void ClickAdd(const QObject* form, const QString& name) {
  auto* pages = FindChild<QTabWidget>(form, "PageControl1");
  QWidget* page = pages->currentWidget();
  pages->setCurrentWidget(FindChild<QWidget>(form, "TabSheet1"));
  const auto back = qScopeGuard([&] { pages->setCurrentWidget(page); });
  SelectNode(form, name);
  if (QTest::currentTestFailed()) return;
  FindChild<QPushButton>(form, "cmdAdd")->click();
}

// The base of a test class that drives one automaton window, form_, which
// the test class makes in init() and deletes in cleanup().
class TDfaWindowTest : public QObject {
 protected:
  template <typename T>
  T* Find(const char* name) const {
    return FindChild<T>(form_, name);
  }
  void SelectNode(const QString& name) const { ::SelectNode(form_, name); }
  void ClickAdd(const QString& name) const { ::ClickAdd(form_, name); }

  QPointer<TfrmDfa> form_;
};
