// Grading results as a JUnit XML report, the format CI servers and course
// autograders read.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace morvane {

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
class TJUnitReport {
 public:
  explicit TJUnitReport(std::string name) : name_(std::move(name)) {}

  // Starts the suite that the following cases belong to.
  void BeginSuite(std::string name);
  void AddPassed(std::string name);
  // A case whose result differs from the expected one.
  void AddFailure(std::string name, std::string message);
  // A case that could not be run at all.
  void AddError(std::string name, std::string message);

  // The whole document.
  [[nodiscard]] std::string Text() const;

 private:
  enum class TOutcome { Passed, Failed, Error };
  struct TTestCase {
    std::string Name;
    TOutcome Outcome;
    std::string Message;
  };
  struct TSuite {
    std::string Name;
    std::vector<TTestCase> Cases;
  };
  void Add(TTestCase testCase);

  std::string name_;
  std::vector<TSuite> suites_;
};

// `text` as XML character data or attribute value, by the rules above.
[[nodiscard]] std::string XmlEscaped(std::string_view text);

}  // namespace morvane
