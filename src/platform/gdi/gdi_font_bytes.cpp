#include "platform/gdi/gdi_font_bytes.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>

#include "platform/platform_report.h"

namespace platform::gdi {

std::shared_ptr<const FontBytes> FontBytes::Share(const std::string& path) {
  static std::map<std::string, std::weak_ptr<const FontBytes>> shared;
  if (auto bytes = shared[path].lock()) return bytes;
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat status {};
  void* mapped = MAP_FAILED;
  if (fd >= 0 && fstat(fd, &status) == 0 && status.st_size > 0)
    mapped = mmap(nullptr, static_cast<size_t>(status.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
  if (fd >= 0) close(fd);
  if (mapped == MAP_FAILED) {
    PLATFORM_REPORT("gdi: font file " + path + " cannot be read");
    shared.erase(path);
    return nullptr;
  }
  std::shared_ptr<const FontBytes> bytes(
      new FontBytes(static_cast<const unsigned char*>(mapped), static_cast<size_t>(status.st_size)));
  shared[path] = bytes;
  return bytes;
}

FontBytes::~FontBytes() { munmap(const_cast<unsigned char*>(data_), size_); }

}  // namespace platform::gdi
