// A plain file opened for reading, never anything else standing at its name.
// A FIFO there would hold the open, and every read after it, until some
// writer came; a device could feed the reads without end; a folder reads
// nothing. The name is opened without waiting and whatever it holds is
// looked at before a byte is read: only a plain file (or a link to one) is
// taken, and read as any file is.
#pragma once
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace platform {

class ReadingFile {
 public:
  ReadingFile() = default;
  // Closes a file not handed over.
  ~ReadingFile();
  ReadingFile(const ReadingFile&) = delete;
  ReadingFile& operator=(const ReadingFile&) = delete;

  // Opens the plain file at `path`. False, with Error() saying why, when
  // nothing is there (see Missing), something else is, or it cannot be
  // opened; a file open before is closed either way.
  bool Open(const std::string& path);
  // Whether the last Open failed because nothing stands at the path (no
  // file, or a link to none): what a first start meets.
  bool Missing() const { return missing_; }
  bool IsOpen() const { return fd_ >= 0; }
  // The file's size and permission bits (rwx for owner, group and others)
  // as they were when it was opened.
  uint64_t Size() const { return size_; }
  mode_t Permissions() const { return permissions_; }
  // Reads up to `size` bytes, fewer only at the file's end or on an error
  // (then Error() says so).
  size_t Read(void* data, size_t size);
  int Descriptor() const { return fd_; }
  // Hands the file over as a stream for binary reading that the caller
  // closes; null, with Error(), when none can be made (the file is closed).
  FILE* ReleaseStream();
  void Close();
  // The last failure, with the file it concerns; empty before any.
  const std::string& Error() const { return error_; }

 private:
  void FailCall(const char* what);

  int fd_ = -1;
  std::string path_;
  std::string error_;
  bool missing_ = false;
  uint64_t size_ = 0;
  mode_t permissions_ = 0;
};

}  // namespace platform
