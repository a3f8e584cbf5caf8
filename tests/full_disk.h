// A disk that fills up under a save, the ways a saver must notice: a
// file-size limit of the process that a write crosses (each write past it
// fails, as on a full disk, and so does every later one); one that a write
// ends at, so that the next starts past it, where the system raises SIGXFSZ
// (see platform::FailWritesInsteadOfSignals); and one write in the middle
// of a file taken only in part while every write after it and the last
// flush go through. The last two need a file of more than three of the
// replacing file's buffers (kFileOfManyWrites), so that writes follow the
// first.
#pragma once
#include <sys/resource.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/files/write_signals.h"
#include "platform/files/replacing_file.h"
#include "platform/files/replacing_file_testing.h"

// While it lives, no file of the process grows past the size given: a write
// past it fails as on a full disk, as it does in the game (see
// platform::FailWritesInsteadOfSignals), instead of ending the program.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(size_t bytes) {
    platform::FailWritesInsteadOfSignals();
    getrlimit(RLIMIT_FSIZE, &old_);
    rlimit limited = old_;
    limited.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limited);
  }
  ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &old_); }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit old_{};
};

enum class DiskFault { kFileSizeLimit, kFileSizeLimitAtAWritesEnd, kShortWriteInTheMiddle };
constexpr DiskFault kDiskFaults[] = {DiskFault::kFileSizeLimit, DiskFault::kFileSizeLimitAtAWritesEnd,
                                     DiskFault::kShortWriteInTheMiddle};
constexpr size_t kFileOfManyWrites = 3 * platform::ReplacingFile::kBufferSize + 1;

inline const char* NameOf(DiskFault fault) {
  switch (fault) {
    case DiskFault::kFileSizeLimit: return "file-size limit";
    case DiskFault::kFileSizeLimitAtAWritesEnd: return "file-size limit at a write's end";
    default: return "short write in the middle";
  }
}

// While it lives, saves meet the fault; `limitBytes` is the file-size limit's
// that a write crosses.
class FullDisk {
 public:
  FullDisk(DiskFault fault, size_t limitBytes) {
    if (fault == DiskFault::kFileSizeLimit) limit_.emplace(limitBytes);
    if (fault == DiskFault::kFileSizeLimitAtAWritesEnd) limit_.emplace(platform::ReplacingFile::kBufferSize);
    if (fault == DiskFault::kShortWriteInTheMiddle) platform::testing::ShortenWrite(2);
  }
  ~FullDisk() { platform::testing::ShortenWrite(0); }
  FullDisk(const FullDisk&) = delete;
  FullDisk& operator=(const FullDisk&) = delete;

 private:
  std::optional<FileSizeLimit> limit_;
};

// The names in the folder, sorted: what a save leaves beside its file.
inline std::vector<std::string> FilesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}
