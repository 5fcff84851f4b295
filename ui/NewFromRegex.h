// "New from Regular Expression": a small modal dialog that asks for one
// regular expression and builds the automaton that accepts exactly the
// strings it matches whole (RegexDocument.h). While the line is typed,
// the error and its position show under it, or why a .dfa file could not
// hold the automaton; OK is enabled only while there is none. Each
// character of the line is one byte, as everywhere in the program
// (CodePage.h), so positions count characters.
//
// An error of the syntax shows at once. The automaton is built on a thread
// of its own, one build at a time: some expressions take seconds and
// hundreds of megabytes, and typing goes on meanwhile. A build that ends
// after the line has changed is thrown away and the line as it stands is
// built next.
//
// Enter means OK, Escape and the title bar's close button Cancel.
//
// The main window calls Ask(). The dialog can also be driven without
// exec(): type into txtExpression, click cmdOk, and result() is Accepted.
#pragma once

#include <QDialog>
#include <cstdint>
#include <optional>
#include <string>

#include "analysis/RegexDocument.h"
#include "core/DfaDocument.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QThread;

class TfrmNewFromRegex : public QDialog {
  Q_OBJECT

 public:
  explicit TfrmNewFromRegex(QWidget* owner = nullptr);

  ~TfrmNewFromRegex() override;

  // The automaton of the expression typed, or none while it is refused,
  // being built, or nothing is typed.
  [[nodiscard]] const std::optional<morvane::TDfaDocument>& Document() const {
    return document_;
  }

  // Creates the dialog over `owner`'s window, shows it modally and
  // destroys it: the automaton on OK, std::nullopt on Cancel.
  [[nodiscard]] static std::optional<morvane::TDfaDocument> Ask(QWidget* owner);

  // Whether the automaton of the line is still being built.
  [[nodiscard]] bool Busy() const { return build_ != nullptr; }

  QLabel* Label1;
  QLineEdit* txtExpression;
  QLabel* lblError;
  QPushButton* cmdOk;
  QPushButton* cmdCancel;

 private:
  void txtExpressionChange();
  // Shows what is wrong with the line, or starts building its automaton
  // unless a build is under way.
  void CheckLine();
  void StartBuild(std::string expression);
  void BuildEnded(std::uint64_t line, morvane::TRegexDocument built);
  // Shows `error` under the line and enables cmdOk for a document.
  void ShowAnswer(const QString& error);

  std::optional<morvane::TDfaDocument> document_;
  // Counts the changes of the line, so a build knows whether it is stale.
  std::uint64_t line_ = 0;
  QThread* build_ = nullptr;
};
