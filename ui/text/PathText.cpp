/*
 * Moves file names between std::filesystem paths, Qt strings and raw bytes. PathBytes is the
 * common ground: ShownPath decodes its bytes into readable text, and PathOfShownName compares
 * names through it. That lookup runs the other way, from a name Qt has altered back to the entry
 * on disk, one folder at a time, reading the file system as it goes.
 */
#include "ui/text/PathText.h"

#include <QDir>
#include <QFile>
#include <string_view>
#include <system_error>

#include "storage/Utf8.h"
#include "ui/text/CodePage.h"

namespace fs = std::filesystem;

namespace {

// UTF-8 as text, each byte outside it as its boxed code.
QString ShownBytes(std::string_view bytes) {
  // For "bad\xff.dfa" a run of 3 bytes is decoded, FF is boxed, then a run of 4 follows. Each
  // round that goes on drops at least one byte, so the loop ends.
  QString shown;
  while (!bytes.empty()) {
    std::size_t run = 0;
    while (run < bytes.size()) {
      const std::size_t length = morvane::Utf8SequenceLength(bytes.substr(run));
      if (length == 0) break;
      run += length;
    }
    shown += QString::fromUtf8(bytes.data(), static_cast<qsizetype>(run));
    bytes.remove_prefix(run);
    if (bytes.empty()) break;
    shown += BoxedCode(static_cast<unsigned char>(bytes.front()));
    bytes.remove_prefix(1);
  }
  return shown;
}

// How Qt's dialog reads a name: as UTF-8 text, U+FFFD for what is not.
QByteArray AsQtReadsIt(const fs::path& name) {
  return QFile::encodeName(QFile::decodeName(PathBytes(name)));
}

// The one entry of `folder` that Qt reads as `name`, or `name`.
fs::path MatchingEntry(const fs::path& folder, const fs::path& name) {
  const QByteArray shown = PathBytes(name);
  fs::path match;
  std::error_code error;
  // A folder that cannot be opened gives no entries, so `name` comes back.
  for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
       entry.increment(error)) {
    const fs::path candidate = entry->path().filename();
    if (AsQtReadsIt(candidate) != shown) continue;
    if (!match.empty()) return name;  // two names read alike: neither
    match = candidate;
  }
  return match.empty() ? name : match;
}

}  // namespace

fs::path ToPath(const QString& text) {
#ifdef _WIN32
  return fs::path(text.toStdWString());
#else
  return fs::path(QFile::encodeName(text).toStdString());
#endif
}

QByteArray PathBytes(const fs::path& path) {
#ifdef _WIN32
  const std::u8string bytes = path.u8string();
  return QByteArray(reinterpret_cast<const char*>(bytes.data()),
                    static_cast<qsizetype>(bytes.size()));
#else
  return QByteArray::fromStdString(path.native());
#endif
}

fs::path PathFromBytes(const QByteArray& bytes) {
#ifdef _WIN32
  return fs::path(std::u8string(bytes.begin(), bytes.end()));
#else
  return fs::path(bytes.toStdString());
#endif
}

QString ShownPath(const fs::path& path) {
  std::error_code error;
  fs::path absolute = fs::absolute(path, error);
  if (error) absolute = path;
  // Normalised by its text alone, so symbolic links are not resolved.
  const QByteArray bytes = PathBytes(absolute.lexically_normal());
  return QDir::toNativeSeparators(ShownBytes(std::string_view(
      bytes.constData(), static_cast<std::size_t>(bytes.size()))));
}

fs::path PathOfShownName(const fs::path& path) {
  const auto exists = [](const fs::path& name) {
    std::error_code error;
    // Asks about the link itself, so a dangling link counts as existing.
    return fs::exists(fs::symlink_status(name, error));
  };
  if (exists(path)) return path;
  static const QByteArray kReplacement =
      QString(QChar::ReplacementCharacter).toUtf8();
  fs::path resolved;
  for (const fs::path& step : path) {
    const fs::path next = resolved / step;
    // Only a missing step that holds U+FFFD costs a folder scan; later steps are looked up under
    // the entry taken here.
    if (exists(next) || !PathBytes(step).contains(kReplacement)) {
      resolved = next;
    } else {
      // The first step of a relative path has no folder before it, and an empty path cannot be
      // listed.
      resolved /=
          MatchingEntry(resolved.empty() ? fs::path(".") : resolved, step);
    }
  }
  return resolved;
}
