#include "platform/files/reading_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "fifo_watch.h"
#include "read_file.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;

// A socket bound at `path` while it lives.
class BoundSocket {
 public:
  explicit BoundSocket(const std::string& path) : fd_(socket(AF_UNIX, SOCK_STREAM, 0)) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    bound_ = fd_ >= 0 && bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  }
  ~BoundSocket() {
    if (fd_ >= 0) close(fd_);
  }
  bool Bound() const { return bound_; }

 private:
  int fd_;
  bool bound_ = false;
};

// Only a plain file, or a link to one, is opened, and read as any file is;
// what else stands at the name is refused at once, saying what it is, and a
// FIFO is never waited at. Nothing there at all is told apart: a first start
// meets it.
TEST(ReadingFileTest, OnlyAPlainFileIsOpenedAndNothingElseIsWaitedFor) {
  TempFolder folder;
  const std::string plain = (folder.Path() / "plain").string();
  std::ofstream(plain, std::ios::binary) << "Config = {}";
  fs::permissions(plain, fs::perms(0640));
  const struct {
    const char* what;
    std::function<bool(const std::string&)> make;  // puts it at the name
    const char* refusal;                            // empty: the plain file is read
    bool missing;
  } cases[] = {
      {"plain file", [&](const std::string& at) { return fs::copy_file(plain, at); }, "", false},
      {"link to a plain file", [&](const std::string& at) { return symlink(plain.c_str(), at.c_str()) == 0; }, "", false},
      {"nothing", [](const std::string&) { return true; }, "No such file or directory", true},
      {"link to nothing", [](const std::string& at) { return symlink("none", at.c_str()) == 0; },
       "No such file or directory", true},
      {"folder", [](const std::string& at) { return fs::create_directory(at); }, "a folder stands there, not a plain file",
       false},
      {"link to a device that reads without end", [](const std::string& at) { return symlink("/dev/zero", at.c_str()) == 0; },
       "a device stands there, not a plain file", false},
      {"socket", [](const std::string& at) { return BoundSocket(at).Bound(); },
       "No such device or address", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = (folder.Path() / "vantor.lua").string();
    ASSERT_TRUE(c.make(path));
    platform::ReadingFile file;
    const bool opened = file.Open(path);
    EXPECT_EQ(file.Missing(), c.missing);
    if (*c.refusal) {
      EXPECT_FALSE(opened);
      EXPECT_FALSE(file.IsOpen());
      EXPECT_EQ(file.Error(), "cannot read " + path + ": " + c.refusal);
    } else {
      ASSERT_TRUE(opened) << file.Error();
      EXPECT_EQ(file.Size(), 11u);
      EXPECT_EQ(file.Permissions(), 0640u);
      // Handed over, it blocks as any descriptor does.
      EXPECT_EQ(fcntl(file.Descriptor(), F_GETFL) & O_NONBLOCK, 0);
      std::unique_ptr<FILE, int (*)(FILE*)> stream(file.ReleaseStream(), &std::fclose);
      ASSERT_NE(stream, nullptr);
      char text[32] = {};
      EXPECT_EQ(std::fread(text, 1, sizeof text, stream.get()), 11u);
      EXPECT_STREQ(text, "Config = {}");
      EXPECT_FALSE(file.IsOpen());
    }
    fs::remove_all(path);
  }

  // A FIFO, with no writer: an open that waited would stop here for good.
  const std::string path = (folder.Path() / "vantor.rms").string();
  FifoWatch fifo(path);
  ASSERT_TRUE(fifo.Made());
  platform::ReadingFile file;
  EXPECT_FALSE(file.Open(path));
  EXPECT_FALSE(file.Missing());
  EXPECT_EQ(file.Error(), "cannot read " + path + ": a FIFO stands there, not a plain file");
  EXPECT_FALSE(fifo.ReaderWaited());
}

}  // namespace
