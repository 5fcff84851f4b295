// The Test Cases window of one automaton window: many test strings at
// once, each with the verdict it expects, all run again after every edit
// of the automaton, so the user sees which cases an edit fixed or broke.
// Captioned "Test Cases - " and the automaton window's caption, following
// it, and closed with it.
//
// The automaton is compiled once per edit and every case runs through that
// one compiled form. A reference (a .dfa file or a regular expression),
// once chosen, is held for the window's life and compared after every edit
// too: the window says whether the two accept the same strings and, when
// not, adds strings that show it as rows expecting the reference's
// verdict, names the one cell whose change would make the two alike when
// there is one ("Show" selects it on the State Transitions page), and
// scores how much of the language is wrong.
//
// Member names: the controls are prefixed by their kind (cmd buttons, lbl
// labels, sgCases the table); every other member ends in an underscore.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <filesystem>
#include <memory>

#include "core/CompiledAutomaton.h"
#include "core/DfaDocument.h"

class QLabel;
class QPushButton;
class TCasesModel;
class TCasesTable;
class TfrmDfa;
struct TRegexAnswer;

class TfrmTestCases : public QWidget {
  Q_OBJECT

 public:
  // Tests the automaton of `dfa`, which must outlive the window.
  explicit TfrmTestCases(TfrmDfa* dfa, QWidget* parent = nullptr);
  ~TfrmTestCases() override;

  [[nodiscard]] TfrmDfa* Dfa() const { return dfa_; }
  [[nodiscard]] TCasesModel* Model() const { return model_; }

  // "Open Cases...": the cases of a CASES file in place of the user's own.
  void cmdOpenCasesClick();
  // "Save Cases...": the user's own cases as a CASES file.
  void cmdSaveCasesClick();
  void cmdCompareReferenceClick();
  void cmdCompareRegexClick();

  // Reads the CASES file at `path`; `replace` puts its cases in place of
  // the user's own, otherwise they are added. A bad line costs only itself:
  // the good lines are taken and a message names the bad ones.
  void OpenCasesFile(const std::filesystem::path& path, bool replace);
  // Adds the cases of a pasted or dropped text (PastedCases.h).
  void PasteCases(const QString& text);
  // Removes the selected cases.
  void RemoveSelectedCases();
  // The automaton of the .dfa file at `path` becomes the reference; one
  // that cannot be read gets the error box and changes nothing.
  void CompareWithReferenceFile(const std::filesystem::path& path);
  // The automaton of a regular expression becomes the reference.
  void CompareWithRegex(const TRegexAnswer& regex);
  // "Show": the hint's cell selected on the State Transitions page.
  void cmdShowHintClick();

  // Counterexamples shown each way, and what a hint may try: at most
  // kHintChangesTried changes, and fewer for a large automaton, since each
  // test compares the whole of it (kHintCellsTried cells in all), so that
  // an edit never waits long for the search.
  static constexpr std::size_t kCounterexamplesEachWay = 3;
  static constexpr std::size_t kHintChangesTried = 20000;
  static constexpr std::size_t kHintCellsTried = 1'000'000;
  // The score counts the strings of every length up to twice the
  // reference's states, over the pairs of states of both: some
  // 2 x reference x (both) x columns steps, which for automata of hundreds
  // of states takes seconds. Past this many steps it is not counted after
  // every edit, and the window says so.
  static constexpr std::size_t kScoreSteps = 5'000'000;

 private:
  void Follow(const QString& dfaCaption);
  // Compiles the automaton as it now stands and runs every case and the
  // comparison again.
  void RerunAfterEdit();
  void Compare();
  void ShowHint(const morvane::TDfaDocument& doc);
  void ShowScore();
  void HideReferenceLines();
  void ShowSummary();
  void CaseSelected(const QModelIndex& current);

  QPointer<TfrmDfa> dfa_;
  TCasesModel* model_ = nullptr;
  std::shared_ptr<const morvane::TCompiledAutomaton> compiled_;
  // The reference and how the window names it.
  std::unique_ptr<morvane::TCompiledAutomaton> reference_;
  QString referenceName_;
  // The hint's cell in table coordinates, or 0, 0 without a hint.
  int hintRow_ = 0;
  int hintCol_ = 0;

  QPushButton* cmdOpenCases = nullptr;
  QPushButton* cmdSaveCases = nullptr;
  QPushButton* cmdCompareReference = nullptr;
  QPushButton* cmdCompareRegex = nullptr;
  QLabel* lblReference = nullptr;
  QLabel* lblComparison = nullptr;
  QLabel* lblScore = nullptr;
  QLabel* lblHint = nullptr;
  QPushButton* cmdShowHint = nullptr;
  TCasesTable* sgCases = nullptr;
  QLabel* lblMessage = nullptr;
  QLabel* lblSummary = nullptr;
};
