#include "tools/JUnitReport.h"

#include <cstddef>

#include "tools/WindowsText.h"

namespace morvane {
namespace {

struct TCounts {
  std::size_t Tests = 0;
  std::size_t Failures = 0;
  std::size_t Errors = 0;
};

void AppendCounts(std::string& xml, const TCounts& counts) {
  xml += " tests=\"" + std::to_string(counts.Tests) + "\" failures=\"" +
         std::to_string(counts.Failures) + "\" errors=\"" +
         std::to_string(counts.Errors) + "\"";
}

}  // namespace

std::string XmlEscaped(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string xml;
  xml.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    switch (c) {
      case '&':
        xml += "&amp;";
        continue;
      case '<':
        xml += "&lt;";
        continue;
      case '>':
        xml += "&gt;";
        continue;
      case '"':
        xml += "&quot;";
        continue;
      // Allowed in XML, but an attribute value would turn them into blanks.
      case '\t':
        xml += "&#9;";
        continue;
      case '\n':
        xml += "&#10;";
        continue;
      case '\r':
        xml += "&#13;";
        continue;
      default:
        break;
    }
    if (byte < 0x20) {
      xml += "\\x";
      xml += kHex[byte >> 4];
      xml += kHex[byte & 0xF];
    } else {
      AppendWindows1252AsUtf8(xml, std::string_view(&c, 1));
    }
  }
  return xml;
}

void TJUnitReport::BeginSuite(std::string name) {
  suites_.push_back({std::move(name), {}});
}

void TJUnitReport::AddPassed(std::string name) {
  Add({std::move(name), TOutcome::Passed, ""});
}

void TJUnitReport::AddFailure(std::string name, std::string message) {
  Add({std::move(name), TOutcome::Failed, std::move(message)});
}

void TJUnitReport::AddError(std::string name, std::string message) {
  Add({std::move(name), TOutcome::Error, std::move(message)});
}

void TJUnitReport::Add(TTestCase testCase) {
  if (suites_.empty()) BeginSuite(name_);
  suites_.back().Cases.push_back(std::move(testCase));
}

std::string TJUnitReport::Text() const {
  std::string body;
  TCounts total;
  for (const TSuite& suite : suites_) {
    TCounts counts;
    std::string cases;
    const std::string suiteName = XmlEscaped(suite.Name);
    for (const TTestCase& testCase : suite.Cases) {
      ++counts.Tests;
      cases += "    <testcase classname=\"" + suiteName + "\" name=\"" +
               XmlEscaped(testCase.Name) + "\"";
      if (testCase.Outcome == TOutcome::Passed) {
        cases += "/>\n";
        continue;
      }
      const bool failed = testCase.Outcome == TOutcome::Failed;
      ++(failed ? counts.Failures : counts.Errors);
      const char* element = failed ? "failure" : "error";
      const std::string message = XmlEscaped(testCase.Message);
      cases += ">\n      <" + std::string(element) + " message=\"" + message +
               "\">" + message + "</" + element + ">\n    </testcase>\n";
    }
    total.Tests += counts.Tests;
    total.Failures += counts.Failures;
    total.Errors += counts.Errors;
    body += "  <testsuite name=\"" + suiteName + "\"";
    AppendCounts(body, counts);
    body += ">\n" + cases + "  </testsuite>\n";
  }
  std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  xml += "<testsuites name=\"" + XmlEscaped(name_) + "\"";
  AppendCounts(xml, total);
  xml += ">\n" + body + "</testsuites>\n";
  return xml;
}

}  // namespace morvane
