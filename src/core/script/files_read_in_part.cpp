#include "core/script/files_read_in_part.h"

#include <sys/stat.h>

#include <filesystem>
#include <system_error>

#include "core/files/loose_path.h"
#include "core/log.h"
#include "core/script/run_log.h"

namespace script {

void FilesReadInPart::Add(const std::string& path, const std::string& leftOut) {
  if (leftOut.empty()) return;
  struct stat info;
  if (::lstat(vfs::ResolveLoosePath(path).c_str(), &info) != 0) return;
  // Said at the load, so that who edited the file by hand learns at once
  // what the game does not take, not only when a save over it is refused.
  LOG_LINE(MSG_WARNING, "Read in part: " + Readable(path) + " (left out: " + Readable(leftOut) +
                            "); a save over it is refused, under another name it goes through");
  const std::string name = SameFileName(path);
  for (const File& file : files_)
    if (file.name == name) return;
  files_.push_back({name, leftOut});
}

std::string FilesReadInPart::WhyNotSavedAt(const std::string& path) const {
  if (files_.empty()) return {};
  const std::string name = SameFileName(path);
  for (const File& file : files_) {
    if (file.name != name) continue;
    return "what is saved was read from that file in part (left out: " + Readable(file.what) +
           "), and would replace all of it; it is saved under another name only";
  }
  return {};
}

std::string FilesReadInPart::SameFileName(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code error;
  fs::path resolved = fs::absolute(vfs::ResolveLoosePath(path), error);
  if (error) resolved = fs::path(path);
  // The links of the part that exists; the rest by its letters.
  const fs::path canonical = fs::weakly_canonical(resolved, error);
  return (error ? resolved.lexically_normal() : canonical).string();
}

}  // namespace script
