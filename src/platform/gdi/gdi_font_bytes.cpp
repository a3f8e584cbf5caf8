/*
 * Maps each font file read-only once and hands out shared owners of the mapping; a weak map by
 * path returns the live mapping while any holder keeps it, and the last holder's release unmaps
 * it.
 */
#include "platform/gdi/gdi_font_bytes.h"

#include <sys/mman.h>

#include <map>

#include "platform/files/reading_file.h"
#include "platform/platform_report.h"

namespace platform::gdi {

std::shared_ptr<const FontBytes> FontBytes::Share(const std::string& path) {
  static std::map<std::string, std::weak_ptr<const FontBytes>> shared;
  // operator[] adds an empty entry on a miss; a failed read erases it again.
  if (auto bytes = shared[path].lock()) return bytes;
  ReadingFile file;
  void* mapped = MAP_FAILED;
  if (file.Open(path) && file.Size() > 0)
    mapped = mmap(nullptr, static_cast<size_t>(file.Size()), PROT_READ, MAP_PRIVATE, file.Descriptor(), 0);
  if (mapped == MAP_FAILED) {
    PLATFORM_REPORT("gdi: font file " + path + " cannot be read" + (file.Error().empty() ? "" : ": " + file.Error()));
    shared.erase(path);
    return nullptr;
  }
  std::shared_ptr<const FontBytes> bytes(
      new FontBytes(static_cast<const unsigned char*>(mapped), static_cast<size_t>(file.Size())));
  shared[path] = bytes;
  return bytes;
}

FontBytes::~FontBytes() { munmap(const_cast<unsigned char*>(data_), size_); }

}  // namespace platform::gdi
