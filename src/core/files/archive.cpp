/*
 * Reads a resource archive made of a header, the entry data and one zlib-packed directory of
 * fixed-size records, each giving an entry's name, offset, stored size, size and flags.
 * LoadArchive keeps the file open and fills the directory. GetFile then finds an entry by key,
 * reads it, inflating packed ones, and hands the caller its own buffer, caching small entries for
 * later calls. Offsets and sizes are checked against the file's size before allocating or reading,
 * and each refusal logs one line.
 */
#include "core/files/archive.h"

#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "core/log.h"
#include "core/memory/mem_tracker.h"
#include "core/files/vfs.h"
#include "platform/codecs/little_endian.h"
#include "platform/files/reading_file.h"

namespace vfs {

void Archive::FreeBuffer::operator()(unsigned char* p) const { TRACKED_FREE(p); }

// malloc(0) may answer null; a zero-length buffer still gets one byte.
Archive::Buffer Archive::Allocate(uint64_t size) {
  return Buffer(static_cast<unsigned char*>(TRACKED_MALLOC(size ? size : 1)));
}

ArchiveEntry::~ArchiveEntry() { TRACKED_FREE(cache); }

Archive::~Archive() {
  if (file_) std::fclose(file_);
}

bool Archive::Refuse(const std::string& reason) {
  LOG_LINE(MSG_ERROR, "Unable to load archive " + path_ + reason);
  return false;
}

bool Archive::LoadArchive(const std::string& path) {
  path_ = path;
  platform::ReadingFile reading;
  // A missing file is refused with no reason appended to the line.
  if (!reading.Open(path)) return Refuse(reading.Missing() ? std::string() : " : " + reading.Error());
  fileSize_ = reading.Size();
  file_ = reading.ReleaseStream();
  if (!file_) return Refuse(" : " + reading.Error());

  unsigned char header[arc::kHeaderSize];
  if (!ReadAt(0, header, sizeof header)) return Refuse(" : short header");
  // The header holds the magic at 0 and the version at 4, then the entry count, directory offset,
  // and packed and unpacked directory sizes at 8 to 20.
  if (platform::Load32(header + 4) != arc::kVersion) return Refuse(" : illegal version number");
  if (platform::Load32(header) != arc::kMagic) return Refuse(" : illegal magic number");
  return ReadDirectory(header);
}

bool Archive::ReadDirectory(const unsigned char* header) {
  const uint64_t count = platform::Load32(header + 8);
  const uint64_t offset = platform::Load32(header + 12);
  const uint64_t stored = platform::Load32(header + 16);
  const uint64_t unpacked = count * arc::kEntrySize;
  if (platform::Load32(header + 20) != unpacked) return Refuse(" : directory size disagrees with entry count");
  // The sum is done in 64 bits, so an offset near 4 GiB cannot wrap past the check.
  if (offset + stored > fileSize_) return Refuse(" : directory runs past the end of the file");
  // An archive with no entries needs no directory at all.
  if (count == 0 && stored == 0) return true;
  // This bounds the unpacked allocation by the packed size, so a few stored bytes cannot ask for a
  // huge buffer.
  if (unpacked > stored * arc::kMaxInflateRatio) return Refuse(" : directory does not inflate");

  Buffer packed = Allocate(stored);
  Buffer entries = Allocate(unpacked);
  if (!packed || !entries) return Refuse(" : out of memory");
  if (!ReadAt(offset, packed.get(), static_cast<uint32_t>(stored))) return Refuse(" : directory read failed");
  uLongf produced = static_cast<uLongf>(unpacked);
  // The inflated directory must fill exactly count records, no fewer.
  if (::uncompress(entries.get(), &produced, packed.get(), static_cast<uLong>(stored)) != Z_OK ||
      produced != unpacked)
    return Refuse(" : directory does not inflate");

  for (uint64_t i = 0; i < count; ++i) {
    const unsigned char* raw = entries.get() + i * arc::kEntrySize;
    // Each name must end in a NUL within its kNameSize-byte field.
    const void* end = std::memchr(raw, 0, arc::kNameSize);
    if (!end) {
      directory_.Clear();  // a refused archive serves nothing
      return Refuse(" : entry name without terminator");
    }
    const std::string name(reinterpret_cast<const char*>(raw), static_cast<const unsigned char*>(end) - raw);
    // The first entry of a name wins; a later case variant is unreachable.
    if (directory_.Find(name)) continue;
    auto entry = std::make_unique<ArchiveEntry>();
    entry->name = name;
    entry->dataOffset = platform::Load32(raw + arc::kOffsetField);
    entry->storedSize = platform::Load32(raw + arc::kStoredSizeField);
    entry->size = platform::Load32(raw + arc::kSizeField);
    entry->flags = raw[arc::kFlagsField];
    // release hands the pointer to the directory, which keeps it from here on.
    directory_.Add(name, entry.release());
  }
  return true;
}

// Contains and GetFile look entries up by key, not by name.
bool Archive::Contains(uint32_t key) const { return directory_.Entries().count(key) != 0; }

bool Archive::GetFile(uint32_t key, FileData& file) {
  auto found = directory_.Entries().find(key);
  if (found == directory_.Entries().end()) return false;
  ArchiveEntry& entry = *found->second;
  Buffer bytes;
  if (!entry.cache) {
    // Only an entry with no cache is read from the file.
    bytes = ReadEntry(entry);
    if (!bytes) return false;
  }
  // A small entry keeps what was read as its cache and hands out a copy; a
  // large one hands out what was read, as it would a copy of a cache freed
  // at once.
  if (entry.size <= arc::kCacheLimit) {
    if (!entry.cache) entry.cache = bytes.release();
    bytes = Allocate(entry.size);
    if (!bytes) {
      // The cache stays for the next call; only this copy failed.
      FailEntry(entry, " : out of memory");
      return false;
    }
    std::memcpy(bytes.get(), entry.cache, entry.size);
  }
  // Whatever file held before is released, then file holds the new buffer.
  file.Release();
  file.size = entry.size;
  file.data = bytes.release();
  return true;
}

Archive::Buffer Archive::ReadEntry(ArchiveEntry& entry) {
  if (!entry.IsPacked()) {
    // The sum is done in 64 bits, so offset plus size cannot wrap past the check.
    if (uint64_t{entry.dataOffset} + entry.size > fileSize_)
      return FailEntry(entry, " : data runs past the end of the archive");
    Buffer data = Allocate(entry.size);
    if (!data) return FailEntry(entry, " : out of memory");
    if (!ReadAt(entry.dataOffset, data.get(), entry.size)) return FailEntry(entry, " : read failed");
    return data;
  }

  if (uint64_t{entry.dataOffset} + entry.storedSize > fileSize_)
    return FailEntry(entry, " : data runs past the end of the archive");
  // The stream cannot yield more than the ratio allows, so a larger size
  // field needs no larger buffer.
  const uint64_t capacity = std::min<uint64_t>(entry.size, entry.storedSize * arc::kMaxInflateRatio);
  Buffer packed = Allocate(entry.storedSize);
  Buffer data = Allocate(capacity);
  if (!packed || !data) return FailEntry(entry, " : out of memory");
  if (!ReadAt(entry.dataOffset, packed.get(), entry.storedSize)) return FailEntry(entry, " : read failed");
  uLongf produced = static_cast<uLongf>(capacity);
  // uncompress fails rather than write past capacity, so a stream longer than the buffer is
  // refused.
  if (::uncompress(data.get(), &produced, packed.get(), entry.storedSize) != Z_OK)
    return FailEntry(entry, " : data does not inflate");
  // A stream shorter than the size field is served at the length it has.
  entry.size = static_cast<uint32_t>(produced);
  return data;
}

Archive::Buffer Archive::FailEntry(const ArchiveEntry& entry, const std::string& reason) {
  LOG_LINE(MSG_ERROR, "Unable to read " + entry.name + " from archive " + path_ + reason);
  // A null Buffer lets every caller return this directly as its own failure.
  return nullptr;
}

bool Archive::ReadAt(uint64_t offset, void* buffer, uint32_t length) {
  if (std::fseek(file_, static_cast<long>(offset), SEEK_SET) != 0) return false;
  // A failed seek and a short read both give false.
  return std::fread(buffer, 1, length, file_) == length;
}

std::vector<const ArchiveEntry*> Archive::Entries() const {
  // The pointers come in the directory map's order.
  std::vector<const ArchiveEntry*> entries;
  entries.reserve(directory_.Entries().size());
  for (const auto& item : directory_.Entries()) entries.push_back(item.second);
  return entries;
}

}  // namespace vfs
