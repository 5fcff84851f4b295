/*
 * Starts child programs with posix_spawnp and gathers their output and exit status, either in one
 * go with files as the standard streams, or as a conversation over a pipe or socket pair. Both
 * ways redirect descriptors through spawn file actions, which run in the order they are added, and
 * reap the child through WaitForExit. In a conversation Write sends bytes, ReadLine hands back
 * lines and keeps any surplus in pending_, and Finish or the destructor reaps the child. A
 * descriptor member of -1 is closed or was never opened, and a positive pid_ is a child not yet
 * reaped.
 */
#include "tests/tools/ProcessRunner.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <iterator>

extern char** environ;

namespace morvane {

namespace {

// argv for posix_spawn: the program, the arguments, a null pointer. The
// pointers point into `store`.
std::vector<char*> ArgumentVector(std::vector<std::string>& store) {
  std::vector<char*> argv;
  // Changing `store` after this could leave the pointers dangling, so the callers fill it
  // completely first.
  for (std::string& arg : store) argv.push_back(arg.data());
  argv.push_back(nullptr);
  return argv;
}

// An exit with 3 gives 3; an end by SIGKILL, signal 9, gives 128 + 9 = 137.
int WaitForExit(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) == -1) {
    // A signal arriving during the wait is no failure; giving up here would leave the child
    // unreaped.
    if (errno != EINTR) return -1;
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

}  // namespace

std::string FileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  // The empty braces are the end iterator, which a stream that failed to open equals at once.
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TProcessResult RunProcess(const std::string& program,
                          const std::vector<std::string>& args,
                          const std::string& input,
                          const std::filesystem::path& workDir,
                          const std::filesystem::path& scratchDir) {
  const std::filesystem::path inPath = scratchDir / "stdin";
  const std::filesystem::path outPath = scratchDir / "stdout";
  const std::filesystem::path errPath = scratchDir / "stderr";
  // The temporary stream is closed at the end of this statement, so the input is on disk before
  // the child opens it.
  std::ofstream(inPath, std::ios::binary) << input;

  std::vector<std::string> argStore = {program};
  argStore.insert(argStore.end(), args.begin(), args.end());
  std::vector<char*> argv = ArgumentVector(argStore);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, inPath.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // Added after the opens, so a relative `scratchDir` is still resolved from the caller's folder
  // and not from `workDir`.
  posix_spawn_file_actions_addchdir_np(&actions, workDir.c_str());

  TProcessResult result;
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, program.c_str(), &actions, nullptr,
                                   argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return result;

  // The files are complete only once the program has ended, so the wait comes before the reads.
  result.Status = WaitForExit(pid);
  result.Out = FileText(outPath);
  result.Err = FileText(errPath);
  return result;
}

TPipedProcess::TPipedProcess(const std::string& program,
                             const std::vector<std::string>& args,
                             const std::filesystem::path& workDir,
                             const TPipedOptions& options) {
  // input[0] is the program's end, input[1] the test's.
  int input[2];
  int output[2];
  // Close-on-exec keeps these descriptors out of the program; the dup2 copies on 0 and 1 lose the
  // flag and survive. If the program inherited input[1], it would hold its own input open and
  // never see it end.
  const int made =
      options.InputIsSocket
          ? socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, input)
          : pipe2(input, O_CLOEXEC);
  if (made != 0) return;
  if (pipe2(output, O_CLOEXEC) != 0) {
    close(input[0]);
    close(input[1]);
    return;
  }
  if (options.NonBlocking) {
    // Each end is an open file of its own, so the test's ends still block.
    for (const int end : {input[0], output[1]}) {
      // The flag belongs to the open file, which dup2 shares, so setting it here also reaches the
      // program's descriptors 0 and 1.
      fcntl(end, F_SETFL, fcntl(end, F_GETFL) | O_NONBLOCK);
    }
  }
  std::vector<std::string> argStore = {program};
  argStore.insert(argStore.end(), args.begin(), args.end());
  std::vector<char*> argv = ArgumentVector(argStore);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, input[0], 0);
  posix_spawn_file_actions_adddup2(&actions, output[1], 1);
  if (!options.ErrPath.empty()) {
    posix_spawn_file_actions_addopen(&actions, 2, options.ErrPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
  }
  posix_spawn_file_actions_addchdir_np(&actions, workDir.c_str());
  pid_t pid = 0;
  if (posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(),
                   environ) == 0) {
    pid_ = pid;
  }
  posix_spawn_file_actions_destroy(&actions);
  if (options.InputIsSocket) {
    childInput_ = input[0];
  } else {
    close(input[0]);
  }
  // While a copy of this write end stayed open here, ReadLine could not see the output end.
  close(output[1]);
  toChild_ = input[1];
  fromChild_ = output[0];
}

void TPipedProcess::CloseOutput() {
  if (fromChild_ != -1) close(fromChild_);
  fromChild_ = -1;
}

// Linux marks a stream socket's peer ECONNRESET when the socket is closed
// with bytes still unread in it. The bytes are written through the
// program's own end, kept open here for this, so they queue on the test's
// end, which nobody reads.
void TPipedProcess::BreakInput() {
  // With a pipe as input childInput_ stays -1, and the call does nothing.
  if (childInput_ == -1 || toChild_ == -1) return;
  const char unread = 'x';
  if (write(childInput_, &unread, 1) != 1) return;
  close(childInput_);
  childInput_ = -1;
  close(toChild_);
  toChild_ = -1;
}

TPipedProcess::~TPipedProcess() {
  // After an earlier Finish pid_ is -1, so no signal goes to a process number that may be in use
  // again. The kill comes first because the program might not stop when its input ends.
  if (Started()) {
    kill(pid_, SIGKILL);
    Finish();
  }
  if (fromChild_ != -1) close(fromChild_);
  if (childInput_ != -1) close(childInput_);
}

void TPipedProcess::Write(std::string_view bytes) {
  // One write may take just part of the bytes, so the loop goes on with the rest; an error other
  // than EINTR drops what is left without a report.
  while (!bytes.empty() && toChild_ != -1) {
    const ssize_t written = write(toChild_, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

std::string TPipedProcess::ReadLine(std::chrono::milliseconds timeout) {
  // The deadline is set once, so output trickling in without an LF cannot stretch the wait.
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    // One read may bring several lines: after "a\nb\n" this call returns "a\n", and the next
    // returns "b\n" from pending_ without reading.
    if (const std::size_t lf = pending_.find('\n'); lf != std::string::npos) {
      std::string line = pending_.substr(0, lf + 1);
      pending_.erase(0, lf + 1);
      return line;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    pollfd fd = {fromChild_, POLLIN, 0};
    if (left.count() <= 0 ||
        poll(&fd, 1, static_cast<int>(left.count())) <= 0) {
      return "";
    }
    char buffer[4096];
    const ssize_t got = read(fromChild_, buffer, sizeof buffer);
    // Text after the last LF stays in pending_ and is not returned.
    if (got <= 0) return "";
    pending_.append(buffer, static_cast<std::size_t>(got));
  }
}

int TPipedProcess::Finish() {
  // The input is closed before the wait, since a program that reads to the end of its input would
  // otherwise never exit and both sides would hang.
  if (toChild_ != -1) {
    close(toChild_);
    toChild_ = -1;
  }
  if (!Started()) return -1;
  const int status = WaitForExit(pid_);
  pid_ = -1;
  return status;
}

}  // namespace morvane
