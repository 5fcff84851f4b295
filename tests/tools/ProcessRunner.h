// Running a program the way a shell would, for end-to-end tests.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace morvane {

struct TProcessResult {
  std::string Out;
  std::string Err;
  // The exit status; 128 + the signal number when a signal ended it, as a
  // shell reports it; -1 when the program could not be started.
  int Status = -1;
};

// Runs `program` with `args` in the folder `workDir`, feeding it `input`
// on standard input. Standard input, output and error go through files in
// `scratchDir`, so no pipe can fill up and block either side. A program
// without a slash is looked up on PATH.
[[nodiscard]] TProcessResult RunProcess(const std::string& program,
                                        const std::vector<std::string>& args,
                                        const std::string& input,
                                        const std::filesystem::path& workDir,
                                        const std::filesystem::path& scratchDir);

// The bytes of a file, or "" when it cannot be read.
[[nodiscard]] std::string FileText(const std::filesystem::path& path);

}  // namespace morvane
