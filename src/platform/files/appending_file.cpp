#include "platform/files/appending_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

namespace {

constexpr int kAppend = O_WRONLY | O_APPEND | O_CLOEXEC | O_NOFOLLOW;

// The name's own plain file, or -1 with errno ELOOP when something else
// stands there (ENXIO: a pipe without a reader, or a socket). O_NONBLOCK
// keeps a pipe from holding the open up.
int OpenExisting(const std::string& path) {
  int fd = ::open(path.c_str(), kAppend | O_CREAT | O_NONBLOCK, 0644);
  if (fd < 0) return -1;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_nlink != 1) {
    ::close(fd);
    errno = ELOOP;
    return -1;
  }
  ::fcntl(fd, F_SETFL, O_APPEND);  // blocking again
  return fd;
}

}  // namespace

FILE* OpenAppendingFile(const std::string& path, bool startEmpty) {
  int fd = OpenExisting(path);
  if (fd < 0 && (errno == ELOOP || errno == ENXIO)) {
    // Whatever stands there is not ours to write through: the entry goes
    // (a link goes, never what it points at) and a new file takes its name.
    // Made exclusively, so that a link put back meanwhile is never opened.
    if (::unlink(path.c_str()) == 0 || errno == ENOENT)
      fd = ::open(path.c_str(), kAppend | O_CREAT | O_EXCL, 0644);
  }
  if (fd < 0) return nullptr;
  if (startEmpty && ::ftruncate(fd, 0) != 0) {
    const int reason = errno;
    ::close(fd);
    errno = reason;
    return nullptr;
  }
  FILE* file = ::fdopen(fd, "a");
  if (!file) {
    const int reason = errno;
    ::close(fd);
    errno = reason;
  }
  return file;
}

}  // namespace platform
