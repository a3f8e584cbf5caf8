// One running copy per folder of files: the claim on the lock file there.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/fsuid.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/platform_report.h"
#include "platform/window/win32.h"
#include "read_file.h"
#include "temp_folder.h"

namespace {
std::vector<std::string> g_reports;
void KeepReport(const char*, int, const char* text) { g_reports.emplace_back(text); }

// True when another open of the file at `path` could take its lock now.
bool LockIsFree(const std::string& path) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool free = flock(fd, LOCK_EX | LOCK_NB) == 0;
  close(fd);
  return free;
}

class InstanceClaimTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_reports.clear();
    platform::SetReportSink(&KeepReport);
  }
  void TearDown() override { platform::SetReportSink(nullptr); }
  std::string InFolder(const std::string& name) const { return (folder_.Path() / name).string(); }
  TempFolder folder_;
};

// The claim is taken at once and held: no other copy can take it after.
TEST_F(InstanceClaimTest, AFreeLockIsTakenAndHeld) {
  const std::string lock = InFolder("game.lock");
  EXPECT_EQ(platform::ClaimInstance(lock), platform::InstanceClaim::kClaimed);
  EXPECT_TRUE(std::filesystem::is_regular_file(lock));
  EXPECT_FALSE(LockIsFree(lock));
  EXPECT_TRUE(g_reports.empty());
  EXPECT_EQ(platform::InstanceClaimFailure(), "");
}

// A lock file the player made read-only is still taken where the file
// system carries the lock out on any open file.
TEST_F(InstanceClaimTest, AReadOnlyLockFileIsTakenAndHeld) {
  const std::string lock = InFolder("game.lock");
  ASSERT_EQ(close(open(lock.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0400)), 0);
  // As the player the file belongs to: root could write to it anyway.
  constexpr uid_t kPlayer = 65534;
  const bool asRoot = geteuid() == 0;
  if (asRoot) {
    ASSERT_EQ(chown(folder_.Path().c_str(), kPlayer, kPlayer), 0);
    ASSERT_EQ(chown(lock.c_str(), kPlayer, kPlayer), 0);
    setfsuid(kPlayer);
  }
  const platform::InstanceClaim claim = platform::ClaimInstance(lock);
  if (asRoot) setfsuid(0);
  EXPECT_EQ(claim, platform::InstanceClaim::kClaimed) << platform::InstanceClaimFailure();
  EXPECT_FALSE(LockIsFree(lock));
}

// A home on a read-only mount (a live system's, a share mounted so) still
// has its lock taken: the lock file standing there is opened for reading.
// The mount is made in a mount namespace of a child's own.
TEST_F(InstanceClaimTest, ALockFileOnAReadOnlyMountIsTakenAndHeld) {
  enum Outcome { kClaimedAndHeld = 0, kNoMount, kNotReadOnly, kNotClaimed, kNotHeld };
  const std::string lock = InFolder("game.lock");
  ASSERT_EQ(close(open(lock.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600)), 0);
  const std::string folder = folder_.Path().string();
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
        mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
      _exit(kNoMount);
    if (open(lock.c_str(), O_RDWR | O_CLOEXEC) >= 0 || errno != EROFS) _exit(kNotReadOnly);
    if (platform::ClaimInstance(lock) != platform::InstanceClaim::kClaimed) _exit(kNotClaimed);
    _exit(LockIsFree(lock) ? kNotHeld : kClaimedAndHeld);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == kNoMount) GTEST_SKIP() << "no mount namespace can be made here";
  EXPECT_EQ(WEXITSTATUS(status), kClaimedAndHeld);
}

// A lock another copy holds refuses this one, which finds no window of that
// copy when none answers.
TEST_F(InstanceClaimTest, ALockHeldElsewhereRefusesTheClaim) {
  const std::string lock = InFolder("game.lock");
  int other = open(lock.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0600);
  ASSERT_GE(other, 0);
  ASSERT_EQ(flock(other, LOCK_EX | LOCK_NB), 0);
  EXPECT_EQ(platform::ClaimInstance(lock), platform::InstanceClaim::kHeldElsewhere);
  EXPECT_EQ(FindWindowA("instance claim test", nullptr), nullptr);
  EXPECT_TRUE(g_reports.empty());
  EXPECT_EQ(platform::InstanceClaimFailure(), "");
  close(other);
}

// Whatever but a plain file stands at the lock's name is neither followed
// nor waited on: the claim cannot be had, keeps why for the log (before
// which it says nothing), and the copy is not kept from running. A link's
// target is neither made nor locked.
TEST_F(InstanceClaimTest, NothingButAPlainFileIsTakenForTheLock) {
  const std::string lock = InFolder("game.lock");
  const std::string target = InFolder("elsewhere");
  const struct {
    const char* what;
    std::function<void()> make;
    const char* why;
  } cases[] = {
      {"a link to a file", [&] { std::ofstream(target) << "kept"; std::filesystem::create_symlink(target, lock); },
       "a link stands there"},
      {"a dangling link", [&] { std::filesystem::create_symlink(target, lock); }, "a link stands there"},
      {"a pipe", [&] { ASSERT_EQ(mkfifo(lock.c_str(), 0600), 0); }, "no plain file stands there"},
      {"a folder", [&] { std::filesystem::create_directory(lock); }, "Is a directory"},
      {"no folder", [&] {}, "No such file or directory"},
  };
  for (const auto& c : cases) {
    std::filesystem::remove_all(folder_.Path());
    if (std::string(c.what) != "no folder") std::filesystem::create_directory(folder_.Path());
    c.make();
    g_reports.clear();
    EXPECT_EQ(platform::ClaimInstance(lock), platform::InstanceClaim::kUnavailable) << c.what;
    EXPECT_TRUE(g_reports.empty()) << c.what;
    EXPECT_EQ(platform::InstanceClaimFailure(),
              "The lock file " + lock + " cannot be had (" + c.why +
                  "): another copy of the program on the same files is kept out only once this one's window shows");
    const bool linkToFile = std::string(c.what) == "a link to a file";
    EXPECT_EQ(std::filesystem::exists(target), linkToFile) << c.what;
    if (linkToFile) {
      EXPECT_EQ(ReadFile(target), "kept");
      EXPECT_TRUE(LockIsFree(target));
    }
  }
  std::filesystem::create_directory(folder_.Path());
}
}  // namespace
