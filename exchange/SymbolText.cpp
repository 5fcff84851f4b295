/*
 * Translates between the bytes of an automaton and the UTF-8 characters that stand for them in
 * exchanged text. SymbolBytes undoes ByteText for each of the 256 byte values.
 */
#include "exchange/SymbolText.h"

namespace morvane {

// Code point 0xE9 needs two bytes: 0xC0 | 3 = 0xC3, then 0x80 | 0x29 = 0xA9.
void AppendUtf8(std::string& out, std::uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

std::string ByteText(unsigned char byte) {
  std::string text;
  AppendUtf8(text, byte);
  return text;
}

TSymbolBytes SymbolBytes(std::string_view text) {
  TSymbolBytes result;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = 1;
    std::uint32_t cp = lead;
    if (lead >= 0xC0 && lead < 0xF8) {
      length = lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
      // Keeps the payload bits of the lead byte: the mask is 0x1F, 0x0F or 0x07 for two, three or
      // four bytes.
      cp = lead & (0x7FU >> length);
      for (std::size_t k = 1; k < length; ++k) {
        // Past the end the 0 is no continuation byte, so a sequence cut short takes the same way
        // as a broken one.
        const auto next =
            i + k < text.size() ? static_cast<unsigned char>(text[i + k]) : 0U;
        if ((next & 0xC0U) != 0x80U) {
          length = 1;  // no valid sequence: the byte as itself
          cp = lead;
          break;
        }
        cp = (cp << 6) | (next & 0x3FU);
      }
    }
    // Only a decoded sequence can get here, as a single byte is at most 0xFF. Reading stops, with
    // the bytes before it kept in Bytes.
    if (cp > 0xFF) {
      result.Beyond.assign(text.substr(i, length));
      return result;
    }
    result.Bytes += static_cast<char>(cp);
    i += length;
  }
  return result;
}

}  // namespace morvane
