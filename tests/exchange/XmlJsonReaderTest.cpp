// The small XML and JSON readers: what they take, and each refusal with
// its position.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exchange/JsonReader.h"
#include "exchange/XmlReader.h"

namespace morvane {
namespace {

TEST(XmlReaderTest, ReadsTheSubsetFilesUse) {
  const TXmlParse xml = ParseXml(
      "\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<!-- a comment -->\n"
      "<a x='1' y=\"&lt;&#65;&#x42;\">t<!-- inside -->u<b/>"
      "<![CDATA[<raw>&amp;]]><c>\xC3\xA9</c></a>\n");
  // Stops the test here with the reader's message, since every check below goes through Root.
  ASSERT_TRUE(xml.Root) << xml.Error;
  EXPECT_EQ(xml.Root->Name, "a");
  EXPECT_EQ(xml.Root->Line, 3U);
  ASSERT_NE(xml.Root->Attribute("y"), nullptr);
  // One named, one decimal and one hexadecimal reference: &lt; is '<', 65 is 'A' and 0x42 is 'B'.
  EXPECT_EQ(*xml.Root->Attribute("y"), "<AB");
  // Text on both sides of a comment or child is joined; the CDATA part stays as written, so its
  // "&amp;" is not decoded, and the text of <c> is not included.
  EXPECT_EQ(xml.Root->Text, "tu<raw>&amp;");
  ASSERT_EQ(xml.Root->Children.size(), 2U);
  EXPECT_EQ(xml.Root->Child("c")->Text, "\xC3\xA9");
}

TEST(XmlReaderTest, RefusesBrokenXmlWithThePosition) {
  // Columns count from 1, and a file that ends too early is reported one past its last character:
  // "<a>" gives column 4. Some errors show only once a token has been read, so the repeated x is
  // reported at column 15, after its second value.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", "line 1, column 1: no root element"},
      {"<a>", "line 1, column 4: the file ends inside <a>"},
      {"<a>\n<b></a>", "line 2, column 7: <b> is closed by </a>"},
      {"<a x=1/>",
       "line 1, column 6: an attribute value in quotes is "
       "expected"},
      {"<a x='1' x='2'/>",
       "line 1, column 15: the attribute 'x' is given "
       "twice"},
      {"<a>&nbsp;</a>", "line 1, column 5: an unknown entity '&nbsp;'"},
      {"<a>& b</a>", "line 1, column 5: an '&' that starts no reference"},
      {"<a/><b/>", "line 1, column 5: text after the root element"},
      {"<!DOCTYPE a [<!ENTITY e \"e\">]><a/>",
       "line 1, column 1: a document type declaration is not read"},
      {"<a>\x01</a>",
       "line 1, column 4: a control character (byte 1) is "
       "not allowed in XML"},
      {"<a><!-- open</a>",
       "line 1, column 17: the file ends inside a "
       "comment"},
      {"<<", "line 1, column 2: a name is expected"},
  };
  for (const auto& [text, error] : cases) {
    SCOPED_TRACE(text);
    const TXmlParse xml = ParseXml(text);
    // A failed parse gives no partial tree, even when the root had been opened.
    EXPECT_FALSE(xml.Root);
    EXPECT_EQ(xml.Error, error);
  }
  std::string deep;
  for (int i = 0; i < 300; ++i) deep += "<a>";
  // 256 open elements take 256 * 3 = 768 columns, so the refused 257th starts at column 769.
  EXPECT_EQ(ParseXml(deep).Error,
            "line 1, column 769: elements nested more than 256 deep");
}

TEST(JsonReaderTest, ReadsValues) {
  const TJsonParse json = ParseJson(
      "{\"a\": [1, -2.5e3, true, false, null],\n \"b\": \"x\\u00e9\\n"
      "\\ud83d\\ude00\", \"c\": {}}");
  ASSERT_TRUE(json.Value) << json.Error;
  const TJsonValue* a = json.Value->Member("a");
  ASSERT_NE(a, nullptr);
  ASSERT_EQ(a->Items.size(), 5U);
  // A number keeps its spelling from the file and is not turned into -2500.
  EXPECT_EQ(a->Items[1].Text, "-2.5e3");
  // The surrogate pair d83d, de00 joins into the one character U+1F600, four bytes in UTF-8.
  EXPECT_EQ(json.Value->Member("b")->Text, "x\xC3\xA9\n\xF0\x9F\x98\x80");
  EXPECT_EQ(json.Value->Member("b")->Line, 2U);
}

TEST(JsonReaderTest, RefusesBrokenJsonWithThePosition) {
  // A repeated key is noticed after its closing quote, at column 13. In "01" the 0 is already a
  // whole value, so the 1 counts as text after it.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", "line 1, column 1: the file ends where a value is expected"},
      {"{\"a\": 1,}", "line 1, column 9: a key in quotes is expected"},
      {"{\"a\": 1 \"b\": 2}", "line 1, column 9: a ',' or '}' is expected"},
      {"[1,\n 2", "line 2, column 3: the file ends inside an array"},
      {"{\"a\": 1, \"a\": 2}",
       "line 1, column 13: the key \"a\" is given twice"},
      {"\"\\q\"", "line 1, column 3: an unknown escape"},
      {"\"\\ud800\"", "line 1, column 8: a lone surrogate"},
      {"\"a\nb\"", "line 1, column 3: a control character inside a string"},
      {"01", "line 1, column 2: text after the value"},
      {"tru", "line 1, column 1: a value is expected"},
      {"{} x", "line 1, column 4: text after the value"},
  };
  for (const auto& [text, error] : cases) {
    SCOPED_TRACE(text);
    const TJsonParse json = ParseJson(text);
    EXPECT_FALSE(json.Value);
    EXPECT_EQ(json.Error, error);
  }
  // Each '[' is one column and one level: 256 are accepted and the 257th is refused where it
  // stands.
  EXPECT_EQ(ParseJson(std::string(300, '[')).Error,
            "line 1, column 257: values nested more than 256 deep");
}

}  // namespace
}  // namespace morvane
