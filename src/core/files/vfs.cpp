/*
 * Reads whole files into FileData records, first from mounted archives in mount order and then
 * from loose files. The buffers come from the tracked allocator and are freed by Release. LoadFile
 * keys the path once and asks each archive in turn. Loose reads tell a missing file from one that
 * exists but cannot be read, so only a missing file earns the not-found line.
 */
#include "core/files/vfs.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "core/files/archive.h"
#include "core/text/crc32.h"
#include "core/log.h"
#include "core/warning_budget.h"
#include "core/memory/mem_tracker.h"
#include "core/files/loose_path.h"
#include "platform/files/reading_file.h"

namespace vfs {

FileData::~FileData() { Release(); }

void FileData::Release() {
  TRACKED_FREE(data);
  data = nullptr;
  size = 0;
  name.clear();
}

VFS::VFS() = default;

VFS::~VFS() {
  for (auto& archive : archives_) archive.reset();
}

void VFS::AddArchive(const std::string& path) {
  auto archive = std::make_unique<Archive>();
  if (archive->LoadArchive(path)) archives_.push_back(std::move(archive));
}

bool VFS::LoadFile(const std::string& path, FileData& file) {
  const uint32_t key = num::NameKey(path);
  for (auto& archive : archives_) {
    if (!archive->Contains(key)) continue;
    // An archive that holds the key but fails to give the entry ends the search, and neither later
    // archives nor loose files are tried.
    if (!archive->GetFile(key, file)) return false;
    file.name = path;
    return true;
  }
  // A loose file that is there but cannot be read has said why already.
  const LocalRead local = ReadLocal(path, file);
  if (local != LocalRead::kMissing) return local == LocalRead::kRead;
  LOG_BOUNDED(MSG_ERROR, "files not found", "Couldn't find file " + path + " in archives");
  return false;
}

bool VFS::LoadLocal(const std::string& path, FileData& file) { return ReadLocal(path, file) == LocalRead::kRead; }

VFS::LocalRead VFS::ReadLocal(const std::string& path, FileData& file) {
  platform::ReadingFile f;
  if (!f.Open(ResolveLoosePath(path))) {
    if (f.Missing()) return LocalRead::kMissing;
    LOG_LINE(MSG_ERROR, "Unable to load a file: " + f.Error());
    return LocalRead::kUnreadable;
  }
  // The bound keeps the length inside the uint32_t size field, and leaves room below 2 GB for the
  // extra terminator byte.
  if (f.Size() > 0x7FFFFFFE) {
    LOG_LINE(MSG_ERROR, "Unable to read file " + path + ": " + std::to_string(f.Size()) + " bytes, past 2 GB");
    return LocalRead::kUnreadable;
  }
  const size_t length = static_cast<size_t>(f.Size());
  auto* buffer = static_cast<unsigned char*>(TRACKED_MALLOC(length + 1));
  if (!buffer) {
    LOG_LINE(MSG_ERROR, "Unable to read file " + path + ": no memory for " + std::to_string(length) + " bytes");
    return LocalRead::kUnreadable;
  }
  if (f.Read(buffer, length) != length) {
    TRACKED_FREE(buffer);
    LOG_LINE(MSG_ERROR, "Unable to read file " + path + " whole");
    return LocalRead::kUnreadable;
  }
  // One spare byte is allocated and zeroed after the data, but the record's size counts only the
  // file's bytes.
  buffer[length] = 0;
  // The record's old buffer is released only after the new read has fully succeeded, so a failed
  // read leaves the record as it was.
  file.Release();
  file.name = path;
  file.size = static_cast<uint32_t>(length);
  file.data = buffer;
  return LocalRead::kRead;
}

std::string VFS::GetFilePath(const std::string& name) const { return ResolveLoosePath(name); }

VFS& GetVFS() {
  static VFS vfs;
  return vfs;
}

std::string GetFileExtension(const std::string& path) {
  size_t dot = path.rfind('.');
  if (dot == std::string::npos) return "";
  // For example, "Data/Title.JPEG" gives "jpe": at most three characters are taken, then
  // lower-cased.
  std::string ext = path.substr(dot + 1, 3);
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext;
}

}  // namespace vfs
