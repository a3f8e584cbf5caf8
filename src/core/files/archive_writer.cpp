/*
 * Builds an archive in the layout the reader checks. Open reserves room for the header. Each Add
 * packs one entry, writes its data after the previous entry's and appends its record to an
 * in-memory directory. Finish packs that directory after the data, writes the header at offset 0
 * and commits the file. Add's checks match the reader's: a name whose NUL fits its field, a key no
 * earlier name has, and offsets within 32 bits.
 */
#include "core/files/archive_writer.h"

#include <zlib.h>

#include <cstring>

#include "core/files/archive.h"
#include "core/text/crc32.h"
#include "core/log.h"
#include "platform/codecs/little_endian.h"

namespace vfs {

namespace {
constexpr uint64_t kOffsetLimit = 0xFFFFFFFFull;

// The zlib stream of `bytes`, empty when zlib fails.
std::vector<unsigned char> Pack(const unsigned char* bytes, uint64_t size) {
  // The buffer is sized by compressBound for the worst case, then shrunk to the stream's length.
  std::vector<unsigned char> packed(::compressBound(static_cast<uLong>(size)));
  uLongf length = static_cast<uLongf>(packed.size());
  if (::compress2(packed.data(), &length, bytes, static_cast<uLong>(size), Z_BEST_COMPRESSION) != Z_OK)
    return {};
  packed.resize(length);
  return packed;
}
}  // namespace

bool ArchiveWriter::Fail(const std::string& reason) {
  LOG_LINE(MSG_ERROR, "Unable to write archive " + path_ + " : " + reason);
  return false;
}

bool ArchiveWriter::Open(const std::string& path) {
  path_ = path;
  if (!file_.Open(path)) return Fail(file_.Error());
  // The first entry's data starts right after the header, which is written last.
  end_ = arc::kHeaderSize;
  return true;
}

bool ArchiveWriter::Add(const std::string& name, const unsigned char* bytes, uint32_t size) {
  if (!file_.IsOpen()) return Fail("not open");
  // A name shorter than kNameSize leaves room for the NUL the reader looks for.
  if (name.empty() || name.size() >= arc::kNameSize || name.find('\0') != std::string::npos)
    return Fail("unusable entry name " + name);
  const uint32_t key = num::NameKey(name);
  // Two names with the same key clash, even when the names differ.
  if (keys_.count(key)) return Fail("name " + name + " clashes with an earlier one");

  std::vector<unsigned char> packed = Pack(bytes, size);
  // Data is stored packed only when that is strictly smaller: 100 bytes packing to 100 are stored
  // raw, with the flag clear.
  const bool usePacked = !packed.empty() && packed.size() < size;
  const unsigned char* stored = usePacked ? packed.data() : bytes;
  const uint64_t storedSize = usePacked ? packed.size() : size;
  // Every offset and size must fit the archive's 32-bit fields.
  if (end_ + storedSize > kOffsetLimit) return Fail("too large at " + name);
  // An empty entry may come without a buffer at all: nothing to write.
  if (storedSize > 0 && !file_.WriteAt(end_, stored, storedSize))
    return Fail("write failed at " + name + ": " + file_.Error());
  // Only a written entry takes its name: the header counts the names.
  keys_.insert(key);

  // The record is zero-filled, so the name is NUL-padded.
  unsigned char entry[arc::kEntrySize] = {};
  std::memcpy(entry, name.data(), name.size());
  platform::Store32(entry + arc::kOffsetField, static_cast<uint32_t>(end_));
  platform::Store32(entry + arc::kStoredSizeField, static_cast<uint32_t>(storedSize));
  platform::Store32(entry + arc::kSizeField, size);
  entry[arc::kFlagsField] = usePacked ? arc::kPacked : 0;
  directory_.insert(directory_.end(), entry, entry + sizeof entry);
  end_ += storedSize;
  return true;
}

bool ArchiveWriter::Finish() {
  if (!file_.IsOpen()) return Fail("not open");
  // The directory goes right after the last entry's data, so its offset is end_.
  std::vector<unsigned char> packed = Pack(directory_.data(), directory_.size());
  if (packed.empty()) return Fail("directory does not pack");
  if (directory_.size() > kOffsetLimit || end_ + packed.size() > kOffsetLimit)
    return Fail("too large for its directory");

  unsigned char header[arc::kHeaderSize] = {};
  platform::Store32(header, arc::kMagic);
  platform::Store32(header + 4, arc::kVersion);
  // Each written entry added one key, so this is the count the reader checks against the
  // directory's size.
  platform::Store32(header + 8, static_cast<uint32_t>(keys_.size()));
  platform::Store32(header + 12, static_cast<uint32_t>(end_));
  platform::Store32(header + 16, static_cast<uint32_t>(packed.size()));
  platform::Store32(header + 20, static_cast<uint32_t>(directory_.size()));
  // The header goes last; on any failed write the part file is abandoned.
  if (!file_.WriteAt(end_, packed.data(), packed.size()) || !file_.WriteAt(0, header, sizeof header)) {
    file_.Abandon();
    return Fail("write failed: " + file_.Error());
  }
  if (!file_.Commit()) return Fail(file_.Error());
  return true;
}

}  // namespace vfs
