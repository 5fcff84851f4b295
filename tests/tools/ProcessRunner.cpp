#include "ProcessRunner.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <iterator>

extern char** environ;

namespace morvane {

std::string FileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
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
  std::ofstream(inPath, std::ios::binary) << input;

  std::vector<std::string> argStore = {program};
  argStore.insert(argStore.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& arg : argStore) argv.push_back(arg.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, inPath.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addchdir_np(&actions, workDir.c_str());

  TProcessResult result;
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, program.c_str(), &actions, nullptr,
                                   argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return result;

  int status = 0;
  while (waitpid(pid, &status, 0) == -1) {
    if (errno != EINTR) return result;
  }
  if (WIFEXITED(status)) result.Status = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.Status = 128 + WTERMSIG(status);
  result.Out = FileText(outPath);
  result.Err = FileText(errPath);
  return result;
}

}  // namespace morvane
