// The dialog that asks for one regular expression and builds the automaton
// that accepts exactly the strings it matches whole (RegexDocument.h): for
// File > "New from Regular Expression..." and for the Test Cases window's
// "Compare with Regular Expression...". While the line is typed, the
// refusal and its position show under it (RegexRefusal.h), and for a new
// automaton also why a .dfa file could not hold it (a reference is only
// run, never saved); OK is enabled only while there is none. Each
// character of the line is one byte, as everywhere in the program
// (CodePage.h), so positions count characters.
//
// An error of the syntax shows at once. The automaton is built off the
// dialog's thread, one build at a time (NewestWork.h): some expressions
// take seconds and hundreds of megabytes, and typing goes on meanwhile. A
// build that ends after the line has changed is thrown away and the line
// as it stands is built next.
//
// Enter means OK; on a refused line it puts the cursor at the character
// the refusal names, so the line can be mended there. Escape and the title
// bar's close button mean Cancel.
//
// The windows call Ask(). The dialog can also be driven without exec():
// type into txtExpression, click cmdOk, and result() is Accepted.
#pragma once

#include <QDialog>
#include <cstdint>
#include <optional>
#include <string>

#include "analysis/RegexDocument.h"
#include "core/DfaDocument.h"
#include "ui/text/RegexRefusal.h"

class QLabel;
class QLineEdit;
class QPushButton;
class TNewestWork;

// What the automaton of the expression is for.
enum class TRegexUse {
  NewAutomaton,  // a window of its own, which may be saved
  Reference,     // a reference the Test Cases window compares with
};

// The expression accepted and its automaton.
struct TRegexAnswer {
  std::string Expression;  // the bytes typed
  morvane::TDfaDocument Document;
};

class TfrmRegex : public QDialog {
  Q_OBJECT

 public:
  explicit TfrmRegex(TRegexUse use, QWidget* owner = nullptr);

  // The automaton of the expression typed, or none while it is refused,
  // being built, or nothing is typed.
  [[nodiscard]] const std::optional<morvane::TDfaDocument>& Document() const {
    return document_;
  }

  // Creates the dialog over `owner`'s window, shows it modally and
  // destroys it: the expression and its automaton on OK, std::nullopt on
  // Cancel.
  [[nodiscard]] static std::optional<TRegexAnswer> Ask(QWidget* owner,
                                                       TRegexUse use);

  // Whether the automaton of the line is still being built.
  [[nodiscard]] bool Busy() const;

  QLabel* Label1;
  QLineEdit* txtExpression;
  QLabel* lblError;
  QPushButton* cmdOk;
  QPushButton* cmdCancel;

 private:
  void txtExpressionChange();
  // Enter on a refused line: the cursor to the character refused.
  void txtExpressionReturn();
  // Shows what is wrong with the line, or starts building its automaton.
  void CheckLine();
  void StartBuild(std::string expression);
  void BuildEnded(morvane::TRegexDocument built);
  // Shows `refusal` under the line and enables cmdOk for a document.
  void ShowAnswer(TRegexRefusal refusal);

  TRegexUse use_;
  std::optional<morvane::TDfaDocument> document_;
  TRegexRefusal refusal_;
  // Counts the changes of the line, so the notice of a build knows whether
  // the line is still the one being built.
  std::uint64_t line_ = 0;
  TNewestWork* build_;
};
