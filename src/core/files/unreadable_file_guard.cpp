#include "core/files/unreadable_file_guard.h"

#include <filesystem>
#include <system_error>

#include "core/files/kept_copy.h"
#include "core/log.h"

namespace vfs {

void UnreadableFileGuard::KeepCopyOf(const std::string& path) {
  std::error_code ignored;
  held_ = std::filesystem::is_regular_file(path, ignored) && KeepUnreadableCopy(path).empty();
  if (held_)
    LOG_LINE(MSG_WARNING, "The unreadable file " + path +
                              " is left as it is: this session runs on the defaults and saves none of them over it");
}

}  // namespace vfs
