/*
 * Finds the blank keys by two routes: a streaming pass that can stop early, and a parse of the
 * whole text when that pass gives no answer.
 */
#include "storage/AlphabetKeys.h"

#include <new>
#include <optional>
#include <string>

#include "storage/ByteOrderMark.h"
#include "storage/DfaStreamReader.h"
#include "storage/FileBytes.h"
#include "storage/IniFile.h"

namespace morvane {
namespace {

std::vector<std::size_t> BlankKeys(std::string_view text) {
  // The section the reader takes the alphabet from.
  const TIniFile ini = TIniFile::Parse(text);
  const TIniSection* alphabet = ini.FindSection("Alphabet");
  std::vector<std::size_t> blanks;
  if (alphabet == nullptr) return blanks;
  // The count of key lines bounds the lookup: with keys 0, 1 and 3 it asks for 0 to 2, so 2 is
  // reported and 3 is not looked at.
  const std::vector<std::string_view> names =
      alphabet->NumberedValues(0, alphabet->KeyCount());
  for (std::size_t k = 0; k < names.size(); ++k) {
    if (names[k].empty()) blanks.push_back(k);
  }
  return blanks;
}

}  // namespace

TReadResult<std::vector<std::size_t>> FindBlankAlphabetKeys(
    std::string_view text) {
  try {
    // The result holds only numbers, so it may outlive the decoded text.
    if (const std::optional<std::string> decoded = DecodeMarkedText(text)) {
      return BlankKeys(*decoded);
    }
    return BlankKeys(text);
  } catch (const std::bad_alloc&) {
    return TooLargeRefusal(kNoRoomInMemory);
  }
}

TReadResult<std::vector<std::size_t>> ReadBlankAlphabetKeys(
    const std::filesystem::path& path) {
  // In the writer's layout the Alphabet section comes first, so the file
  // is read no further than its end.
  TDfaStreamReader stream;
  const TReadResult<bool> whole = ReadFilePieces(
      path, kMaxIniText, kIniTextTooLarge, [&stream](std::string_view piece) {
        // False ends the reading, whether the stream gave up or has the alphabet.
        return stream.Feed(piece) && !stream.AlphabetRead();
      });
  if (!whole) return whole.error();
  // AlphabetRead comes first because success also stops the reading early; Finish is tried only
  // after every piece was accepted.
  if (stream.AlphabetRead() || (*whole && stream.Finish())) {
    return stream.BlankAlphabetKeys();
  }
  const TReadResult<std::string> bytes =
      ReadFileBytes(path, kMaxIniText, kIniTextTooLarge);
  if (!bytes) return bytes.error();
  return FindBlankAlphabetKeys(*bytes);
}

}  // namespace morvane
