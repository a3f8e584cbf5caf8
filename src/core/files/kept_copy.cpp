#include "core/files/kept_copy.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "core/log.h"
#include "platform/files/reading_file.h"
#include "platform/files/replacing_file.h"

namespace vfs {

namespace {
// Far more copies than a player collects; past it the folder is odd enough
// that one more copy would not help.
constexpr int kMaxCopies = 1000;

// The first of the copy's names that nothing holds, file or link; empty
// when all are taken.
std::string FreeCopyName(const std::string& path) {
  const std::string first = path + ".bad";
  std::error_code ignored;
  for (int number = 1; number <= kMaxCopies; ++number) {
    const std::string kept = number == 1 ? first : first + "." + std::to_string(number);
    if (std::filesystem::symlink_status(kept, ignored).type() == std::filesystem::file_type::not_found) return kept;
  }
  return std::string();
}

// Copies `path` to the free name `kept` whole, or leaves nothing there:
// empty, or why not.
std::string CopyWhole(const std::string& path, const std::string& kept) {
  platform::ReadingFile source;
  if (!source.Open(path)) return source.Error();
  platform::ReplacingFile copy;
  if (!copy.Open(kept)) return copy.Error();
  // What the player kept private stays so in the copy.
  copy.SetPermissions(source.Permissions());
  std::vector<char> buffer(platform::ReplacingFile::kBufferSize);
  size_t got;
  while ((got = source.Read(buffer.data(), buffer.size())) > 0) copy.Write(buffer.data(), got);
  if (!source.Error().empty()) return source.Error();
  // Refused when the name was taken meanwhile, so an earlier copy is never replaced.
  return copy.CommitNew() ? std::string() : copy.Error();
}
}  // namespace

std::string KeepUnreadableCopy(const std::string& path) {
  const std::string kept = FreeCopyName(path);
  const std::string failed =
      kept.empty() ? "the names up to " + path + ".bad." + std::to_string(kMaxCopies) + " are taken"
                   : CopyWhole(path, kept);
  if (failed.empty()) {
    LOG_LINE(MSG_WARNING, "The unreadable file " + path + " is kept as " + kept + " before defaults replace it");
    return kept;
  }
  LOG_LINE(MSG_ERROR, "Unable to keep the unreadable file " + path + " beside it: " + failed);
  return std::string();
}

}  // namespace vfs
