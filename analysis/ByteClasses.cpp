#include "analysis/ByteClasses.h"

#include <map>

namespace morvane {

std::vector<TByteClass> ByteClasses(
    std::initializer_list<const TCompiledAutomaton*> automata) {
  std::vector<TByteClass> classes;
  // Bytes are visited in increasing order, so a class is met first at its
  // least byte.
  std::map<std::vector<int>, std::size_t> classOf;
  for (int b = 0; b < 256; ++b) {
    const auto byte = static_cast<unsigned char>(b);
    std::vector<int> columns;
    columns.reserve(automata.size());
    for (const TCompiledAutomaton* automaton : automata) {
      columns.push_back(automaton->ColumnOf(byte));
    }
    if (classOf.try_emplace(columns, classes.size()).second) {
      classes.push_back({byte, std::move(columns)});
    }
  }
  return classes;
}

}  // namespace morvane
