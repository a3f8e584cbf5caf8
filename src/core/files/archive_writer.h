// Writes a resource archive the reader accepts: entries are streamed to a
// part file beside the archive as they are added, then the packed directory
// and the header; the finished file then takes the archive's name whole, so
// a game reading the old archive meanwhile never meets a half-written one.
#pragma once
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "platform/files/replacing_file.h"

namespace vfs {

class ArchiveWriter {
 public:
  ArchiveWriter() = default;
  ArchiveWriter(const ArchiveWriter&) = delete;
  ArchiveWriter& operator=(const ArchiveWriter&) = delete;

  // Creates the part file; false, with a logged line, when it cannot.
  bool Open(const std::string& path);
  // Appends one entry, zlib-packed when that makes it smaller. False, with a
  // logged line and nothing written, for a name the reader could not serve
  // (empty, over 255 bytes, or a case variant of an earlier name), or when
  // the archive would outgrow 32-bit offsets or the write fails.
  bool Add(const std::string& name, const unsigned char* bytes, uint32_t size);
  // Writes the directory and the header and puts the archive in place.
  // Given up before (or failing), the writer leaves the old archive as it was.
  bool Finish();

 private:
  bool Fail(const std::string& reason);

  std::string path_;
  platform::ReplacingFile file_;
  uint64_t end_ = 0;
  std::vector<unsigned char> directory_;
  std::set<uint32_t> keys_;
};

}  // namespace vfs
