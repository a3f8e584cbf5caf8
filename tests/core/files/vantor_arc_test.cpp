// Runs the vantor-arc tool against a second, independent implementation of
// the archive format (a Python script in the test data).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "core/files/vfs_test_support.h"
#include "full_disk.h"
#include "read_file.h"

namespace {
using namespace vfs_test;
namespace fs = std::filesystem;

int Shell(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()); }

std::string Tool() { return std::string(VANTOR_BINARY_DIR) + "/vantor-arc"; }
std::string Independent() { return std::string("python3 ") + VANTOR_TEST_DATA + "/cras_archive.py"; }

// Every regular file below `root`, by relative name.
std::map<std::string, Bytes> Tree(const std::string& root) {
  std::map<std::string, Bytes> files;
  for (const auto& item : fs::recursive_directory_iterator(root))
    if (item.is_regular_file()) files[fs::relative(item.path(), root).generic_string()] = ReadWhole(item.path().string());
  return files;
}

// Starts the tool with `args` as a shell does: the signals a write can raise
// at their defaults, whatever this program set; standard output and error
// both into `output`. Given a `gate`, the tool starts only once a line can be
// read from it, so that several start at the same moment.
pid_t Start(const std::vector<std::string>& args, const std::string& output, int gate = -1) {
  std::string shell = "/bin/sh", waitThenRun = "-c", script = "read -r line; exec \"$0\" \"$@\"";
  std::string program = Tool();
  std::vector<std::string> words = args;
  std::vector<char*> argv;
  if (gate >= 0) argv = {shell.data(), waitThenRun.data(), script.data()};
  argv.push_back(program.data());
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (gate >= 0) posix_spawn_file_actions_adddup2(&actions, gate, 0);
  posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t reset;
  sigemptyset(&reset);
  sigaddset(&reset, SIGXFSZ);
  sigaddset(&reset, SIGPIPE);
  posix_spawnattr_setsigdefault(&attributes, &reset);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
  pid_t pid = -1;
  EXPECT_EQ(posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), environ), 0);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

// The exit status of the started tool, or 1000 and the signal that ended it.
int Finish(pid_t pid) {
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
}

class VantorArcTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fs::exists(Tool())) << "build the vantor-arc target first";
    dir.Write("content/scripts/console.lua", Text("dofile('scripts/ui.lua')\n"));
    dir.Write("content/Ui_Img/Title.PNG", Noise(40000, 5));
    dir.Write("content/ui/loading.ui", Text(std::string(30000, 'u')));
    dir.Write("content/sounds/empty.ogg", {});
    dir.Write("content/deep/er/still/x.dat", Noise(16385, 6));
  }
  std::string At(const std::string& name) const { return dir.Path() + "/" + name; }
  ScratchDir dir;
};

TEST_F(VantorArcTest, ExtractsAnIndependentlyWrittenArchiveByteExact) {
  ASSERT_EQ(Shell(Independent() + " write " + At("content") + " " + At("other.arc")), 0);
  ASSERT_EQ(Shell(Tool() + " extract " + At("other.arc") + " " + At("out")), 0);
  EXPECT_EQ(Tree(At("out")), Tree(At("content")));
}

TEST_F(VantorArcTest, PacksWhatTheIndependentReaderReadsByteExact) {
  ASSERT_EQ(Shell(Tool() + " pack " + At("content") + " " + At("content/zev.arc")), 0);
  ASSERT_EQ(Shell(Independent() + " read " + At("content/zev.arc") + " " + At("out")), 0);
  std::map<std::string, Bytes> packed = Tree(At("content"));
  packed.erase("zev.arc");  // the archive does not pack itself
  EXPECT_EQ(Tree(At("out")), packed);
  EXPECT_EQ(Shell(Tool() + " list " + At("content/zev.arc")), 0);
}

TEST_F(VantorArcTest, LeavesOutWhatTheGameWritesAtRunTime) {
  const std::map<std::string, Bytes> content = Tree(At("content"));
  dir.Write("content/screenshot_20260101_120000_001.bmp", Noise(3000, 7));
  dir.Write("content/mini_screenshot_20260101_120000_002.bmp", Noise(800, 8));
  dir.Write("content/memory.log", Text("Memory report"));
  dir.Write("content/profile.csv", Text("name,calls"));
  dir.Write("content/ui_img/screenshot_frame.png", Noise(500, 9));  // content that only looks alike
  ASSERT_EQ(Shell(Tool() + " pack " + At("content") + " " + At("v.arc")), 0);
  ASSERT_EQ(Shell(Tool() + " extract " + At("v.arc") + " " + At("out")), 0);
  std::map<std::string, Bytes> expected = content;
  expected["ui_img/screenshot_frame.png"] = Noise(500, 9);
  EXPECT_EQ(Tree(At("out")), expected);
}

TEST_F(VantorArcTest, RefusesCaseVariantNamesWhenPacking) {
  dir.Write("content/scripts/CONSOLE.lua", Text("shadowed"));
  EXPECT_NE(Shell(Tool() + " pack " + At("content") + " " + At("v.arc")), 0);
}

// Every name below `root`, links by what they hold, plain files by their
// bytes: what a write through a link or out of a folder would change.
std::map<std::string, Bytes> Everything(const std::string& root) {
  std::map<std::string, Bytes> found;
  for (const auto& item : fs::recursive_directory_iterator(root)) {
    const std::string name = item.path().lexically_relative(root).generic_string();
    if (item.is_symlink())
      found[name] = Text("link to " + fs::read_symlink(item.path()).string());
    else if (item.is_regular_file())
      found[name] = ReadWhole(item.path().string());
  }
  return found;
}

// Entry names reach no file outside the target folder: none climbs out of
// it, by name or through a link on the way, nor writes through a link or a
// second name that stands at the name; such a name's file is replaced whole.
TEST_F(VantorArcTest, ExtractKeepsEntriesInsideTheTargetFolder) {
  dir.Write("outside/secret.txt", Text("secret"));
  dir.Write("outside/shared.txt", Text("shared"));
  fs::create_directories(At("outside/deep"));
  fs::create_directories(At("target/sub"));
  fs::create_directory_symlink(At("outside/deep"), At("target/linked"));
  fs::create_directory_symlink("../../outside", At("target/sub/up"));
  fs::create_symlink(At("outside/secret.txt"), At("target/victim.txt"));
  fs::create_hard_link(At("outside/shared.txt"), At("target/shared.txt"));
  const std::map<std::string, Bytes> outside = Everything(At("outside"));
  const std::string refused[] = {
      "../escaped.txt",       At("absolute.txt"),   "sub/../../escaped.txt", "./sub/./x.txt",
      "sub//x.txt",           "sub/",               "back\\..\\escaped.txt", "linked/x.txt",
      "sub/up/deep/x.txt",    "linked/../escaped.txt",
  };
  CraftedArchive archive{{Plain("fine/inside.txt", Text("in")), Plain("victim.txt", Text("entry")),
                          Plain("shared.txt", Text("entry too"))}};
  for (const std::string& name : refused) archive.entries.push_back(Plain(name, Text("out")));
  const std::string arc = dir.Write("escape.arc", archive.Build());

  EXPECT_NE(Shell(Tool() + " extract " + arc + " " + At("target")), 0);
  EXPECT_FALSE(fs::exists(At("escaped.txt")));
  EXPECT_FALSE(fs::exists(At("absolute.txt")));
  EXPECT_EQ(Everything(At("outside")), outside);
  EXPECT_EQ(Everything(At("target")), (std::map<std::string, Bytes>{{"fine/inside.txt", Text("in")},
                                                                      {"linked", Text("link to " + At("outside/deep"))},
                                                                      {"shared.txt", Text("entry too")},
                                                                      {"sub/up", Text("link to ../../outside")},
                                                                      {"victim.txt", Text("entry")}}));
}

// The archive's file as the system has it: a new pack is a new file.
ino_t FileId(const std::string& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 ? status.st_ino : 0;
}

// Sets the file's modification time.
void Date(const std::string& path, const timespec& when) {
  const timespec times[2] = {{0, UTIME_OMIT}, when};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

timespec ModifiedAt(const std::string& path) {
  struct stat status {};
  EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
  return status.st_mtim;
}

// What each change does to the folder, or to the packer, decides alone
// whether the archive is packed again: the archive then holds the folder as
// it is, and the next update leaves it.
TEST_F(VantorArcTest, UpdatePacksOnlyWhenTheFolderChanged) {
  const std::string arc = At("content/zev.arc");
  std::string packer = Tool();
  const auto update = [&] { return Shell(packer + " update " + At("content") + " " + arc); };
  // What a pack that never finished leaves beside the archive: neither
  // packed nor a change.
  dir.Write("content/zev.arc.0123456789ab.part", Noise(100, 3));
  const auto holdsTheFolder = [&] {
    fs::remove_all(At("out"));
    EXPECT_EQ(Shell(Tool() + " extract " + arc + " " + At("out")), 0);
    std::map<std::string, Bytes> content = Tree(At("content"));
    content.erase("zev.arc");
    content.erase("zev.arc.0123456789ab.part");
    EXPECT_EQ(Tree(At("out")), content);
  };
  ASSERT_EQ(update(), 0);
  holdsTheFolder();

  const ino_t packed = FileId(arc);
  ASSERT_EQ(update(), 0);
  EXPECT_EQ(FileId(arc), packed) << "nothing changed, yet the folder was packed again";

  const std::pair<const char*, std::function<void()>> changes[] = {
      {"a file's bytes, its size kept", [&] { dir.Write("content/ui/loading.ui", Text(std::string(30000, 'v'))); }},
      {"a file added", [&] { dir.Write("content/ui/added.ui", Text("new")); }},
      {"a file removed", [&] { fs::remove(At("content/sounds/empty.ogg")); }},
      {"a file renamed", [&] { fs::rename(At("content/deep/er/still/x.dat"), At("content/deep/er/still/y.dat")); }},
      {"a file of another size, dated before the archive",
       [&] {
         timespec before = ModifiedAt(arc);
         before.tv_sec -= 3600;
         dir.Write("content/scripts/console.lua", Text("dofile('scripts/other.lua')\n"));
         Date(At("content/scripts/console.lua"), before);
       }},
      {"the last file in name order removed",
       [&] {
         std::map<std::string, Bytes> content = Tree(At("content"));
         content.erase("zev.arc");
         content.erase("zev.arc.0123456789ab.part");
         ASSERT_EQ(content.rbegin()->first, "ui/loading.ui");
         fs::remove(At("content/ui/loading.ui"));
       }},
      {"the packer rebuilt, the folder as it was",
       [&] {
         packer = At("rebuilt/vantor-arc");
         fs::create_directories(At("rebuilt"));
         fs::copy_file(Tool(), packer);
       }},
  };
  for (const auto& [change, make] : changes) {
    SCOPED_TRACE(change);
    const ino_t before = FileId(arc);
    make();
    ASSERT_EQ(update(), 0);
    EXPECT_NE(FileId(arc), before) << "the change was not packed";
    holdsTheFolder();
    const ino_t after = FileId(arc);
    ASSERT_EQ(update(), 0);
    EXPECT_EQ(FileId(arc), after);
  }
}

// The size of the part file a pack is writing beside `archive`, or -1 when
// there is none.
int64_t PartFileSize(const std::string& archive) {
  const fs::path path(archive);
  for (const auto& item : fs::directory_iterator(path.parent_path())) {
    if (platform::ReplacingFile::IsPartName(item.path().filename(), path.filename())) {
      std::error_code gone;
      const uintmax_t size = fs::file_size(item.path(), gone);
      if (!gone) return static_cast<int64_t>(size);
    }
  }
  return -1;
}

// A file saved while a pack runs, after the pack read it, is packed by the
// next update. The pack is held once it has read the file and before its
// last writes; the file is saved meanwhile, its size kept.
TEST_F(VantorArcTest, AFileSavedWhileAPackRunsIsPackedByTheNextUpdate) {
  using std::chrono::milliseconds;
  const std::string arc = At("content/zev.arc");
  const std::string saved = At("content/0saved.txt");  // the first file read
  constexpr size_t kLong = 4 << 20;                     // the last, long to pack
  dir.Write("content/zz/long.dat", Noise(kLong, 13));
  const auto packedText = [&] {
    fs::remove_all(At("out"));
    EXPECT_EQ(Shell(Tool() + " extract " + arc + " " + At("out")), 0);
    return ReadWhole(At("out/0saved.txt"));
  };
  // A pack caught between reading the file and its last writes; a round
  // whose timing misses that is tried again.
  bool caught = false;
  for (int round = 0; round < 10 && !caught; ++round) {
    dir.Write("content/0saved.txt", Text("before"));
    fs::remove(arc);
    const pid_t pack = Start({"pack", At("content"), arc}, At("output.txt"));
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (PartFileSize(arc) < 0 && !fs::exists(arc) && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(milliseconds(1));
    std::this_thread::sleep_for(milliseconds(20));
    ASSERT_EQ(::kill(pack, SIGSTOP), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(pack, &status, WUNTRACED), pack);
    const int64_t written = PartFileSize(arc);
    const bool beforeItsLastWrites = WIFSTOPPED(status) && written >= 0 && written < static_cast<int64_t>(kLong);
    dir.Write("content/0saved.txt", Text("during"));
    // The pack's writes from here on are dated later by the files' clock.
    std::this_thread::sleep_for(milliseconds(20));
    if (WIFSTOPPED(status)) {
      ::kill(pack, SIGCONT);
      ASSERT_EQ(Finish(pack), 0);
    }
    caught = beforeItsLastWrites && packedText() == Text("before");
  }
  ASSERT_TRUE(caught) << "no pack was caught between reading the file and its last writes";
  const ino_t packed = FileId(arc);
  ASSERT_EQ(Shell(Tool() + " update " + At("content") + " " + arc), 0);
  EXPECT_NE(FileId(arc), packed) << "the file saved while the pack ran was not packed";
  EXPECT_EQ(packedText(), Text("during"));
}

// Two packs of one folder into one archive started at the same moment (the
// game's start script run twice at once), round after round: both succeed,
// as neither removes the part file the other is writing, and the archive
// holds the folder with no part file left beside it.
TEST_F(VantorArcTest, TwoPacksOfOneFolderStartedAtOnceBothSucceed) {
  dir.Write("content/zz/long.dat", Noise(4 << 20, 13));  // long to pack: the packs overlap
  const std::string arc = At("content/zev.arc");
  for (int round = 0; round < 4; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    int gate[2];
    ASSERT_EQ(::pipe2(gate, O_CLOEXEC), 0);
    const std::string outputs[] = {At("output0.txt"), At("output1.txt")};
    std::vector<pid_t> packs;
    for (const std::string& output : outputs) packs.push_back(Start({"pack", At("content"), arc}, output, gate[0]));
    ::close(gate[0]);
    // Each waits at the gate, which then opens for both at once.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(::write(gate[1], "\n\n", 2), 2);
    ::close(gate[1]);
    for (size_t i = 0; i < packs.size(); ++i) EXPECT_EQ(Finish(packs[i]), 0) << ReadFile(outputs[i]);
    fs::remove_all(At("out"));
    ASSERT_EQ(Shell(Tool() + " extract " + arc + " " + At("out")), 0);
    std::map<std::string, Bytes> content = Tree(At("content"));
    EXPECT_EQ(content.erase("zev.arc"), 1u);
    EXPECT_EQ(Tree(At("out")), content);
  }
}

// Under a file-size limit (ulimit -f) that a write ends at, so that the next
// starts past it where the system raises SIGXFSZ, the tool fails and says
// why, with no part file left and the file it would have replaced as it was.
TEST_F(VantorArcTest, AFileSizeLimitFailsTheToolWithNothingLeftBehind) {
  constexpr size_t kLimit = platform::ReplacingFile::kBufferSize;
  dir.Write("content/zz/big.dat", Noise(kFileOfManyWrites, 11));
  fs::create_directories(At("arcs"));
  ASSERT_EQ(Shell(Tool() + " pack " + At("content") + " " + At("arcs/old.arc")), 0);
  dir.Write("target/zz/big.dat", Noise(kFileOfManyWrites, 12));
  struct Case {
    const char* command;
    std::string source, destination, kept;  // `kept`: the file it would replace
  };
  const Case cases[] = {
      {"pack", At("content"), At("arcs/old.arc"), At("arcs/old.arc")},
      {"extract", At("arcs/old.arc"), At("target"), At("target/zz/big.dat")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    const Bytes kept = ReadWhole(c.kept);
    const std::vector<std::string> before = FilesIn(fs::path(c.kept).parent_path());
    pid_t tool = -1;
    {
      const FileSizeLimit limit(kLimit);
      tool = Start({c.command, c.source, c.destination}, At("output.txt"));
    }
    ASSERT_GT(tool, 0);
    EXPECT_EQ(Finish(tool), 1);
    const std::string output = ReadFile(At("output.txt"));
    EXPECT_NE(output.find(".part: File too large"), std::string::npos) << output;
    EXPECT_EQ(ReadWhole(c.kept), kept);
    EXPECT_EQ(FilesIn(fs::path(c.kept).parent_path()), before);
  }
  // Nor is a listing cut short by it a success.
  pid_t tool = -1;
  {
    const FileSizeLimit limit(10);
    tool = Start({"list", At("arcs/old.arc")}, At("listing.txt"));
  }
  EXPECT_EQ(Finish(tool), 1);
}

TEST_F(VantorArcTest, RefusesBadUsageAndUnreadableArchives) {
  EXPECT_NE(Shell(Tool()), 0);
  EXPECT_NE(Shell(Tool() + " list " + At("missing.arc")), 0);
  EXPECT_NE(Shell(Tool() + " pack " + At("missing") + " " + At("x.arc")), 0);
}

}  // namespace
