// Running a program the way a shell would, for end-to-end tests.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>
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
[[nodiscard]] TProcessResult RunProcess(
    const std::string& program, const std::vector<std::string>& args,
    const std::string& input, const std::filesystem::path& workDir,
    const std::filesystem::path& scratchDir);

// How a TPipedProcess is connected besides its standard output pipe.
struct TPipedOptions {
  // Standard input is a socket instead of a pipe, so BreakInput can make
  // its reads fail.
  bool InputIsSocket = false;
  // Standard error goes into this file; when empty it is the caller's.
  std::filesystem::path ErrPath;
  // The program's ends of its standard input and output are non-blocking,
  // as a coprocess may inherit them: a read with no bytes ready and a
  // write into a full pipe say EAGAIN instead of waiting.
  bool NonBlocking = false;
};

// A program talked to through pipes, a line at a time, for checking that it
// answers each line before the next one is written.
class TPipedProcess {
 public:
  TPipedProcess(const std::string& program,
                const std::vector<std::string>& args,
                const std::filesystem::path& workDir,
                const TPipedOptions& options = {});
  TPipedProcess(const TPipedProcess&) = delete;
  TPipedProcess& operator=(const TPipedProcess&) = delete;
  ~TPipedProcess();

  [[nodiscard]] bool Started() const { return pid_ > 0; }
  void Write(std::string_view bytes);
  // The next line of output with its LF, or "" when none came within
  // `timeout` or the output ended.
  [[nodiscard]] std::string ReadLine(std::chrono::milliseconds timeout);
  // Stops reading its output, so its next write fails (with EPIPE when it
  // ignores SIGPIPE, as this test process and so its children do).
  void CloseOutput();
  // Makes its next read of standard input fail with ECONNRESET (needs
  // InputIsSocket): the socket is closed while bytes the program never
  // reads wait in it.
  void BreakInput();
  // Closes its standard input and returns its exit status as RunProcess
  // does.
  int Finish();

 private:
  int pid_ = -1;
  int toChild_ = -1;
  int fromChild_ = -1;
  int childInput_ = -1;  // the program's end of a socket input, kept here
  std::string pending_;  // output read past the last line handed out
};

// The bytes of a file, or "" when it cannot be read.
[[nodiscard]] std::string FileText(const std::filesystem::path& path);

}  // namespace morvane
