// Grading results as a JUnit XML report, the format CI servers and course
// autograders read.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "storage/AtomicSave.h"
#include "tools/ReportSpool.h"

namespace morvane {

// The counts a suite's element states.
struct TJUnitCounts {
  std::size_t Tests = 0;
  std::size_t Failures = 0;
  std::size_t Errors = 0;
};

// Test cases of one suite written apart from its report, as a worker
// grades a block of them, and added to the report in their turn
// (TJUnitReport::Add).
class TJUnitCases {
 public:
  // Cases of the suite TJUnitReport::CurrentSuite names.
  explicit TJUnitCases(std::string suite) : suite_(std::move(suite)) {}

  void AddPassed(std::string_view name);
  // A case whose result differs from the expected one.
  void AddFailure(std::string_view name, std::string_view message);
  // A case that could not be run at all.
  void AddError(std::string_view name, std::string_view message);

  [[nodiscard]] std::size_t Size() const { return text_.size(); }
  void Clear() {
    text_.clear();
    counts_ = {};
  }

 private:
  friend class TJUnitReport;
  void AddCase(std::string_view name, const char* element,
               std::string_view message);

  std::string suite_;  // as XML
  std::string text_;
  TJUnitCounts counts_;
};

// Collects suites of test cases and writes them as one XML document:
//   <testsuites name=... tests= failures= errors=>
//     <testsuite name=FILE tests= failures= errors=>
//       <testcase classname=FILE name=...>
//         <failure message=LINE>LINE</failure>    (or <error ...>)
// Texts are bytes in the automaton's code page, Windows-1252; the document
// is UTF-8, each byte 128-255 the character the window shows for it, and
// one that stands for no character the text \xHH (WindowsText.h). The
// XML markup characters are written as references; the control bytes that
// XML 1.0 cannot hold at all, even as a reference (0-8, 11, 12, 14-31), are
// written as the text \xHH, the way escaped strings write any byte.
//
// The cases go to a spool as they come (ReportSpool.h), so a report of a
// million cases is written without being held.
class TJUnitReport {
 public:
  explicit TJUnitReport(std::string name) : name_(std::move(name)) {}

  // Starts the suite that the following cases belong to.
  void BeginSuite(const std::string& name);
  void AddPassed(std::string_view name);
  // A case whose result differs from the expected one.
  void AddFailure(std::string_view name, std::string_view message);
  // A case that could not be run at all.
  void AddError(std::string_view name, std::string_view message);
  // Cases of the current suite written apart.
  void Add(const TJUnitCases& cases);
  // The suite the next cases belong to, for TJUnitCases.
  [[nodiscard]] std::string CurrentSuite() { return Current().Name; }

  // The whole document, piece by piece, for SaveAtomically.
  [[nodiscard]] TSaveContent Content();
  // The whole document at once.
  [[nodiscard]] std::string Text();

 private:
  struct TSuite {
    std::string Name;  // as XML
    TJUnitCounts Counts;
    std::size_t Offset = 0;  // its cases in the spool
    std::size_t Length = 0;
  };
  TSuite& Current();
  // `one_`, emptied, for a case of the current suite.
  TJUnitCases& One();
  bool WriteDocument(const std::function<bool(std::string_view)>& write);

  std::string name_;
  std::vector<TSuite> suites_;
  TReportSpool spool_;
  TJUnitCases one_{""};  // a case added on its own, on its way
};

// `text` as XML character data or attribute value, by the rules above.
[[nodiscard]] std::string XmlEscaped(std::string_view text);

}  // namespace morvane
