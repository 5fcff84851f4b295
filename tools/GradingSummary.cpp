/*
 * Builds two reports from the same list of TFileSummary: JSON with a test per file and per check,
 * and CSV with a row per file. Free text such as names, output and witnesses is first turned into
 * UTF-8 and then quoted by the rules of its format. Both functions return the whole report as a
 * string and leave saving to the caller.
 */
#include "tools/GradingSummary.h"

#include <cstdio>

#include "storage/EscapedText.h"
#include "tools/WindowsText.h"

namespace morvane {
namespace {

std::string Utf8(std::string_view bytes) {
  std::string text;
  AppendWindows1252AsUtf8(text, bytes);
  return text;
}

// `bytes` as a JSON string.
std::string Json(std::string_view bytes) {
  std::string json = "\"";
  for (const char c : Utf8(bytes)) {
    // Unsigned, because UTF-8 bytes from 128 up are negative where char is signed and would pass
    // for control characters below.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      json += '\\';
      json += c;
    } else if (c == '\n') {
      json += "\\n";
    } else if (byte < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04X", byte);
      json += escape;
    } else {
      json += c;
    }
  }
  return json + "\"";
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// `passed` sets only the status, so a failed test can still carry a partial score.
std::string Test(const std::string& name, int score, int maxScore, bool passed,
                 const std::string& output) {
  return "    {\"name\": " + Json(name) +
         ", \"score\": " + std::to_string(score) +
         ", \"max_score\": " + std::to_string(maxScore) + ", \"status\": \"" +
         (passed ? "passed" : "failed") + "\", \"output\": " + Json(output) +
         "}";
}

// `bytes` as a CSV field: quoted when it holds a comma, a quote or a line
// break, a quote doubled.
std::string Field(std::string_view bytes) {
  std::string text = Utf8(bytes);
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string field = "\"";
  for (const char c : text) {
    // The field a,"b" comes out as "a,""b""".
    if (c == '"') field += '"';
    field += c;
  }
  return field + "\"";
}

}  // namespace

std::string GradescopeJson(const std::vector<TFileSummary>& files) {
  std::string tests;
  long total = 0;
  for (const TFileSummary& file : files) {
    const bool passed = file.Verdict == "passed";
    // A computed score wins over the verdict: a failed file with score 87 adds 87. Without one,
    // "passed" gives 100 and both "failed" and "error" give 0.
    const int score = file.Score.value_or(passed ? 100 : 0);
    // A sum over the files, not an average: 100, 87 and 0 give 187. The points of the checks are
    // not added.
    total += score;
    if (!tests.empty()) tests += ",\n";
    tests += Test(file.File, score, 100, passed, Joined(file.Lines));
    // Checks follow their file's own test, so a comma can go before each without asking whether it
    // is the first.
    for (const TSummaryCase& check : file.Checks) {
      tests += ",\n" + Test(file.File + ": " + check.Name, check.Passed ? 1 : 0,
                            1, check.Passed, check.Output);
    }
  }
  return "{\n  \"score\": " + std::to_string(total) + ",\n  \"tests\": [\n" +
         tests + (tests.empty() ? "" : "\n") + "  ]\n}\n";
}

std::string SummaryCsv(const std::vector<TFileSummary>& files) {
  std::string csv = "file,verdict,cases passed,cases,score,states,witness\r\n";
  for (const TFileSummary& file : files) {
    // Missing values leave their field empty but keep the comma, so the columns stay aligned. A
    // witness gets its own quotes before Field adds the CSV ones: the empty string shows as six
    // quotes, which sets it apart from no witness.
    csv += Field(file.File) + "," + file.Verdict + "," +
           std::to_string(file.CasesPassed) + "," + std::to_string(file.Cases) +
           "," + (file.Score ? std::to_string(*file.Score) : "") + "," +
           (file.States ? std::to_string(*file.States) : "") + "," +
           (file.Witness ? Field("\"" + Escaped(*file.Witness) + "\"") : "") +
           "\r\n";
  }
  return csv;
}

}  // namespace morvane
