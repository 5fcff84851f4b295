// Decoding text marked as Unicode into Windows-1252 bytes: each mark, the
// code page's whole upper half, and every kind of broken sequence.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "storage/ByteOrderMark.h"

namespace morvane {
namespace {

using namespace std::string_literals;

// `text` (UTF-16 code units) with a little-endian or big-endian mark.
std::string Utf16(const std::u16string& text, bool bigEndian) {
  std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  for (const char16_t unit : text) {
    const char high = static_cast<char>(unit >> 8);
    const char low = static_cast<char>(unit & 0xFF);
    bytes += bigEndian ? std::string{high, low} : std::string{low, high};
  }
  return bytes;
}

struct TDecodeCase {
  const char* name;
  std::string bytes;
  std::optional<std::string> decoded;  // nothing: read as bytes
};

TEST(ByteOrderMarkTest, DecodesMarkedText) {
  const std::vector<TDecodeCase> cases = {
      {"no mark", "[Alphabet]\xE9", std::nullopt},
      {"empty", "", std::nullopt},
      {"half a UTF-8 mark", "\xEF\xBB", std::nullopt},
      {"UTF-8 mark alone", "\xEF\xBB\xBF", ""},
      {"UTF-8, one byte each",
       "\xEF\xBB\xBF"
       "a\r\n\0\x7F"s,
       "a\r\n\0\x7F"s},
      {"UTF-8, Latin-1 range", "\xEF\xBB\xBF\xC2\xA0\xC3\xA9\xC3\xBF",
       "\xA0\xE9\xFF"},
      {"UTF-8, 0x80 to 0x9F of the code page",
       "\xEF\xBB\xBF\xE2\x82\xAC\xC5\xA0\xC5\xB8\xE2\x84\xA2",
       "\x80\x8A\x9F\x99"},
      {"UTF-8, the five free bytes",
       "\xEF\xBB\xBF\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D",
       "\x81\x8D\x8F\x90\x9D"},
      {"UTF-8, characters without a byte",
       "\xEF\xBB\xBF\xC2\x80\xC4\x80\xE6\xBC\xA2\xF0\x9F\x98\x80", "????"},
      {"UTF-8, stray continuation and bad leads",
       "\xEF\xBB\xBF\x80"
       "a\xC0\xAF\xF5\xFF",
       "?a????"},
      {"UTF-8, cut short before the next character",
       "\xEF\xBB\xBF\xE2\x82"
       "a\xF0\x9F\x98",
       "?a?"},
      {"UTF-8, overlong and surrogate forms",
       "\xEF\xBB\xBF\xE0\x80\x80\xED\xA0\x80\xF0\x80\x80\x80\xF4\x90\x80\x80",
       "??????????????"},
      {"UTF-16 LE", Utf16(u"a\u00E9\u20AC\u6F22\r\n", false), "a\xE9\x80?\r\n"},
      {"UTF-16 BE", Utf16(u"a\u00E9\u20AC\u6F22\r\n", true), "a\xE9\x80?\r\n"},
      {"UTF-16, a pair is one character", Utf16(u"x\U0001F600y", false), "x?y"},
      {"UTF-16, lone surrogates", Utf16(u"\xD800x\xDC00", true), "?x?"},
      {"UTF-16, an odd last byte", Utf16(u"ab", false) + "c", "ab?"},
      {"UTF-16 mark alone", "\xFF\xFE", ""},
  };
  for (const TDecodeCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DecodeMarkedText(c.bytes), c.decoded);
  }
}

// Every character of the code page comes back as its own byte, and no
// other character of the Basic Multilingual Plane finds a byte.
TEST(ByteOrderMarkTest, EveryByteOfTheCodePageHasOneCharacter) {
  std::u16string all;
  for (char16_t c = 1; c < 0xD800; ++c) all += c;
  for (char16_t c = 0xE000; c != 0; ++c) all += c;
  const std::optional<std::string> decoded =
      DecodeMarkedText(Utf16(all, false));
  ASSERT_TRUE(decoded);
  ASSERT_EQ(decoded->size(), all.size());
  std::vector<int> found(256, 0);
  for (const char byte : *decoded) ++found[static_cast<unsigned char>(byte)];
  for (int b = 1; b < 256; ++b) {
    SCOPED_TRACE(b);
    EXPECT_EQ(found[static_cast<std::size_t>(b)],
              b == '?' ? static_cast<int>(all.size()) - 254 : 1);
  }
}

}  // namespace
}  // namespace morvane
