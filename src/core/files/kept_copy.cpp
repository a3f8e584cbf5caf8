#include "core/files/kept_copy.h"

#include <filesystem>
#include <system_error>

#include "core/log.h"

namespace vfs {

namespace {
// Far more copies than a player collects; past it the folder is odd enough
// that one more copy would not help.
constexpr int kMaxCopies = 1000;
}  // namespace

std::string KeepUnreadableCopy(const std::string& path) {
  const std::string first = path + ".bad";
  std::error_code failed;
  for (int number = 1; number <= kMaxCopies; ++number) {
    const std::string kept = number == 1 ? first : first + "." + std::to_string(number);
    // Refused when the name is taken, so an earlier copy is never replaced.
    if (std::filesystem::copy_file(path, kept, std::filesystem::copy_options::none, failed)) {
      LOG_LINE(MSG_WARNING, "The unreadable file " + path + " is kept as " + kept + " before defaults replace it");
      return kept;
    }
    if (failed != std::errc::file_exists) break;
  }
  LOG_LINE(MSG_ERROR, "Unable to keep the unreadable file " + path + " beside it: " + failed.message());
  return std::string();
}

}  // namespace vfs
