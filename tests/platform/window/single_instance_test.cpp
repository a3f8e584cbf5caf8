// One running copy per folder of files: the claim on the lock file there.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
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
  close(other);
}

// Whatever but a plain file stands at the lock's name is neither followed
// nor waited on: the claim cannot be had, says so once, and the copy is not
// kept from running. A link's target is neither made nor locked.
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
    ASSERT_EQ(g_reports.size(), 1u) << c.what;
    EXPECT_EQ(g_reports[0], "The lock file " + lock + " cannot be had (" + c.why +
                                "): another copy of the program on the same files is not kept out");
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
