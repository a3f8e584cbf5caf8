// The one guard every save of a player file passes (the settings, the record
// store) when defaults replace the file because it did not load. The file is
// first copied beside it (see KeepUnreadableCopy); while no copy could be
// made, every save of the file is refused, so that what the copy was to keep
// is never lost: the session runs on the defaults, and the next start tries
// to keep the file again.
#pragma once
#include <string>

namespace vfs {

class UnreadableFileGuard {
 public:
  // The file at `path` did not load. A plain file there is copied beside it;
  // when no copy can be made, the file is held with one line saying so, as
  // is whatever else stands there (a FIFO, a socket, a device), which no
  // copy can be made of. No file, or a folder (which no save can replace),
  // holds nothing to keep.
  void KeepCopyOf(const std::string& path);
  // The file loaded, or there was none: saves may replace it.
  void Release() { held_ = false; }
  // Whether a save may replace the file.
  bool MayReplace() const { return !held_; }

 private:
  bool held_ = false;
};

}  // namespace vfs
