/*
 * Gives a resource its lower-cased name, its resolved path and its extension, then reads its file
 * through the virtual file system and passes the bytes to InitializeResource. The load state moves
 * from loading to file-loaded, or to failed.
 */
#include "core/files/resource.h"

#include <cctype>

#include "core/text/crc32.h"
#include "core/log.h"
#include "core/warning_budget.h"
#include "core/files/resman.h"

namespace res {

void Resource::Reload(int32_t /*unused*/) {
  Release();
  Load();
}

bool Resource::Load() {
  state_ = kStateLoading;
  if (vfs::GetVFS().LoadFile(fullPath_, file_)) {
    state_ = kStateFileLoaded;
    return InitializeResource();
  }
  LOG_BOUNDED(MSG_ERROR, "surfaces not loaded", "Unable to load surface " + name_);
  state_ = kStateFailed;
  return false;
}

bool Resource::Init(const std::string& name) {
  name_ = name;
  for (char& c : name_) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  fullPath_ = vfs::GetVFS().GetFilePath(name);
  extension_ = ResMan::GetExtension(name_);
  // An empty path stops here, before the key is set or any read is tried.
  if (fullPath_.empty()) {
    LOG_BOUNDED(MSG_WARNING, "resources not found", "Unable to find resource " + name);
    return false;
  }
  nameKey_ = num::NameKey(name);
  Load();
  return state_ != kStateFailed;
}

}  // namespace res
