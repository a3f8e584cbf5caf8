#include "core/files/unreadable_file_guard.h"

#include <filesystem>
#include <system_error>

#include "core/files/kept_copy.h"
#include "core/log.h"

namespace vfs {

void UnreadableFileGuard::KeepCopyOf(const std::string& path) {
  std::error_code ignored;
  // A link counts as what it leads to.
  const std::filesystem::file_type type = std::filesystem::status(path, ignored).type();
  if (type == std::filesystem::file_type::not_found || type == std::filesystem::file_type::directory) {
    held_ = false;
    return;
  }
  // What is no plain file (a FIFO, a device) is never read, so never copied:
  // a save would still put the defaults in its place.
  held_ = type != std::filesystem::file_type::regular || KeepUnreadableCopy(path).empty();
  if (held_)
    LOG_LINE(MSG_WARNING, "The unreadable file " + path +
                              " is left as it is: this session runs on the defaults and saves none of them over it");
}

}  // namespace vfs
