#include "platform/files/reading_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {

namespace {
// What stands at a name instead of a plain file, as a reader is told.
const char* KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  return "no plain file";
}
}  // namespace

ReadingFile::~ReadingFile() { Close(); }

bool ReadingFile::Open(const std::string& path) {
  Close();
  path_ = path;
  error_.clear();
  missing_ = false;
  size_ = 0;
  permissions_ = 0;
  // Without O_NONBLOCK the open of a FIFO waits for a writer; O_NOCTTY keeps
  // a terminal at the name from becoming the game's own.
  fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd_ < 0) {
    missing_ = errno == ENOENT || errno == ENOTDIR;
    FailCall("cannot read");
    return false;
  }
  struct stat info {};
  if (::fstat(fd_, &info) != 0) {
    FailCall("cannot read");
    Close();
    return false;
  }
  if (!S_ISREG(info.st_mode)) {
    error_ = "cannot read " + path + ": " + KindOf(info.st_mode) + " stands there, not a plain file";
    Close();
    return false;
  }
  // Reads of a plain file never wait; the flag goes all the same, so that a
  // stream made of the file reads as any other does.
  const int flags = ::fcntl(fd_, F_GETFL);
  if (flags < 0 || ::fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    FailCall("cannot read");
    Close();
    return false;
  }
  size_ = static_cast<uint64_t>(info.st_size);
  permissions_ = info.st_mode & 0777;
  return true;
}

size_t ReadingFile::Read(void* data, size_t size) {
  char* bytes = static_cast<char*>(data);
  size_t got = 0;
  while (IsOpen() && got < size) {
    const ssize_t read = ::read(fd_, bytes + got, size - got);
    if (read < 0 && errno == EINTR) continue;
    if (read < 0) FailCall("cannot read");
    if (read <= 0) break;
    got += static_cast<size_t>(read);
  }
  return got;
}

FILE* ReadingFile::ReleaseStream() {
  if (!IsOpen()) return nullptr;
  FILE* stream = ::fdopen(fd_, "rb");
  if (!stream) {
    FailCall("cannot read");
    Close();
    return nullptr;
  }
  fd_ = -1;
  return stream;
}

void ReadingFile::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

void ReadingFile::FailCall(const char* what) { error_ = std::string(what) + " " + path_ + ": " + std::strerror(errno); }

}  // namespace platform
