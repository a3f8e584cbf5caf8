// Runs the game program itself, headless, as a player's shell would.
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "fifo_watch.h"
#include "full_disk.h"
#include "game/win_main.h"
#include "platform/window/win32_testing.h"
#include "read_file.h"
#include "virtual_display.h"

extern char** environ;

namespace {
using Clock = std::chrono::steady_clock;
// The splash pages alone show for about 13 seconds before start-up goes on.
constexpr std::chrono::seconds kStartLimit(60);

class GameProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/vantor_game_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    home_ = pattern;
  }
  void TearDown() override {
    for (pid_t pid : running_) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
    std::string command = "rm -rf '" + home_ + "'";
    EXPECT_EQ(std::system(command.c_str()), 0);
  }

  // The game on the given display: headless by default; the display's
  // variables may name the folders of its own too. With `output`, its
  // standard output and error go to the files `output`.out and `output`.err;
  // a `standardOutput` descriptor takes the place of the first.
  // It starts with the signals `ignored` ignored, as under nohup. With a
  // `gate`, it starts once it reads a line there.
  pid_t Start(const std::vector<std::string>& display = {"SDL_VIDEODRIVER=offscreen"},
              const std::string& output = "", const std::vector<int>& ignored = {}, int standardOutput = -1,
              int gate = -1) {
    std::vector<std::string> env = {"XDG_DATA_HOME=" + home_, "XDG_RUNTIME_DIR=" + home_,
                                    "SDL_AUDIODRIVER=dummy", "HOME=" + home_};
    for (const std::string& variable : display) {
      const std::string name = variable.substr(0, variable.find('=') + 1);
      env.erase(std::remove_if(env.begin(), env.end(), [&](const std::string& e) { return e.rfind(name, 0) == 0; }),
                env.end());
      env.push_back(variable);
    }
    // A sanitizer build's program takes the same run-time options as its tests.
    for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"}) {
      if (const char* value = std::getenv(name)) env.push_back(std::string(name) + "=" + value);
    }
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string program = std::string(VANTOR_BINARY_DIR) + "/vantor";
    std::string shell = "/bin/sh", waitThenRun = "-c", script = "read -r line; exec \"$0\"";
    char* argv[] = {program.data(), nullptr};
    char* gatedArgv[] = {shell.data(), waitThenRun.data(), script.data(), program.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (gate >= 0) posix_spawn_file_actions_adddup2(&actions, gate, 0);
    const std::string out = output.empty() ? "/dev/null" : output + ".out";
    const std::string err = output.empty() ? "/dev/null" : output + ".err";
    if (standardOutput >= 0)
      posix_spawn_file_actions_adddup2(&actions, standardOutput, 1);
    else
      posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // The game reads its content relative to its working folder.
    posix_spawn_file_actions_addchdir_np(&actions, VANTOR_SOURCE_DIR "/data");
    // As from a terminal's shell: the signals that close the game, and those
    // a write past a file-size limit or into a pipe without a reader raises,
    // are not ignored, whatever this test program was started with or set
    // meanwhile; those asked for are, as this program's ignored ones are
    // passed on.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t reset;
    sigemptyset(&reset);
    std::vector<std::pair<int, struct sigaction>> kept;
    for (int signal : {SIGTERM, SIGINT, SIGHUP, SIGXFSZ, SIGPIPE}) {
      if (std::find(ignored.begin(), ignored.end(), signal) == ignored.end()) {
        sigaddset(&reset, signal);
        continue;
      }
      struct sigaction ignore {}, old {};
      ignore.sa_handler = SIG_IGN;
      sigaction(signal, &ignore, &old);
      kept.emplace_back(signal, old);
    }
    posix_spawnattr_setsigdefault(&attributes, &reset);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    pid_t pid = -1;
    int result = gate >= 0 ? posix_spawn(&pid, shell.c_str(), &actions, &attributes, gatedArgv, envp.data())
                           : posix_spawn(&pid, program.c_str(), &actions, &attributes, argv, envp.data());
    for (const auto& [signal, old] : kept) sigaction(signal, &old, nullptr);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    EXPECT_EQ(result, 0);
    running_.push_back(pid);
    return pid;
  }

  // The exit status, or -1 when the program did not end in time (with no
  // time, has not ended); `meanwhile` runs while waiting.
  int WaitExit(pid_t pid, std::chrono::seconds limit, const std::function<void()>& meanwhile = [] {}) {
    auto end = Clock::now() + limit;
    for (;;) {
      int status = 0;
      if (waitpid(pid, &status, WNOHANG) == pid) {
        running_.erase(std::find(running_.begin(), running_.end(), pid));
        return WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
      }
      if (Clock::now() >= end) break;
      meanwhile();
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return -1;
  }

  bool WaitForWindow(std::chrono::seconds limit) {
    auto end = Clock::now() + limit;
    while (Clock::now() < end) {
      if (DIR* dir = opendir(home_.c_str())) {
        bool found = false;
        while (dirent* entry = readdir(dir)) {
          std::string name = entry->d_name;
          if (name.size() > 5 && name.compare(name.size() - 5, 5, ".sock") == 0) found = true;
        }
        closedir(dir);
        if (found) return true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }

  bool WaitForLogLine(const std::string& line, std::chrono::seconds limit) {
    return WaitForLogPiece("> " + line + "  [", limit);
  }
  bool WaitForLogPiece(const std::string& piece, std::chrono::seconds limit) {
    auto end = Clock::now() + limit;
    while (Clock::now() < end) {
      if (Log().find(piece) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }

  std::string Log() const {
    return ReadFile(home_ + "/Quorvel/vantor.log");
  }

  // Each file of the folder but the log, by name: what it is, its size and
  // the time it last changed.
  static std::map<std::string, std::string> FileStamps(const std::string& folder) {
    std::map<std::string, std::string> stamps;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      const std::string name = entry.path().filename().string();
      struct stat status {};
      if (name == "vantor.log" || lstat(entry.path().c_str(), &status) != 0) continue;
      stamps[name] = std::to_string(status.st_ino) + " " + std::to_string(status.st_size) + " " +
                     std::to_string(status.st_mtim.tv_sec) + "." + std::to_string(status.st_mtim.tv_nsec);
    }
    return stamps;
  }

  // A copy started on the display `display` while one runs on the player's
  // folder is refused: it says so on its terminal, says it cannot bring the
  // running copy's window to the front unless it `reaches` it, exits with
  // 255 and touches none of the player's files.
  void ExpectRefused(const std::vector<std::string>& display, bool reaches, const std::string& what) {
    // Once the running copy has written its store at start-up.
    ASSERT_TRUE(WaitForLogLine("Input initializes", std::chrono::seconds(20))) << what;
    const std::string folder = home_ + "/Quorvel/";
    const std::string before = Log();
    const auto files = FileStamps(folder);
    pid_t copy = Start(display, home_ + "/refused");
    EXPECT_EQ(WaitExit(copy, std::chrono::seconds(20)), 255) << what;
    const std::string out = ReadFile(home_ + "/refused.out");
    EXPECT_NE(out.find("> Already one instance of game running!  [MSG_FATAL]\n"), std::string::npos) << what << out;
    EXPECT_EQ(out.find("> The running copy's window cannot be reached to bring it to the front  [MSG_WARNING]\n") ==
                  std::string::npos,
              reaches)
        << what << out;
    EXPECT_EQ(Log().substr(0, before.size()), before) << what;
    EXPECT_EQ(FileStamps(folder), files) << what;
  }

  // Copies started at the same moment on the player's folder: one runs, and
  // the others are refused at once, each saying so on its terminal. Sets
  // `running` to the one that runs.
  void StartAtOnce(int copies, const std::vector<std::string>& display, const std::string& what, pid_t* running) {
    int gate[2];
    ASSERT_EQ(pipe2(gate, O_CLOEXEC), 0);
    std::map<pid_t, std::string> outputs;
    for (int i = 0; i < copies; ++i) {
      const std::string output = home_ + "/copy" + std::to_string(i);
      outputs[Start(display, output, {}, -1, gate[0])] = output;
    }
    close(gate[0]);
    // Each waits at the gate, which then opens for all at once.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const std::string lines(copies, '\n');
    ASSERT_EQ(write(gate[1], lines.data(), lines.size()), copies) << what;
    close(gate[1]);
    std::vector<pid_t> left;
    for (const auto& [pid, output] : outputs) left.push_back(pid);
    const auto end = Clock::now() + std::chrono::seconds(30);
    while (left.size() > 1 && Clock::now() < end) {
      for (auto it = left.begin(); it != left.end();) {
        const int status = WaitExit(*it, std::chrono::seconds(0));
        if (status == -1) {
          ++it;
          continue;
        }
        EXPECT_EQ(status, 255) << what;
        EXPECT_NE(ReadFile(outputs[*it] + ".out").find("> Already one instance of game running!  [MSG_FATAL]\n"),
                  std::string::npos)
            << what;
        it = left.erase(it);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_EQ(left.size(), 1u) << what;
    ASSERT_TRUE(WaitForLogLine("Logfile created", std::chrono::seconds(20))) << what;
    ASSERT_EQ(WaitExit(left[0], std::chrono::seconds(0)), -1) << what << ": the one left runs on";
    *running = left[0];
  }

  // Ended at once: a close request would wait for the splash pages.
  void KillAtOnce(pid_t game) {
    ASSERT_EQ(kill(game, SIGKILL), 0);
    EXPECT_EQ(WaitExit(game, std::chrono::seconds(20)), 1000 + SIGKILL);
  }

  static void ExpectInOrder(const std::string& log, const std::vector<std::string>& lines) {
    size_t from = 0;
    for (const std::string& line : lines) {
      size_t at = log.find("> " + line + "  [MSG_", from);
      ASSERT_NE(at, std::string::npos) << line << " missing or out of order";
      from = at;
    }
  }

  std::string home_;
  std::vector<pid_t> running_;
};

TEST_F(GameProcessTest, LogsItsStartRunsUntilTerminatedAndRefusesASecondCopy) {
  pid_t first = Start();
  ASSERT_TRUE(WaitForWindow(std::chrono::seconds(20)));
  ASSERT_TRUE(WaitForLogLine("Audio manager Init", kStartLimit));
  EXPECT_EQ(Log().rfind("src/app/application.cpp(", 0), 0u);
  // The scripts chose the first screen; the main loop enters it.
  ASSERT_TRUE(WaitForLogLine("Entering game state title", kStartLimit));
  ExpectInOrder(Log(), {"Logfile created", "Input initializes", "Font manager initialized", "Console initialized",
                        "UI panel loading loaded from file ui/loading.ui", "Camera created", "Audio manager Init",
                        "Adding screen title from file ui/title.ui", "Adding screen options from file ui/options.ui",
                        "Loading units : 34, total units 50", "Entering game state title"});
  // Every function the engine runs at start-up is there in the game's scripts,
  // and all the content it names is there too.
  EXPECT_EQ(Log().find("attempt to call"), std::string::npos) << Log();
  EXPECT_EQ(Log().find("[MSG_WARNING]"), std::string::npos) << Log();
  // Each of the game's states is registered once.
  EXPECT_EQ(Log().find("Duplicating"), std::string::npos) << Log();

  // A second copy is refused, with the first's runtime folder or with one
  // of its own (a second login of the same home): it brings the first's
  // window to the front where it can reach it and says so where it cannot.
  ASSERT_EQ(mkdir((home_ + "/run").c_str(), 0700), 0);
  const struct {
    const char* runtime;
    bool reached;
  } seconds[] = {{"", true}, {"/run", false}};
  for (const auto& c : seconds)
    ExpectRefused({"SDL_VIDEODRIVER=offscreen", "XDG_RUNTIME_DIR=" + home_ + c.runtime}, c.reached, c.runtime);
  EXPECT_EQ(Log().find("Already one instance"), std::string::npos);
  // The title's two-second clip says in the log each time it starts again.
  EXPECT_TRUE(WaitForLogPiece("\nTitle clip looped  [MSG_SCRIPT]\n", std::chrono::seconds(5)));

  ASSERT_EQ(kill(first, SIGTERM), 0);
  EXPECT_EQ(WaitExit(first, std::chrono::seconds(20)), 0);
  // The first copy's shut-down follows its start's lines, SIGTERM's close request logged as one.
  EXPECT_EQ(Log().find("destroyed from outside"), std::string::npos) << Log();
  ExpectInOrder(Log(), {"Logfile created", "Entering game state title",
                        "The game window was asked to close: closing", "Server connection shutdown",
                        "Exiting game state title", "Gameflow manager shutdown", "Font manager shutdown",
                        "Console shutdown", "Camera Destroyed", "UI shutdown", "Graphics shutdown",
                        "Audio manager shutdown",
                        "Resource manager shutdown"});
  // The record store was written at the first start and saved again at the end.
  EXPECT_EQ(ReadFile(home_ + "/Quorvel/vantor.rms").size(), 40780u);
}

// Copies started at the same moment on one player's folder, two or three
// at a time over many rounds: one runs, and the others are refused at once,
// each saying so on its terminal; the log is the one that runs.
TEST_F(GameProcessTest, OfCopiesStartedAtTheSameMomentOneRuns) {
  constexpr int kRounds = 12;
  for (const int copies : {2, 3}) {
    for (int round = 0; round < kRounds; ++round) {
      const std::string what = std::to_string(copies) + " copies, round " + std::to_string(round);
      std::filesystem::remove(home_ + "/Quorvel/vantor.log");
      pid_t running = -1;
      StartAtOnce(copies, {"SDL_VIDEODRIVER=offscreen"}, what, &running);
      if (HasFatalFailure()) return;
      KillAtOnce(running);
      const std::string log = Log();
      EXPECT_EQ(log.find("Logfile created"), log.rfind("Logfile created")) << what;
      EXPECT_EQ(log.find("Already one instance"), std::string::npos) << what;
    }
  }
}

// On a network file system that grants an exclusive flock only to a file
// open for writing (NFS, CIFS): of two copies started at the same moment one
// runs, round after round, and a copy started once its window shows is
// refused too, its log and files left alone.
TEST_F(GameProcessTest, WhereOnlyAFileOpenForWritingIsLockedOneCopyRuns) {
  const std::vector<std::string> display = {"SDL_VIDEODRIVER=offscreen", "LD_PRELOAD=" VANTOR_FLOCK_NEEDS_WRITE};
  for (int round = 0; round < 3; ++round) {
    const std::string what = "round " + std::to_string(round);
    std::filesystem::remove(home_ + "/Quorvel/vantor.log");
    pid_t running = -1;
    StartAtOnce(2, display, what, &running);
    if (HasFatalFailure()) return;
    if (round == 0) {
      ASSERT_TRUE(WaitForWindow(std::chrono::seconds(20)));
      ExpectRefused(display, true, what + ", a copy after");
      EXPECT_EQ(WaitExit(running, std::chrono::seconds(0)), -1) << what << ": the first runs on";
    }
    KillAtOnce(running);
  }
}

// Where no lock can be had (a folder stands at the lock's name), the game
// runs and its log says once why, as its terminal does through it; a copy
// started once its window shows finds that window by its class and is
// refused as a second copy.
TEST_F(GameProcessTest, WhereNoLockCanBeHadTheFirstsWindowRefusesACopyAfter) {
  const std::string lock = home_ + "/Quorvel/vantor.lock";
  ASSERT_TRUE(std::filesystem::create_directories(lock));
  pid_t first = Start({"SDL_VIDEODRIVER=offscreen"}, home_ + "/first");
  ASSERT_TRUE(WaitForWindow(std::chrono::seconds(20)));
  const std::string line = "> The lock file " + lock +
                           " cannot be had (Is a directory): another copy of the program on the same files is kept "
                           "out only once this one's window shows  [MSG_WARNING]\n";
  for (const std::string& said : {Log(), ReadFile(home_ + "/first.out")}) {
    EXPECT_NE(said.find(line), std::string::npos) << said;
    EXPECT_EQ(said.find(line), said.rfind(line));
  }
  EXPECT_EQ(ReadFile(home_ + "/first.err").find("cannot be had"), std::string::npos);
  ExpectRefused({"SDL_VIDEODRIVER=offscreen"}, true, "a copy after");
  EXPECT_EQ(WaitExit(first, std::chrono::seconds(0)), -1) << "the first runs on";
  KillAtOnce(first);
}

// A start ended before its window, while its settings still load (a
// settings file that runs until a data file's time limit stops it), has its
// own log already: the previous session's is not left to be read as this one's.
TEST_F(GameProcessTest, AStartEndedBeforeItsWindowLeavesItsOwnLog) {
  const std::string folder = home_ + "/Quorvel/";
  ASSERT_TRUE(std::filesystem::create_directories(folder));
  std::ofstream(folder + "vantor.log") << "the previous session's line\n";
  std::ofstream(folder + "vantor.lua") << "while true do end\n";
  pid_t game = Start();
  ASSERT_TRUE(WaitForLogLine("Logfile created", std::chrono::seconds(20))) << Log();
  EXPECT_EQ(Log().find("ran longer than"), std::string::npos) << "the settings have stopped already:\n" << Log();
  ASSERT_EQ(kill(game, SIGTERM), 0);
  EXPECT_EQ(WaitExit(game, std::chrono::seconds(20)), 1000 + SIGTERM);
  EXPECT_EQ(Log().find("previous session"), std::string::npos) << Log();
  EXPECT_EQ(ReadFile(folder + "vantor.lua"), "while true do end\n");
}

// A signal to close, SIGHUP (the game's terminal gone) as SIGTERM and
// SIGINT, is a close request: logged as one, the game shuts down in order,
// saves its settings and store and ends with status 0, leaving no part file.
// A game started with SIGHUP ignored (under nohup) runs on through it, and
// closes so on SIGTERM.
TEST_F(GameProcessTest, ASignalToCloseClosesTheGameInGoodOrder) {
  const struct {
    int signal;
    bool ignoredAtStart;
  } cases[] = {{SIGTERM, false}, {SIGINT, false}, {SIGHUP, false}, {SIGHUP, true}};
  for (const auto& c : cases) {
    const int signal = c.signal;
    // The last run's log would show its title as this one's.
    std::filesystem::remove(home_ + "/Quorvel/vantor.log");
    const std::vector<int> ignored = c.ignoredAtStart ? std::vector<int>{signal} : std::vector<int>{};
    pid_t game = Start({"SDL_VIDEODRIVER=offscreen"}, "", ignored);
    ASSERT_TRUE(WaitForLogLine("Entering game state title", kStartLimit)) << strsignal(signal) << "\n" << Log();
    ASSERT_EQ(kill(game, signal), 0);
    if (c.ignoredAtStart) {
      EXPECT_EQ(WaitExit(game, std::chrono::seconds(3)), -1) << strsignal(signal) << " ignored";
      EXPECT_EQ(Log().find("asked to close"), std::string::npos) << strsignal(signal) << " ignored";
      ASSERT_EQ(kill(game, SIGTERM), 0);
    }
    EXPECT_EQ(WaitExit(game, std::chrono::seconds(20)), 0) << strsignal(signal);
    ExpectInOrder(Log(), {"The game window was asked to close: closing", "Gameflow manager shutdown",
                          "Graphics shutdown", "Config file saved"});
    EXPECT_EQ(Log().find("destroyed from outside"), std::string::npos) << strsignal(signal);
    EXPECT_EQ(FilesIn(home_ + "/Quorvel"), (std::vector<std::string>{"vantor.lock", "vantor.log", "vantor.lua", "vantor.rms"}))
        << strsignal(signal);
  }
}

// Under a file-size limit (ulimit -f) that the settings' save passes, a
// write past it fails as on a full disk instead of ending the game: the
// save fails and says why, the old file stays byte for byte with no part
// file beside it, and the game closes in good order with status 0, whether
// it was started with SIGXFSZ ignored or not. The limit is the writer's
// buffer, so that a write ends at it and the next starts past it, where the
// system raises SIGXFSZ; the store, smaller, is saved.
TEST_F(GameProcessTest, ASavePastAFileSizeLimitFailsAndTheGameClosesInGoodOrder) {
  const std::string folder = home_ + "/Quorvel/";
  constexpr size_t kLimit = platform::ReplacingFile::kBufferSize;
  // A note of the player's own, which the game keeps, takes the settings past the limit.
  const std::string settings = "Config = { Note = '" + std::string(kLimit + 30000, 'n') + "' }\n";
  for (const bool ignoredAtStart : {false, true}) {
    const std::string run = ignoredAtStart ? "SIGXFSZ ignored at start" : "SIGXFSZ as by default";
    std::filesystem::remove_all(folder);
    ASSERT_TRUE(std::filesystem::create_directories(folder));
    std::ofstream(folder + "vantor.lua") << settings;
    const std::vector<int> ignored = ignoredAtStart ? std::vector<int>{SIGXFSZ} : std::vector<int>{};
    pid_t game = Start({"SDL_VIDEODRIVER=offscreen"}, "", ignored);
    ASSERT_TRUE(WaitForLogLine("Entering game state title", kStartLimit)) << run << "\n" << Log();
    // Room for the log's last lines.
    ASSERT_LT(Log().size() + 10000, kLimit) << run;
    rlimit limit{};
    ASSERT_EQ(prlimit(game, RLIMIT_FSIZE, nullptr, &limit), 0);
    limit.rlim_cur = kLimit;
    ASSERT_EQ(prlimit(game, RLIMIT_FSIZE, &limit, nullptr), 0);
    ASSERT_EQ(kill(game, SIGTERM), 0);
    EXPECT_EQ(WaitExit(game, std::chrono::seconds(20)), 0) << run;
    const std::string log = Log();
    ExpectInOrder(log, {"The game window was asked to close: closing", "Gameflow manager shutdown",
                        "Graphics shutdown", "Failed to save Config file saved"});
    const std::string failure = "Unable to write all of Config file: cannot write " + folder + "vantor.lua.";
    const size_t at = log.find(failure);
    ASSERT_NE(at, std::string::npos) << run << "\n" << log.substr(log.size() - 3000);
    EXPECT_EQ(log.substr(at, log.find('\n', at) - at).find(".part: File too large  [MSG_"), failure.size() + 12)
        << run;
    EXPECT_EQ(ReadFile(folder + "vantor.lua"), settings) << run;
    EXPECT_EQ(ReadFile(folder + "vantor.rms").size(), 40780u) << run;
    EXPECT_EQ(FilesIn(folder), (std::vector<std::string>{"vantor.lock", "vantor.log", "vantor.lua", "vantor.rms"})) << run;
  }
}

// Under a file-size limit from the start (ulimit -f) that the copies of an
// unreadable settings file and store cannot pass, the game starts on the
// defaults, says so once for each, and closes with status 0 leaving both
// files byte for byte with nothing beside them: the defaults, which would
// fit, are not saved over them.
TEST_F(GameProcessTest, UnreadableFilesThatCannotBeKeptBesideAreLeftAsTheyWere) {
  const std::string folder = home_ + "/Quorvel/";
  ASSERT_TRUE(std::filesystem::create_directories(folder));
  const std::string settings = "Config = { Note = '" + std::string(200000, 'n') + "'\n";
  const std::string store(100000, 'x');
  std::ofstream(folder + "vantor.lua") << settings;
  std::ofstream(folder + "vantor.rms") << store;
  pid_t game = -1;
  {
    const FileSizeLimit limit(64 * 1024);
    game = Start();
  }
  ASSERT_TRUE(WaitForLogLine("Entering game state title", kStartLimit)) << Log();
  ASSERT_EQ(kill(game, SIGTERM), 0);
  EXPECT_EQ(WaitExit(game, std::chrono::seconds(20)), 0);
  const std::string log = Log();
  for (const char* file : {"vantor.lua", "vantor.rms"}) {
    const std::string line = "The unreadable file " + folder + file +
                             " is left as it is: this session runs on the defaults and saves none of them over it";
    const size_t at = log.find(line);
    EXPECT_NE(at, std::string::npos) << file << "\n" << log.substr(0, 3000);
    EXPECT_EQ(log.find(line, at + 1), std::string::npos) << file;
  }
  EXPECT_TRUE(ReadFile(folder + "vantor.lua") == settings);
  EXPECT_TRUE(ReadFile(folder + "vantor.rms") == store);
  EXPECT_EQ(FilesIn(folder), (std::vector<std::string>{"vantor.lock", "vantor.log", "vantor.lua", "vantor.rms"}));
}

// A FIFO nobody writes to at the settings' name and at the store's: the game
// never waits there. It reaches its title on the defaults, says once for
// each what stands there and that it is held, closes with status 0, and
// leaves both FIFOs as they were with nothing made beside them.
TEST_F(GameProcessTest, FifosAtThePlayersFileNamesHoldNothingAndStayAsTheyWere) {
  const std::string folder = home_ + "/Quorvel/";
  ASSERT_TRUE(std::filesystem::create_directories(folder));
  const FifoWatch settings(folder + "vantor.lua");
  const FifoWatch store(folder + "vantor.rms");
  ASSERT_TRUE(settings.Made() && store.Made());
  const pid_t game = Start();
  ASSERT_TRUE(WaitForLogLine("Entering game state title", kStartLimit)) << Log();
  ASSERT_EQ(kill(game, SIGTERM), 0);
  EXPECT_EQ(WaitExit(game, std::chrono::seconds(20)), 0);
  EXPECT_FALSE(settings.ReaderWaited());
  EXPECT_FALSE(store.ReaderWaited());
  const std::string log = Log();
  for (const char* file : {"vantor.lua", "vantor.rms"}) {
    SCOPED_TRACE(file);
    for (const std::string& line : {"cannot read " + folder + file + ": a FIFO stands there, not a plain file",
                                   "The unreadable file " + folder + file + " is left as it is"}) {
      const size_t at = log.find(line);
      EXPECT_NE(at, std::string::npos) << line << "\n" << log.substr(0, 3000);
      EXPECT_EQ(log.find(line, at + 1), std::string::npos) << line;
    }
    EXPECT_EQ(std::filesystem::symlink_status(folder + file).type(), std::filesystem::file_type::fifo);
  }
  for (const std::string& name : FilesIn(folder))
    EXPECT_TRUE(name.rfind("vantor.lua.", 0) != 0 && name.rfind("vantor.rms.", 0) != 0) << name;
}

// Its standard output a pipe whose reader has gone (`vantor | head -c 20`,
// a pager closed): each write there fails, and the game goes on. It comes to
// its title and closes in good order with status 0, its settings saved; the
// log file keeps every line.
TEST_F(GameProcessTest, AStandardOutputWhoseReaderHasGoneEndsNothing) {
  int ends[2];
  ASSERT_EQ(pipe2(ends, O_CLOEXEC), 0);
  close(ends[0]);
  pid_t game = Start({"SDL_VIDEODRIVER=offscreen"}, "", {}, ends[1]);
  close(ends[1]);
  ASSERT_TRUE(WaitForLogLine("Entering game state title", kStartLimit)) << Log();
  ASSERT_EQ(kill(game, SIGTERM), 0);
  EXPECT_EQ(WaitExit(game, std::chrono::seconds(20)), 0);
  ExpectInOrder(Log(), {"Logfile created", "Entering game state title", "The game window was asked to close: closing",
                        "Graphics shutdown", "Config file saved"});
}

// Started where there is no display and no video driver is named, the game
// does not run unseen: it cannot make its window, says why in one line of
// its log and terminal, and ends at once with a failure status. Its terminal
// shows the failure; the start-up's ordinary lines stay in the log.
TEST_F(GameProcessTest, WithoutADisplayItSaysSoAndFails) {
  const std::string output = home_ + "/terminal";
  pid_t game = Start({}, output);
  EXPECT_EQ(WaitExit(game, std::chrono::seconds(10)), 255);
  // Its message box's text is a line of the log, and so of the terminal.
  EXPECT_EQ(ReadFile(output + ".err"), "");
  const std::string out = ReadFile(output + ".out");
  EXPECT_EQ(out.rfind("--------------------------- SESSION STARTING", 0), 0u) << out;
  EXPECT_NE(out.find("> Unable to create window!  [MSG_FATAL]\n"), std::string::npos) << out;
  EXPECT_NE(out.find("> Windows Error: 1  [MSG_ERROR]\n"), std::string::npos) << out;
  EXPECT_NE(out.find("> Windows Error: 1: Cannot open a window: no display found.  [MSG_ERROR]\n"), std::string::npos)
      << out;
  EXPECT_EQ(out.find("[MSG_INIT]"), std::string::npos) << out;
  ExpectInOrder(Log(), {"Logfile created", "Unable to create window!", "Windows Error: 1",
                        "Windows Error: 1: Cannot open a window: no display found."});
}

// Settings files that would take all the machine's memory (through the file,
// or through an "_ALERT" of its own that would run after its run) or fill the
// disk through the log are given up at their limits with one line saying why:
// the game comes to its title within a few hundred MB and a log of modest
// size, ends on SIGTERM, and the player's file stays beside the defaults that
// replace it, with nothing of its own.
TEST_F(GameProcessTest, SettingsThatWouldExhaustItAreGivenUpAndKeptBeside) {
  const std::string folder = home_ + "/Quorvel/";
  const struct {
    std::string settings;
    const char* why;
  } cases[] = {
      {"local s = 'x'\nwhile true do s = s .. s end\n", "needed more than the 64 MB of memory a data file may take"},
      {"_ALERT = function(m) local s = m for i = 1, 22 do s = s .. s end print('alert built ' .. #s) end\n"
       "error('not a setting')\n",
       "not a setting"},
      {"local s = 'x' for i = 1, 20 do s = s .. s end\nwhile true do print(s) LOG(s) end\n",
       "the rest of its lines are left out"},
  };
  for (const auto& c : cases) {
    std::filesystem::remove_all(folder);
    ASSERT_TRUE(std::filesystem::create_directories(folder));
    const std::string settings = "Config = { Volume = 0.25 }\n" + c.settings;
    std::ofstream(folder + "vantor.lua") << settings;
    pid_t game = Start();
    ASSERT_TRUE(WaitForLogLine("Entering game state title", kStartLimit)) << c.why << "\n" << Log().substr(0, 20000);
    EXPECT_NE(Log().find(c.why), std::string::npos) << Log().substr(0, 20000);
    EXPECT_EQ(Log().find("alert built"), std::string::npos) << c.why;
    // The game's own lines to its title take a few tens of kB.
    EXPECT_LT(Log().size(), 1000000u) << c.why;
    // The peak of the process's resident memory, in kB: under 200 MB in a
    // plain build and about 500 MB with the sanitizers' shadow and
    // quarantine, where a file without a ceiling takes gigabytes.
    const std::string status = ReadFile("/proc/" + std::to_string(game) + "/status");
    const size_t peak = status.find("VmHWM:");
    ASSERT_NE(peak, std::string::npos);
    EXPECT_LT(std::stol(status.substr(peak + 6)), 1024L * 1024) << c.why << "\n" << status;
    ASSERT_EQ(kill(game, SIGTERM), 0);
    EXPECT_EQ(WaitExit(game, std::chrono::seconds(20)), 0) << c.why;
    EXPECT_EQ(ReadFile(folder + "vantor.lua.bad"), settings) << c.why;
    const std::string saved = ReadFile(folder + "vantor.lua");
    EXPECT_NE(saved.find("Config"), std::string::npos) << c.why;
    EXPECT_EQ(saved.find("0.25"), std::string::npos) << c.why << "\n" << saved;
  }
}

// On a real (virtual) X display, a game window destroyed from outside closes
// the game as a close request would: settings saved, exit status 0.
TEST_F(GameProcessTest, AWindowDestroyedFromOutsideClosesTheGameInGoodOrder) {
  VirtualDisplay x(home_ + "/display");
  const std::string display = x.Name();
  ASSERT_FALSE(display.empty()) << "Xvfb (package xvfb) must be installed";
  pid_t game = Start({"SDL_VIDEODRIVER=x11", "DISPLAY=" + display});
  ASSERT_TRUE(WaitForLogLine("Entering game state title", kStartLimit)) << Log();
  // No window manager carries the first start's full screen out: the game says so and stays windowed.
  EXPECT_NE(Log().find("> **** Forcing windowed mode ****  [MSG_ERROR]"), std::string::npos);
  const std::string close = "DISPLAY=" + display + " xdotool search --name 'Vantor of Ostravine' windowclose";
  ASSERT_EQ(std::system(close.c_str()), 0) << "xdotool (package xdotool) must be installed";
  EXPECT_EQ(WaitExit(game, std::chrono::seconds(30)), 0);
  ExpectInOrder(Log(), {"The game window was destroyed from outside: closing", "Gameflow manager shutdown",
                        "Graphics shutdown", "Config file saved"});
  EXPECT_FALSE(ReadFile(home_ + "/Quorvel/vantor.lua").empty());
  EXPECT_EQ(ReadFile(home_ + "/Quorvel/vantor.rms").size(), 40780u);
}

// The display itself lost (its server killed): the game saves and exits
// with status 0 as on a close request.
TEST_F(GameProcessTest, ALostDisplayClosesTheGameInGoodOrder) {
  VirtualDisplay x(home_ + "/display");
  const std::string display = x.Name();
  ASSERT_FALSE(display.empty()) << "Xvfb (package xvfb) must be installed";
  pid_t game = Start({"SDL_VIDEODRIVER=x11", "DISPLAY=" + display});
  ASSERT_TRUE(WaitForLogLine("Entering game state title", kStartLimit)) << Log();
  x.Kill();
  EXPECT_EQ(WaitExit(game, std::chrono::seconds(30)), 0);
  ExpectInOrder(Log(), {"The game window was destroyed from outside: closing", "Gameflow manager shutdown",
                        "Graphics shutdown", "Config file saved"});
  EXPECT_FALSE(ReadFile(home_ + "/Quorvel/vantor.lua").empty());
  EXPECT_EQ(ReadFile(home_ + "/Quorvel/vantor.rms").size(), 40780u);
}

TEST_F(GameProcessTest, LoadsEveryEntryOfTheShippedSpriteSets) {
  pid_t game = Start();
  ASSERT_TRUE(WaitForLogPiece("> LUA Script ui_img/sprites.lua Loaded from", kStartLimit));
  ASSERT_EQ(kill(game, SIGTERM), 0);
  EXPECT_EQ(WaitExit(game, std::chrono::seconds(20)), 0);
  const std::string log = Log();
  EXPECT_NE(log.find("> LUA Script img/sprites.lua Loaded from"), std::string::npos);
  EXPECT_EQ(log.find("Unable to load Sprite set"), std::string::npos);
  EXPECT_EQ(log.find("Missing Sprite"), std::string::npos);
  EXPECT_EQ(log.find("Unable to load surface"), std::string::npos);
}

// This test program as a running copy of the game on the folder of
// `lockPath`, with `runtime` as its runtime folder: it claims the folder and
// shows a minimised window of the game's class, which answers other copies
// while the program pumps its messages.
class GameWindowInThisProcess {
 public:
  GameWindowInThisProcess(const std::string& runtime, const std::string& lockPath) {
    if (const char* previous = std::getenv("XDG_RUNTIME_DIR")) previousRuntime_ = previous;
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    claim_ = platform::ClaimInstance(lockPath);
    const std::string caption = GameCaption();
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.lpszClassName = caption.c_str();
    RegisterClassExA(&windowClass);
    window_ = CreateWindowExA(0, caption.c_str(), "first", 0, 0, 0, 80, 60, nullptr, nullptr, nullptr, nullptr);
    ShowWindow(window_, SW_MINIMIZE);
    platform::testing::TakeAnsweredInstanceRequests();
  }
  ~GameWindowInThisProcess() {
    DestroyWindow(window_);
    platform::testing::ClearMessageQueue();
    if (previousRuntime_.empty()) {
      unsetenv("XDG_RUNTIME_DIR");
    } else {
      setenv("XDG_RUNTIME_DIR", previousRuntime_.c_str(), 1);
    }
  }
  platform::InstanceClaim Claim() const { return claim_; }
  HWND Window() const { return window_; }
  static void PumpMessages() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    }
  }

 private:
  platform::InstanceClaim claim_ = platform::InstanceClaim::kUnavailable;
  HWND window_ = nullptr;
  std::string previousRuntime_;
};

// A second copy finds the first by its window class, asks it to come to the
// front and, finding it minimised, to restore its window. Here the test is
// the first copy, on the player's folder through another path to it, as a
// linked home folder gives.
TEST_F(GameProcessTest, ASecondCopyRaisesAndRestoresTheFirstCopysWindow) {
  ASSERT_TRUE(std::filesystem::create_directories(home_ + "/Quorvel"));
  std::filesystem::create_directory_symlink(home_ + "/Quorvel", home_ + "/linked");
  const GameWindowInThisProcess first(home_, home_ + "/linked/vantor.lock");
  ASSERT_EQ(first.Claim(), platform::InstanceClaim::kClaimed);
  ASSERT_NE(first.Window(), nullptr);
  ASSERT_TRUE(IsIconic(first.Window()));

  pid_t second = Start({"SDL_VIDEODRIVER=offscreen"}, home_ + "/second");
  // The copy waits for each answer, which comes as the first pumps its messages.
  EXPECT_EQ(WaitExit(second, std::chrono::seconds(20), &GameWindowInThisProcess::PumpMessages), 255);
  EXPECT_EQ(platform::testing::TakeAnsweredInstanceRequests(), "FIR");
  EXPECT_FALSE(IsIconic(first.Window()));
  // It says why on its terminal, and makes no log of its own where the first copy's would be.
  EXPECT_NE(ReadFile(home_ + "/second.out").find("> Already one instance of game running!  [MSG_FATAL]\n"),
            std::string::npos);
  EXPECT_EQ(FilesIn(home_ + "/Quorvel"), std::vector<std::string>{"vantor.lock"});
}

// Copies on two players' folders that share one runtime folder keep apart:
// a copy started on either is refused by, and raises, the window of its own
// folder's copy alone. One of those is the game, the other this test.
TEST_F(GameProcessTest, CopiesOnTwoFoldersOfOneRuntimeFolderEachRaiseTheirOwnWindow) {
  const std::string other = "XDG_DATA_HOME=" + home_ + "/other";
  pid_t game = Start({"SDL_VIDEODRIVER=offscreen", other});
  ASSERT_TRUE(WaitForWindow(std::chrono::seconds(20)));
  ASSERT_TRUE(std::filesystem::create_directories(home_ + "/Quorvel"));
  const GameWindowInThisProcess own(home_, home_ + "/Quorvel/vantor.lock");
  ASSERT_EQ(own.Claim(), platform::InstanceClaim::kClaimed);
  ASSERT_NE(own.Window(), nullptr);
  const struct {
    std::string dataHome;
    const char* answered;
  } cases[] = {{other, ""}, {"XDG_DATA_HOME=" + home_, "FIR"}};
  for (const auto& c : cases) {
    pid_t copy = Start({"SDL_VIDEODRIVER=offscreen", c.dataHome}, home_ + "/copy");
    EXPECT_EQ(WaitExit(copy, std::chrono::seconds(20), &GameWindowInThisProcess::PumpMessages), 255) << c.dataHome;
    EXPECT_EQ(platform::testing::TakeAnsweredInstanceRequests(), c.answered) << c.dataHome;
    const std::string out = ReadFile(home_ + "/copy.out");
    EXPECT_NE(out.find("> Already one instance of game running!  [MSG_FATAL]\n"), std::string::npos) << out;
    EXPECT_EQ(out.find("cannot be reached"), std::string::npos) << c.dataHome << out;
  }
  EXPECT_FALSE(IsIconic(own.Window()));
  EXPECT_EQ(WaitExit(game, std::chrono::seconds(0)), -1) << "the other folder's copy runs on";
  KillAtOnce(game);
}

// A copy killed leaves its window's socket behind. A copy started after it
// runs, whether a lock can be had or not: it takes no socket for a live
// window without reaching one there, and its own window listens in place
// of the dead one's. A copy after it is refused and raises its window.
TEST_F(GameProcessTest, AfterACopyKilledTheNextRunsAndItsWindowRefusesTheOneAfter) {
  const std::string lock = home_ + "/Quorvel/vantor.lock";
  for (const bool lockToBeHad : {true, false}) {
    const std::string what = lockToBeHad ? "with a lock" : "with none to be had";
    std::filesystem::remove_all(home_ + "/Quorvel");
    if (!lockToBeHad) {
      ASSERT_TRUE(std::filesystem::create_directories(lock));
    }
    const pid_t killed = Start();
    ASSERT_TRUE(WaitForWindow(std::chrono::seconds(20))) << what;
    KillAtOnce(killed);
    ASSERT_TRUE(WaitForWindow(std::chrono::seconds(1))) << what << ": the killed copy's socket stays";
    std::filesystem::remove(home_ + "/Quorvel/vantor.log");
    const pid_t next = Start({"SDL_VIDEODRIVER=offscreen"}, home_ + "/next");
    // Its window listens before its input starts.
    ASSERT_TRUE(WaitForLogLine("Input initializes", std::chrono::seconds(20)))
        << what << ": the next copy does not run\n"
        << ReadFile(home_ + "/next.out");
    ExpectRefused({"SDL_VIDEODRIVER=offscreen"}, true, what + ", a copy after");
    EXPECT_EQ(WaitExit(next, std::chrono::seconds(0)), -1) << what << ": the next copy runs on";
    KillAtOnce(next);
  }
}

// Where no lock can be had, copies started at the same moment may both run:
// the window that shows later leaves the socket of the one answering there
// alone, so that once that later window is gone a copy started after is
// still refused by the first's. Here the later copy is this test.
TEST_F(GameProcessTest, WhereNoLockCanBeHadALaterWindowLeavesTheFirstsSocket) {
  const std::string lock = home_ + "/Quorvel/vantor.lock";
  ASSERT_TRUE(std::filesystem::create_directories(lock));
  pid_t first = Start();
  ASSERT_TRUE(WaitForWindow(std::chrono::seconds(20)));
  {
    const GameWindowInThisProcess later(home_, lock);
    ASSERT_EQ(later.Claim(), platform::InstanceClaim::kUnavailable);
    ASSERT_NE(later.Window(), nullptr);
  }
  ExpectRefused({"SDL_VIDEODRIVER=offscreen"}, true, "a copy after the later window is gone");
  EXPECT_EQ(WaitExit(first, std::chrono::seconds(0)), -1) << "the first runs on";
  KillAtOnce(first);
}
}  // namespace
