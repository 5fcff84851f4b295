/*
 * Writes test cases as XML into a spool while counting them, and assembles the document at the
 * end. A case is formatted by TJUnitCases, either in a worker's block or in the report's own
 * `one_`, and TJUnitReport::Add appends the text and adds the counts to the current suite. Suites
 * keep only their name, counts and range in the spool. WriteDocument puts the opening tags, which
 * need the final counts, around those ranges.
 */
#include "tools/JUnitReport.h"

#include <cstddef>

#include "tools/WindowsText.h"

namespace morvane {
namespace {

std::string CountsText(const TJUnitCounts& counts) {
  return " tests=\"" + std::to_string(counts.Tests) + "\" failures=\"" +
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
        // Continues the loop over the bytes, not just the switch, so the reference is not followed
        // by the byte itself.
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
    // Tab, LF and CR were handled above, so these are the controls XML cannot hold. Byte 27
    // becomes \x1B: high half 1, low half 11.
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

void TJUnitReport::BeginSuite(const std::string& name) {
  TSuite suite;
  // Escaped once, here. The name is later written as it stands, both in the suite's tag and as the
  // classname of its cases; escaping it again would turn &amp; into &amp;amp;.
  suite.Name = XmlEscaped(name);
  // The suite's cases start where the spool ends now. A suite that gets no cases keeps length 0
  // and is still written.
  suite.Offset = spool_.Size();
  suites_.push_back(std::move(suite));
}

TJUnitReport::TSuite& TJUnitReport::Current() {
  // Cases added before any BeginSuite go to a suite named after the report. The reference returned
  // holds only until the next BeginSuite, which may move the vector's elements.
  if (suites_.empty()) BeginSuite(name_);
  return suites_.back();
}

void TJUnitCases::AddPassed(std::string_view name) {
  AddCase(name, nullptr, "");
}

void TJUnitCases::AddFailure(std::string_view name, std::string_view message) {
  AddCase(name, "failure", message);
}

void TJUnitCases::AddError(std::string_view name, std::string_view message) {
  AddCase(name, "error", message);
}

// `element` is both the tag's name and the choice of counter: null is a pass, "failure" counts as
// a failure, and anything else as an error.
void TJUnitCases::AddCase(std::string_view name, const char* element,
                          std::string_view message) {
  ++counts_.Tests;
  text_ += "    <testcase classname=\"";
  text_ += suite_;
  text_ += "\" name=\"";
  text_ += XmlEscaped(name);
  text_ += '"';
  if (element == nullptr) {
    text_ += "/>\n";
    return;
  }
  const bool failed = std::string_view(element) == "failure";
  ++(failed ? counts_.Failures : counts_.Errors);
  // The message appears twice, as attribute and as content; one escaping serves both.
  const std::string escaped = XmlEscaped(message);
  text_ += ">\n      <" + std::string(element) + " message=\"" + escaped +
           "\">" + escaped + "</" + element + ">\n    </testcase>\n";
}

void TJUnitReport::AddPassed(std::string_view name) {
  One().AddPassed(name);
  Add(one_);
}

void TJUnitReport::AddFailure(std::string_view name, std::string_view message) {
  One().AddFailure(name, message);
  Add(one_);
}

void TJUnitReport::AddError(std::string_view name, std::string_view message) {
  One().AddError(name, message);
  Add(one_);
}

TJUnitCases& TJUnitReport::One() {
  // Clear empties text and counts but keeps the suite's name, so that is set anew in case a suite
  // has begun since the last case.
  one_.Clear();
  one_.suite_ = Current().Name;
  return one_;
}

void TJUnitReport::Add(const TJUnitCases& cases) {
  // The cases count for the suite current now, whatever suite they were written for, so a worker's
  // block has to be added before the next BeginSuite.
  TSuite& suite = Current();
  suite.Counts.Tests += cases.counts_.Tests;
  suite.Counts.Failures += cases.counts_.Failures;
  suite.Counts.Errors += cases.counts_.Errors;
  spool_.Append(cases.text_);
  // Only the last suite grows, so its cases lie in one piece up to the spool's end: with offset
  // 500 and a spool of 620 bytes, the length is 120.
  suite.Length = spool_.Size() - suite.Offset;
}

bool TJUnitReport::WriteDocument(
    const std::function<bool(std::string_view)>& write) {
  // Summed first, because the root element states the totals ahead of the suites.
  TJUnitCounts total;
  for (const TSuite& suite : suites_) {
    total.Tests += suite.Counts.Tests;
    total.Failures += suite.Counts.Failures;
    total.Errors += suite.Counts.Errors;
  }
  if (!write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<testsuites name=\"" +
             XmlEscaped(name_) + "\"" + CountsText(total) + ">\n")) {
    return false;
  }
  for (const TSuite& suite : suites_) {
    // The first piece that cannot be written or copied ends the document with false.
    if (!write("  <testsuite name=\"" + suite.Name + "\"" +
               CountsText(suite.Counts) + ">\n") ||
        !spool_.CopyRange(suite.Offset, suite.Length, write) ||
        !write("  </testsuite>\n")) {
      return false;
    }
  }
  return write("</testsuites>\n");
}

TSaveContent TJUnitReport::Content() {
  // Holds a pointer to this report, which must outlive the returned function; cases added before
  // it runs are included.
  return [this](const std::function<bool(std::string_view)>& write) {
    return WriteDocument(write);
  };
}

std::string TJUnitReport::Text() {
  // Holds the entire document in memory, unlike Content, which passes it on in pieces.
  std::string text;
  (void)WriteDocument([&text](std::string_view piece) {
    text.append(piece);
    return true;
  });
  return text;
}

}  // namespace morvane
