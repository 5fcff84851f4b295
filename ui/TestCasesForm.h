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
// scores how much of the language is wrong (ReferenceLines.h).
//
// For large automata that takes seconds, so it runs off the window's
// thread (NewestWork.h) while the user edits on: the lines of the last
// answer stay, with "Comparing..." beside them, until the answer for the
// automaton as it now stands replaces them all at once; the answer for an
// automaton or reference since changed is never shown.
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
class QTimer;
class TCasesModel;
class TCasesTable;
class TfrmDfa;
class TNewestWork;
struct TReferenceLines;
struct TRegexAnswer;

class TfrmTestCases : public QWidget {
  Q_OBJECT

 public:
  // Tests the automaton of `dfa`, which must outlive the window.
  explicit TfrmTestCases(TfrmDfa* dfa, QWidget* parent = nullptr);
  ~TfrmTestCases() override;

  // Wide enough for every column of the table.
  [[nodiscard]] QSize sizeHint() const override;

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

  // Whether a comparison runs whose answer is not shown yet.
  [[nodiscard]] bool Busy() const;

 private:
  void Follow(const QString& dfaCaption);
  // Compiles the automaton as it now stands and runs every case and the
  // comparison again.
  void RerunAfterEdit();
  // Starts comparing the automaton as it now stands with the reference.
  void Compare();
  // Puts the lines of the newest comparison's answer in place.
  void ShowComparison(const TReferenceLines& lines,
                      const QString& referenceHeader);
  void HideReferenceLines();
  void ShowSummary();
  void CaseSelected(const QModelIndex& current);

  QPointer<TfrmDfa> dfa_;
  TCasesModel* model_ = nullptr;
  std::shared_ptr<const morvane::TCompiledAutomaton> compiled_;
  // The reference, how the lines name it, and the line that names it,
  // shown with the first answer of a comparison with it.
  std::shared_ptr<const morvane::TCompiledAutomaton> reference_;
  QString referenceName_;
  QString referenceHeader_;
  TNewestWork* comparison_;
  // Shows "Comparing..." once a comparison has run a while.
  QTimer* comparingNotice_;
  // What the table's columns take, as first sized.
  int columnsWidth_ = 0;
  // The hint's cell in table coordinates, or 0, 0 without a hint.
  int hintRow_ = 0;
  int hintCol_ = 0;

  QPushButton* cmdOpenCases = nullptr;
  QPushButton* cmdSaveCases = nullptr;
  QPushButton* cmdCompareReference = nullptr;
  QPushButton* cmdCompareRegex = nullptr;
  QLabel* lblReference = nullptr;
  QLabel* lblComparison = nullptr;
  QLabel* lblComparing = nullptr;
  QLabel* lblScore = nullptr;
  QLabel* lblHint = nullptr;
  QPushButton* cmdShowHint = nullptr;
  TCasesTable* sgCases = nullptr;
  QLabel* lblMessage = nullptr;
  QLabel* lblSummary = nullptr;
};
