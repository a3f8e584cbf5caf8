#include "platform/files/appending_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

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

// True when the folder the path names an entry of is the caller's own.
bool InOwnFolder(const std::string& path) {
  const size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  struct stat info {};
  return ::stat(folder.c_str(), &info) == 0 && info.st_uid == ::geteuid();
}

// Removes what stands at the name and keeps it from being opened (`reason`),
// when that may go: whatever but a plain file of the name alone (a link
// goes, never what it points at); and, in the caller's own folder, a file of
// the caller's own it may not write when the file starts empty anyway, or
// an empty folder. True when the name is free.
bool RemoveInTheWay(const std::string& path, int reason, bool startEmpty) {
  if (reason == ELOOP || reason == ENXIO) return ::unlink(path.c_str()) == 0 || errno == ENOENT;
  struct stat info {};
  if ((reason != EACCES && reason != EISDIR) || !InOwnFolder(path) || ::lstat(path.c_str(), &info) != 0) return false;
  if (reason == EISDIR) return S_ISDIR(info.st_mode) && ::rmdir(path.c_str()) == 0;
  return startEmpty && S_ISREG(info.st_mode) && info.st_uid == ::geteuid() && ::unlink(path.c_str()) == 0;
}

}  // namespace

FILE* OpenAppendingFile(const std::string& path, bool startEmpty) {
  int fd = OpenExisting(path);
  if (fd < 0) {
    const int reason = errno;
    // Made exclusively, so that a link put back meanwhile is never opened.
    if (RemoveInTheWay(path, reason, startEmpty))
      fd = ::open(path.c_str(), kAppend | O_CREAT | O_EXCL, 0644);
    else
      errno = reason;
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
