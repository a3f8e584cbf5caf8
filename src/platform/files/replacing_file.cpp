#include "platform/files/replacing_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "platform/files/replacing_file_testing.h"

namespace platform {

namespace {

int g_writesToShortenAt = 0;  // the seam's countdown; 0: none
bool g_nextTagFixed = false;  // the seam's tag for the next part name
uint64_t g_nextTag = 0;
testing::NewNameWay g_firstWay = testing::NewNameWay::kRenameWithoutReplacing;  // the seam's first way offered
void (*g_atPartMoment[2])(const std::string&) = {};  // the seam's calls, by moment

void ReachPartMoment(testing::PartMoment moment, const std::string& part) {
  if (const auto call = g_atPartMoment[static_cast<int>(moment)]) call(part);
}

// A part name is the path's, a dot, this many lower-case hex digits, and this.
constexpr int kTagDigits = 12;
constexpr char kPartEnd[] = ".part";

// A write at the file's offset, or at `at` when that is not negative.
ssize_t SystemWrite(int fd, const char* data, size_t size, off_t at = -1) {
  if (g_writesToShortenAt > 0 && --g_writesToShortenAt == 0) size /= 2;
  ssize_t written;
  do {
    written = at < 0 ? ::write(fd, data, size) : ::pwrite(fd, data, size, at);
  } while (written < 0 && errno == EINTR);
  return written;
}

// The ways of naming a new file a file system may lack; the seam makes the
// first ones fail as they do there.
int RenameWithoutReplacing(const std::string& from, const std::string& to) {
  if (g_firstWay > testing::NewNameWay::kRenameWithoutReplacing) {
    errno = EINVAL;
    return -1;
  }
  return ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
}
int HardLink(const std::string& from, const std::string& to) {
  if (g_firstWay > testing::NewNameWay::kHardLink) {
    errno = EPERM;
    return -1;
  }
  return ::link(from.c_str(), to.c_str());
}

// Whether a call failed as the file system does not offer it at all, rather
// than refusing it for this name.
bool NotOffered(int error) {
  return error == EINVAL || error == ENOSYS || error == EOPNOTSUPP || error == EPERM || error == EMLINK;
}

// Gives the part file the name `path` while nothing holds it, file or link,
// by the first way the file system offers: a rename that refuses to replace
// (most local file systems), a hard link (network shares that refuse that
// rename), else the name taken by an exclusive creation and the part renamed
// over that empty file of ours (no hard links either). The name never holds
// a part-written file: at worst, a process ended between the last two steps
// leaves it empty. Errno is set on failure, EEXIST when the name was taken.
bool NameNew(const std::string& part, const std::string& path) {
  if (RenameWithoutReplacing(part, path) == 0) return true;
  if (!NotOffered(errno)) return false;
  // The part's own name, left beside the link, goes with the stale parts.
  if (HardLink(part, path) == 0) return true;
  if (!NotOffered(errno)) return false;
  const int claim = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (claim < 0) return false;
  ::close(claim);
  if (std::rename(part.c_str(), path.c_str()) == 0) return true;
  const int error = errno;
  ::unlink(path.c_str());
  errno = error;
  return false;
}

// A name beside `path` that no earlier file is likely to hold; the open
// still refuses one that exists.
std::string PartName(const std::string& path) {
  thread_local std::mt19937_64 random{std::random_device{}()};
  const uint64_t drawn = g_nextTagFixed ? g_nextTag : random();
  g_nextTagFixed = false;
  char tag[24];
  std::snprintf(tag, sizeof tag, ".%0*llx", kTagDigits, static_cast<unsigned long long>(drawn & 0xFFFFFFFFFFFFull));
  return path + tag + kPartEnd;
}

// Removes the part file `name` of the folder `dirFd` when its writer is gone:
// its lock is free, and the name still leads to the file locked (no writer
// made a new part there meanwhile). Only a plain file is opened, never a
// link nor a FIFO or device. It is opened for writing, which a lock on a
// network share needs, else (a read-only part, of a copy keeping its
// original's bits) for reading, which a local file system's lock takes. A
// part whose lock cannot be had, a file system offering none too, stays.
void RemoveIfStale(int dirFd, const char* name) {
  struct stat named {};
  if (::fstatat(dirFd, name, &named, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(named.st_mode)) return;
  constexpr int kFlags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  int fd = ::openat(dirFd, name, O_RDWR | kFlags);
  if (fd < 0 && errno == EACCES) fd = ::openat(dirFd, name, O_RDONLY | kFlags);
  if (fd < 0) return;
  struct stat locked {};
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &locked) == 0 &&
      ::fstatat(dirFd, name, &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_dev == locked.st_dev &&
      named.st_ino == locked.st_ino)
    ::unlinkat(dirFd, name, 0);
  ::close(fd);
}

}  // namespace

bool ReplacingFile::IsPartName(const std::string& name, const std::string& file) {
  const size_t tagAt = file.size() + 1;
  const size_t endAt = tagAt + kTagDigits;
  if (name.size() != endAt + sizeof kPartEnd - 1 || name.compare(0, file.size(), file) != 0 ||
      name[file.size()] != '.' || name.compare(endAt, std::string::npos, kPartEnd) != 0)
    return false;
  return std::all_of(name.begin() + tagAt, name.begin() + endAt,
                     [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

namespace testing {
void ShortenWrite(int nth) { g_writesToShortenAt = nth > 0 ? nth : 0; }
void FixNextPartTag(uint64_t tag) {
  g_nextTag = tag;
  g_nextTagFixed = true;
}
void OfferNewNameWaysFrom(NewNameWay way) { g_firstWay = way; }
void AtPartMoment(PartMoment moment, void (*call)(const std::string& part)) {
  g_atPartMoment[static_cast<int>(moment)] = call;
}
}  // namespace testing

ReplacingFile::~ReplacingFile() { Abandon(); }

bool ReplacingFile::Open(const std::string& path, Link link) {
  if (IsOpen()) {
    error_ = "cannot open " + path + ": " + path_ + " is open already";
    return false;
  }
  path_ = path;
  error_.clear();
  failed_ = false;
  permissions_ = -1;
  buffer_.clear();
  buffer_.reserve(kBufferSize);
  if (link == Link::kFollowed && !FollowLink()) return false;
  // Exclusive creation never opens what is already there, link or file; a
  // name taken (a part file some earlier run left) is passed over, and so is
  // one another writer's cleaning took for stale before this one locked it.
  for (int attempt = 0; attempt < 16; ++attempt) {
    partPath_ = PartName(path_);
    fd_ = ::open(partPath_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd_ < 0 && errno != EEXIST) break;
    if (fd_ < 0) continue;
    ReachPartMoment(testing::PartMoment::kMade, partPath_);
    if (LockPart()) return true;
    ::close(fd_);
    fd_ = -1;
    errno = ENOENT;
  }
  FailCall("cannot create", partPath_);
  partPath_.clear();
  return false;
}

// Link by link, as the system would: a relative link leads on from its own
// folder. Where a link leads to nothing yet, a first save makes the file, as
// a reader takes such a link for a file not made yet.
bool ReplacingFile::FollowLink() {
  constexpr int kMostLinks = 40;  // the system's own bound on a path's links
  std::string file = path_;
  for (int links = 0;; ++links) {
    struct stat status {};
    // A link to nothing ends where the file is to be made, if it can be.
    const bool there = ::lstat(file.c_str(), &status) == 0;
    if (!there || !S_ISLNK(status.st_mode)) {
      if (links == 0 || !there || S_ISREG(status.st_mode)) break;
      Fail("cannot replace " + file + ", where the link " + path_ + " leads: no plain file stands there");
      return false;
    }
    char target[PATH_MAX];
    const ssize_t length = links < kMostLinks ? ::readlink(file.c_str(), target, sizeof target) : -1;
    if (length < 0) {
      if (links == kMostLinks) errno = ELOOP;
      FailCall("cannot follow the link", path_);
      return false;
    }
    const std::string next(target, static_cast<size_t>(length));
    file = next[0] == '/' ? next : file.substr(0, file.rfind('/') + 1) + next;
  }
  path_ = file;
  return true;
}

// The lock is what tells another writer's cleaning that this part's writer
// lives. Between the creation and the lock that cleaning may have taken the
// part for stale; once locked, the part keeps its name till this writer lets
// it go. A file system offering no lock leaves the part unlocked, which no
// cleaning removes then.
bool ReplacingFile::LockPart() const {
  while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
  }
  struct stat status {};
  return ::fstat(fd_, &status) == 0 && status.st_nlink > 0;
}

void ReplacingFile::Write(const void* data, size_t size) {
  const char* bytes = static_cast<const char*>(data);
  while (IsOpen() && !failed_ && size > 0) {
    const size_t piece = std::min(size, kBufferSize - buffer_.size());
    buffer_.insert(buffer_.end(), bytes, bytes + piece);
    bytes += piece;
    size -= piece;
    if (buffer_.size() == kBufferSize) Flush();
  }
}

bool ReplacingFile::WriteAt(uint64_t offset, const void* data, size_t size) {
  if (!IsOpen() || !Flush()) return false;
  if (offset > static_cast<uint64_t>(std::numeric_limits<off_t>::max()) - size) {
    error_ = "cannot write " + partPath_ + ": offset " + std::to_string(offset) + " out of reach";
    return false;
  }
  const char* bytes = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t written = SystemWrite(fd_, bytes, size, static_cast<off_t>(offset));
    if (written <= 0) {
      error_ = "cannot write " + partPath_ + ": " + (written < 0 ? std::strerror(errno) : "no byte taken");
      return false;
    }
    bytes += written;
    offset += static_cast<uint64_t>(written);
    size -= static_cast<size_t>(written);
  }
  return true;
}

bool ReplacingFile::Flush() {
  if (!failed_ && !buffer_.empty()) {
    const ssize_t written = SystemWrite(fd_, buffer_.data(), buffer_.size());
    if (written < 0) {
      FailCall("cannot write", partPath_);
    } else if (static_cast<size_t>(written) != buffer_.size()) {
      Fail("cannot write all of " + partPath_ + ": " + std::to_string(written) + " of " +
           std::to_string(buffer_.size()) + " bytes taken");
    }
  }
  buffer_.clear();
  return !failed_;
}

bool ReplacingFile::Commit() { return Finish(true); }

bool ReplacingFile::CommitNew() { return Finish(false); }

bool ReplacingFile::Finish(bool replace) {
  if (!IsOpen()) {
    error_ = "cannot replace " + path_ + ": no file is open";
    return false;
  }
  if (Flush()) TakePermissions(replace);
  if (!failed_ && ::fsync(fd_) != 0) FailCall("cannot write", partPath_);
  // The lock goes with the part's last descriptor: a copy of it keeps the
  // part marked live, past the close that reports the last write's failure,
  // until it has its new name or is gone.
  const int lockHolder = ::fcntl(fd_, F_DUPFD_CLOEXEC, 0);
  if (::close(fd_) != 0) FailCall("cannot close", partPath_);
  fd_ = -1;
  ReachPartMoment(testing::PartMoment::kClosed, partPath_);
  if (!failed_) {
    if (replace && std::rename(partPath_.c_str(), path_.c_str()) != 0) FailCall("cannot replace", path_);
    if (!replace && !NameNew(partPath_, path_)) FailCall("cannot make", path_);
  }
  if (failed_) ::unlink(partPath_.c_str());
  if (lockHolder >= 0) ::close(lockHolder);
  partPath_.clear();
  if (!failed_) RemoveStaleParts();
  return !failed_;
}

void ReplacingFile::TakePermissions(bool replace) {
  mode_t bits = static_cast<mode_t>(permissions_);
  if (permissions_ < 0) {
    // A link counts as what it leads to: the file the player sees there.
    struct stat old {};
    if (!replace || ::stat(path_.c_str(), &old) != 0 || !S_ISREG(old.st_mode)) return;
    bits = old.st_mode & 0777;
  }
  // A file system that keeps no permissions (FAT) may refuse the change;
  // the save is worth more than bits it cannot hold anyway.
  (void)::fchmod(fd_, bits);
}

// The part files of a save that never came to its commit (the process
// killed on the way) would stay for good. Only plain files of this writer's
// naming whose writer is gone go: a link is left, whatever it leads to.
void ReplacingFile::RemoveStaleParts() const {
  const size_t slash = path_.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path_.substr(0, slash);
  const std::string file = slash == std::string::npos ? path_ : path_.substr(slash + 1);
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  while (const dirent* entry = ::readdir(dir)) {
    if (IsPartName(entry->d_name, file)) RemoveIfStale(::dirfd(dir), entry->d_name);
  }
  ::closedir(dir);
}

void ReplacingFile::Abandon() {
  if (!IsOpen()) return;
  ::close(fd_);
  fd_ = -1;
  ::unlink(partPath_.c_str());
  partPath_.clear();
  buffer_.clear();
}

void ReplacingFile::Fail(const std::string& reason) {
  if (!failed_) error_ = reason;
  failed_ = true;
}

void ReplacingFile::FailCall(const char* what, const std::string& file) {
  Fail(std::string(what) + " " + file + ": " + std::strerror(errno));
}

}  // namespace platform
