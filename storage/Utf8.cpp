/*
 * Classifies a lead byte by range, then checks a sequence's remaining bytes against that answer,
 * with the size tested before any byte past the first is read.
 */
#include "storage/Utf8.h"

namespace morvane {

TUtf8Lead Utf8Lead(unsigned char lead) {
  if (lead < 0x80) return {1};
  if (lead >= 0xC2 && lead <= 0xDF) return {2};
  if (lead >= 0xE0 && lead <= 0xEF) {
    // E0 9F BF would spell U+07FF, which fits in two bytes, and ED A0 80 the surrogate U+D800.
    return {3, static_cast<unsigned char>(lead == 0xE0 ? 0xA0 : 0x80),
            static_cast<unsigned char>(lead == 0xED ? 0x9F : 0xBF)};
  }
  if (lead >= 0xF0 && lead <= 0xF4) {
    return {4, static_cast<unsigned char>(lead == 0xF0 ? 0x90 : 0x80),
            static_cast<unsigned char>(lead == 0xF4 ? 0x8F : 0xBF)};
  }
  return {};
}

std::size_t Utf8SequenceLength(std::string_view bytes) {
  if (bytes.empty()) return 0;
  const auto byte = [&](std::size_t i) {
    return static_cast<unsigned char>(bytes[i]);
  };
  const TUtf8Lead lead = Utf8Lead(byte(0));
  if (lead.Length <= 1) return lead.Length;
  if (bytes.size() < lead.Length) return 0;
  if (byte(1) < lead.Low || byte(1) > lead.High) return 0;
  for (std::size_t i = 2; i < lead.Length; ++i) {
    if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
  }
  return lead.Length;
}

}  // namespace morvane
