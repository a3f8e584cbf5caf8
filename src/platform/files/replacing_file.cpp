#include "platform/files/replacing_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

#include "platform/files/replacing_file_testing.h"

namespace platform {

namespace {

int g_writesToShortenAt = 0;  // the seam's countdown; 0: none

ssize_t SystemWrite(int fd, const char* data, size_t size) {
  if (g_writesToShortenAt > 0 && --g_writesToShortenAt == 0) size /= 2;
  ssize_t written;
  do {
    written = ::write(fd, data, size);
  } while (written < 0 && errno == EINTR);
  return written;
}

// A name beside `path` that no earlier file is likely to hold; the open
// still refuses one that exists.
std::string PartName(const std::string& path) {
  thread_local std::mt19937_64 random{std::random_device{}()};
  char tag[24];
  std::snprintf(tag, sizeof tag, ".%012llx", static_cast<unsigned long long>(random() & 0xFFFFFFFFFFFFull));
  return path + tag + ".part";
}

}  // namespace

namespace testing {
void ShortenWrite(int nth) { g_writesToShortenAt = nth > 0 ? nth : 0; }
}  // namespace testing

ReplacingFile::~ReplacingFile() { Abandon(); }

bool ReplacingFile::Open(const std::string& path) {
  if (IsOpen()) {
    error_ = "cannot open " + path + ": " + path_ + " is open already";
    return false;
  }
  path_ = path;
  error_.clear();
  failed_ = false;
  buffer_.clear();
  buffer_.reserve(kBufferSize);
  // Exclusive creation never opens what is already there, link or file; a
  // name taken (a part file some earlier run left) is passed over.
  for (int attempt = 0; attempt < 16; ++attempt) {
    partPath_ = PartName(path);
    fd_ = ::open(partPath_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd_ >= 0) return true;
    if (errno != EEXIST) break;
  }
  FailCall("cannot create", partPath_);
  partPath_.clear();
  return false;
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

bool ReplacingFile::Commit() {
  if (!IsOpen()) {
    error_ = "cannot replace " + path_ + ": no file is open";
    return false;
  }
  if (Flush() && ::fsync(fd_) != 0) FailCall("cannot write", partPath_);
  if (::close(fd_) != 0) FailCall("cannot close", partPath_);
  fd_ = -1;
  if (!failed_ && std::rename(partPath_.c_str(), path_.c_str()) != 0) FailCall("cannot replace", path_);
  if (failed_) ::unlink(partPath_.c_str());
  partPath_.clear();
  return !failed_;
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
