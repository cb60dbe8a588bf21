// ngspice.cpp — the child process: fork and exec with an argument list, standard input from
// /dev/null, its output into a file of the private directory, killed past its time.
#include "ngspice.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace vortanik::spice {

namespace {

constexpr size_t kMaxLog = 1 << 20;
constexpr size_t kMaxOutputFile = size_t{512} << 20;  // what a wrdata of long runs may reach

bool WriteFile(const std::string &path, const std::string &text) {
  std::FILE *file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  const bool ok = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  return std::fclose(file) == 0 && ok;
}

bool ReadFile(const std::string &path, size_t limit, std::string &into) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  into.clear();
  char buffer[1 << 16];
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    const size_t n = static_cast<size_t>(in.gcount());
    if (into.size() + n > limit) {
      into.append(buffer, limit - into.size());
      break;
    }
    into.append(buffer, n);
  }
  return true;
}

// The directory's removal, whatever happens in between.
struct PrivateDirectory {
  std::string path;
  ~PrivateDirectory() {
    if (path.empty()) return;
    std::error_code error;
    std::filesystem::remove_all(path, error);
  }
};

std::string TemporaryBase() {
  const char *tmp = std::getenv("TMPDIR");
  if (tmp != nullptr && tmp[0] == '/') return tmp;
  return "/tmp";
}

}  // namespace

NgspiceRun run_ngspice(const std::string &program, const std::string &netlist,
                       const std::vector<std::string> &output_files, double timeout_seconds) {
  NgspiceRun run;
  PrivateDirectory dir;
  std::string pattern = TemporaryBase() + "/vortanik-spice.XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) {
    run.error =
        "cannot make a temporary directory in " + TemporaryBase() + ": " + std::strerror(errno);
    return run;
  }
  dir.path = pattern;
  const std::string circuit = dir.path + "/circuit.cir", log = dir.path + "/ngspice.log";
  if (!WriteFile(circuit, netlist)) {
    run.error = "cannot write the netlist into " + dir.path + ": " + std::strerror(errno);
    return run;
  }

  // Everything the child needs is made before the fork; between fork and exec it only makes
  // calls that are safe there.
  std::vector<char> program_arg(program.begin(), program.end());
  program_arg.push_back('\0');
  char batch[] = "-b", name[] = "circuit.cir";
  char *argv[] = {program_arg.data(), batch, name, nullptr};
  const int in = open("/dev/null", O_RDONLY | O_CLOEXEC);
  const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  int report[2];  // the child writes errno here when exec fails; closes on exec otherwise
  int alive[2];   // held open by ngspice until it ends: its end is seen without polling
  if (in < 0 || out < 0 || pipe2(report, O_CLOEXEC) != 0 || pipe2(alive, O_CLOEXEC) != 0) {
    run.error = std::string("cannot prepare the child process: ") + std::strerror(errno);
    if (in >= 0) close(in);
    if (out >= 0) close(out);
    return run;
  }
  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(dir.path.c_str()) != 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 || dup2(out, 2) < 0) {
      const int e = errno;
      (void)!write(report[1], &e, sizeof e);
      _exit(127);
    }
    // A process group of its own, so that a time-out ends whatever it started.
    setpgid(0, 0);
    fcntl(alive[1], F_SETFD, 0);
    if (std::strchr(program_arg.data(), '/') != nullptr) {
      execv(program_arg.data(), argv);
    } else {
      execvp(program_arg.data(), argv);
    }
    const int e = errno;
    (void)!write(report[1], &e, sizeof e);
    _exit(127);
  }
  close(in);
  close(out);
  close(report[1]);
  close(alive[1]);
  if (pid < 0) {
    run.error = std::string("cannot start a process: ") + std::strerror(errno);
    close(report[0]);
    close(alive[0]);
    return run;
  }
  int exec_errno = 0;
  const ssize_t got = read(report[0], &exec_errno, sizeof exec_errno);
  close(report[0]);

  // The pipe closes when ngspice ends (or is killed); until then, or until the time is up,
  // the parent sleeps in poll().
  const auto deadline = std::chrono::steady_clock::now() +
                        std::chrono::duration<double>(timeout_seconds > 0 ? timeout_seconds : 1e9);
  bool timed_out = false;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      timed_out = true;
      break;
    }
    pollfd watch = {alive[0], POLLIN, 0};
    const int ready = poll(&watch, 1, static_cast<int>(std::min<long long>(left.count(), 1 << 30)));
    if (ready > 0) {
      char byte;
      if (read(alive[0], &byte, 1) <= 0) break;  // closed: ngspice has ended
    } else if (ready < 0 && errno != EINTR) {
      break;
    }
  }
  close(alive[0]);
  if (timed_out) {
    kill(-pid, SIGKILL);
    kill(pid, SIGKILL);
  }
  int wstatus = 0;
  while (waitpid(pid, &wstatus, 0) < 0 && errno == EINTR) {
  }
  if (timed_out) {
    run.started = true;
    run.timed_out = true;
    run.error = "ngspice did not finish within the time limit";
    ReadFile(log, kMaxLog, run.log);
    return run;
  }
  if (got == static_cast<ssize_t>(sizeof exec_errno)) {
    run.error = "cannot run " + program + ": " + std::strerror(exec_errno);
    return run;
  }
  run.started = true;
  run.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
  ReadFile(log, kMaxLog, run.log);
  for (const std::string &file : output_files) {
    std::string text;
    if (ReadFile(dir.path + "/" + file, kMaxOutputFile, text)) run.files[file] = std::move(text);
  }
  return run;
}

}  // namespace vortanik::spice
