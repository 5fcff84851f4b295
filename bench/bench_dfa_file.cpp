// Reading and writing .dfa files of 2,000 states x 40 columns, 20,000
// states x 100 columns and the largest table a file may bring, 100,000
// states x 160 columns (2^24 cells less a few), each beside its baseline in
// the same run:
//   - reading: the file's bytes into memory and split into lines;
//   - writing: the same bytes to a new file with one write call.
// The files live on a memory file system when there is one (/dev/shm),
// where flushing to disk costs nothing, so both sides leave the final flush
// out.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/CompiledAutomaton.h"
#include "storage/DfaFile.h"

namespace {

using morvane::TDfaDocument;
namespace fs = std::filesystem;

fs::path BenchFolder() {
  std::error_code error;
  const fs::path shm = "/dev/shm";
  const fs::path base =
      fs::is_directory(shm, error) ? shm : fs::temp_directory_path();
  fs::path folder = base / ("morvane-bench-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  return folder;
}

const fs::path& Folder() {
  static const fs::path folder = BenchFolder();
  return folder;
}

// Transitions spread over all states; "EOS" cells alternate.
TDfaDocument MakeAutomaton(int states, int symbols) {
  TDfaDocument doc;
  for (int i = 0; i < symbols; ++i) {
    doc.AppendAlphabetItem(std::string(1, static_cast<char>(123 + i)));
  }
  unsigned next = 12345;
  for (int r = 1; r <= states; ++r) {
    doc.AddState();
    for (int c = 1; c <= symbols; ++c) {
      next = next * 1103515245u + 12345u;
      (void)doc.SetTransition(
          r, c,
          morvane::StateName(
              1 + static_cast<int>(next % static_cast<unsigned>(states))));
    }
    (void)doc.SetTransition(r, symbols + 1, r % 2 ? "Accept" : "Error");
  }
  return doc;
}

struct TCase {
  TDfaDocument doc;
  std::string text;
  fs::path file;
};

const TCase& CaseFor(const benchmark::State& state) {
  static std::map<std::pair<int, int>, TCase> cases;
  const std::pair<int, int> size{static_cast<int>(state.range(0)),
                                 static_cast<int>(state.range(1))};
  auto found = cases.find(size);
  if (found == cases.end()) {
    TCase c{MakeAutomaton(size.first, size.second), {}, {}};
    c.text = morvane::FormatDfa(c.doc);
    c.file = Folder() / ("read-" + std::to_string(size.first) + "x" +
                         std::to_string(size.second) + ".dfa");
    std::ofstream(c.file, std::ios::binary) << c.text;
    found = cases.emplace(size, std::move(c)).first;
  }
  return found->second;
}

void CountBytes(benchmark::State& state, const TCase& c) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(c.text.size()));
}

void BM_ReadDfaFile(benchmark::State& state) {
  const TCase& c = CaseFor(state);
  for (auto _ : state) {
    benchmark::DoNotOptimize(morvane::ReadDfaFile(c.file));
  }
  CountBytes(state, c);
}

void BM_ReadBaseline_LoadAndSplitLines(benchmark::State& state) {
  const TCase& c = CaseFor(state);
  for (auto _ : state) {
    std::ifstream in(c.file, std::ios::binary);
    std::string bytes(fs::file_size(c.file), '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    std::vector<std::string_view> lines;
    const std::string_view text(bytes);
    std::size_t pos = 0;
    while (pos < text.size()) {
      std::size_t end = text.find('\n', pos);
      if (end == std::string_view::npos) end = text.size();
      lines.push_back(text.substr(pos, end - pos));
      pos = end + 1;
    }
    benchmark::DoNotOptimize(lines.data());
  }
  CountBytes(state, c);
}

void BM_WriteDfaFile(benchmark::State& state) {
  const TCase& c = CaseFor(state);
  const fs::path file = Folder() / "write.dfa";
  for (auto _ : state) {
    if (const morvane::TWriteResult saved = morvane::WriteDfaFile(c.doc, file);
        !saved) {
      state.SkipWithError(saved.error().TextWithReason().c_str());
    }
  }
  CountBytes(state, c);
}

void BM_WriteBaseline_OneWriteCall(benchmark::State& state) {
  const TCase& c = CaseFor(state);
  const fs::path file = Folder() / "baseline.dfa";
  for (auto _ : state) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0 || ::write(fd, c.text.data(), c.text.size()) !=
                      static_cast<ssize_t>(c.text.size())) {
      state.SkipWithError("baseline write failed");
    }
    ::close(fd);
  }
  CountBytes(state, c);
}

void Sizes(benchmark::internal::Benchmark* bench) {
  bench->Args({2000, 40})
      ->Args({20000, 100})
      ->Args({100000, 159})
      ->Unit(benchmark::kMillisecond);
}

// The largest file read and made ready to run, as morvane-run does before
// its first string.
void BM_ReadAndCompileDfaFile(benchmark::State& state) {
  const TCase& c = CaseFor(state);
  for (auto _ : state) {
    const morvane::TDfaReadResult doc = morvane::ReadDfaFile(c.file);
    if (!doc) {
      state.SkipWithError(doc.error().Text.c_str());
      break;
    }
    benchmark::DoNotOptimize(morvane::TCompiledAutomaton(*doc));
  }
  CountBytes(state, c);
}

BENCHMARK(BM_ReadDfaFile)->Apply(Sizes);
BENCHMARK(BM_ReadBaseline_LoadAndSplitLines)->Apply(Sizes);
BENCHMARK(BM_WriteDfaFile)->Apply(Sizes);
BENCHMARK(BM_WriteBaseline_OneWriteCall)->Apply(Sizes);
BENCHMARK(BM_ReadAndCompileDfaFile)
    ->Args({100000, 159})
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code error;
  fs::remove_all(Folder(), error);
  return 0;
}
