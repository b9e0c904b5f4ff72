// `corvanta-cli stats --gbk FILE` against the same count in-process, for every
// input kind of the statistics benchmark at 1 MiB (or the size given).
//
// In-process: the CPU time of statisticsReport() on the input, warm (the
// median of the runs after one untimed count), as stats_bench measures it.
// The CLI: a fresh process per run (the median of the runs), its CPU time
// (user and system, as the kernel splits it by its ticks: only the sum is
// exact) and peak resident memory from wait4(), and the same for an empty
// input file, the cost of starting up. The goal is a CLI count within
// 1.5 times the in-process count plus the empty run, and a peak under 16
// bytes per input byte over the empty run's.
//
//   build/bench/cli_stats_bench [--mib M] [--runs N] [NAME=PATH-TO-CLI ...]
//
// With no CLI named, the one built next to this benchmark is measured; with
// several, their columns stand side by side, run in turn kind by kind.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "stats/HeapReuse.h"
#include "stats/StatisticsCounter.h"
#include "support/StatsInputs.h"

namespace {

struct Run {
  double cpuMs = 0, userMs = 0, sysMs = 0;
  double peakKiB = 0;
  double faults = 0;
};

double threadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double ms(const timeval& t) { return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3; }

// The CLI is started by a small process forked before the benchmark grows: a
// process started by fork() and exec() has the peak of the process it was
// forked from in its own (the kernel keeps the larger one at exec), so the
// benchmark's own memory would show as the CLI's.
struct Starter {
  int request = -1, answer = -1;
} starter;

void startStarter() {
  int toStarter[2], fromStarter[2];
  if (pipe(toStarter) != 0 || pipe(fromStarter) != 0) std::exit(1);
  if (fork() != 0) {
    close(toStarter[0]);
    close(fromStarter[1]);
    starter = {toStarter[1], fromStarter[0]};
    return;
  }
  close(toStarter[1]);
  close(fromStarter[0]);
  // Requests: the CLI's path and the input file's, each with a 4-byte length.
  auto readString = [&](std::string& s) {
    std::uint32_t n = 0;
    if (read(toStarter[0], &n, sizeof n) != sizeof n) return false;
    s.resize(n);
    return read(toStarter[0], s.data(), n) == static_cast<ssize_t>(n);
  };
  std::string cli, file;
  while (readString(cli) && readString(file)) {
    const pid_t pid = fork();
    if (pid == 0) {
      const int null = open("/dev/null", O_WRONLY);
      dup2(null, 1);
      execl(cli.c_str(), cli.c_str(), "stats", file.c_str(), "--gbk", static_cast<char*>(nullptr));
      _exit(127);
    }
    int status = 0;
    rusage use{};
    wait4(pid, &status, 0, &use);
    if (write(fromStarter[1], &status, sizeof status) != sizeof status ||
        write(fromStarter[1], &use, sizeof use) != sizeof use)
      break;
  }
  _exit(0);
}

// One run of `cli stats file --gbk`, its output thrown away.
Run runCli(const std::string& cli, const std::string& file) {
  for (const std::string* s : {&cli, &file}) {
    const auto n = static_cast<std::uint32_t>(s->size());
    if (write(starter.request, &n, sizeof n) != sizeof n ||
        write(starter.request, s->data(), n) != static_cast<ssize_t>(n))
      std::exit(1);
  }
  int status = 0;
  rusage use{};
  if (read(starter.answer, &status, sizeof status) != sizeof status ||
      read(starter.answer, &use, sizeof use) != sizeof use)
    std::exit(1);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "%s stats %s failed\n", cli.c_str(), file.c_str());
    std::exit(1);
  }
  Run r;
  r.userMs = ms(use.ru_utime);
  r.sysMs = ms(use.ru_stime);
  r.cpuMs = r.userMs + r.sysMs;
  r.peakKiB = static_cast<double>(use.ru_maxrss);
  r.faults = static_cast<double>(use.ru_minflt + use.ru_majflt);
  return r;
}

// The median run by CPU time, its other figures the medians of their own.
Run median(std::vector<Run> runs) {
  auto mid = [&](double Run::*field) {
    std::sort(runs.begin(), runs.end(), [&](const Run& a, const Run& b) { return a.*field < b.*field; });
    return runs[runs.size() / 2].*field;
  };
  Run r;
  r.cpuMs = mid(&Run::cpuMs);
  r.userMs = mid(&Run::userMs);
  r.sysMs = mid(&Run::sysMs);
  r.peakKiB = mid(&Run::peakKiB);
  r.faults = mid(&Run::faults);
  return r;
}

// Each CLI `runs` times on `file`, the CLIs taking turns so that a change of
// the machine's load falls on all of them alike; the median run of each.
std::vector<Run> measureClis(const std::vector<std::pair<std::string, std::string>>& clis, const std::string& file,
                             int runs) {
  std::vector<std::vector<Run>> all(clis.size());
  for (int i = 0; i < runs; ++i)
    for (std::size_t c = 0; c < clis.size(); ++c) all[c].push_back(runCli(clis[c].second, file));
  std::vector<Run> out;
  for (auto& r : all) out.push_back(median(r));
  return out;
}

void writeFile(const std::string& path, const std::string& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() || std::fclose(f) != 0) {
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    std::exit(1);
  }
}

}  // namespace

int main(int argc, char** argv) {
  startStarter();
  corvanta::stats::keepFreedMemoryForReuse();  // as the CLI does
  double mib = 1;
  int runs = 9;
  std::vector<std::pair<std::string, std::string>> clis;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--mib" && i + 1 < argc) mib = std::atof(argv[++i]);
    else if (a == "--runs" && i + 1 < argc) runs = std::max(1, std::atoi(argv[++i]));
    else if (a.find('=') != std::string::npos) clis.emplace_back(a.substr(0, a.find('=')), a.substr(a.find('=') + 1));
    else {
      std::fprintf(stderr, "usage: cli_stats_bench [--mib M] [--runs N] [NAME=PATH-TO-CLI ...]\n");
      return 2;
    }
  }
  if (clis.empty()) clis.emplace_back("cli", CORVANTA_CLI_PATH);

  const auto dir = std::filesystem::temp_directory_path() / ("cli_stats_bench." + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const std::string empty = (dir / "empty.txt").string();
  writeFile(empty, std::string());

  double load[3] = {};
  getloadavg(load, 3);
  std::printf("input %.2f MiB, medians of %d runs, load average %.2f %.2f %.2f\n\n", mib, runs, load[0], load[1],
              load[2]);
  const std::vector<Run> emptyRuns = measureClis(clis, empty, runs);
  std::printf("empty run:");
  for (std::size_t c = 0; c < clis.size(); ++c)
    std::printf("  %s %.1f ms CPU (%.1f user, %.1f system), peak %.0f KiB, %.0f faults;", clis[c].first.c_str(),
                emptyRuns[c].cpuMs, emptyRuns[c].userMs, emptyRuns[c].sysMs, emptyRuns[c].peakKiB, emptyRuns[c].faults);
  std::printf("\n\n| input kind | in-process |");
  for (const auto& c : clis)
    std::printf(
        " %s: CPU (user + system) | %s: over the empty run / in-process | %s: peak over the empty run, per input byte | %s: page faults |",
        c.first.c_str(), c.first.c_str(), c.first.c_str(), c.first.c_str());
  std::printf("\n|---|---|");
  for (std::size_t i = 0; i < clis.size(); ++i) std::printf("---|---|---|---|");
  std::printf("\n");
  for (const auto& k : corvanta::testing::statsInputKinds()) {
    const std::string input = corvanta::testing::makeStatsInput(k.kind, static_cast<std::size_t>(mib * 1048576));
    const std::string file = (dir / (std::string(k.name) + ".txt")).string();
    writeFile(file, input);
    std::string report = corvanta::stats::statisticsReport(input, true);
    std::vector<double> inProcess;
    for (int i = 0; i < runs; ++i) {
      const double t0 = threadCpuMs();
      report = corvanta::stats::statisticsReport(input, true);
      inProcess.push_back(threadCpuMs() - t0);
    }
    std::sort(inProcess.begin(), inProcess.end());
    const double warm = inProcess[inProcess.size() / 2];
    std::printf("| %s | %.1f ms |", k.name, warm);
    const std::vector<Run> cliRuns = measureClis(clis, file, runs);
    for (std::size_t c = 0; c < clis.size(); ++c) {
      const Run& r = cliRuns[c];
      const Run& e = emptyRuns[c];
      std::printf(" %.1f ms (%.1f + %.1f) | %.2f | %.1f B | %.0f |", r.cpuMs, r.userMs, r.sysMs,
                  (r.cpuMs - e.cpuMs) / warm, (r.peakKiB - e.peakKiB) * 1024 / static_cast<double>(input.size()),
                  r.faults - e.faults);
    }
    std::printf("\n");
    std::fflush(stdout);
    std::filesystem::remove(file);
  }
  std::filesystem::remove_all(dir);
  return 0;
}
