// The files an object (a board, a particle system, a panel) was made from
// that its loads did not take whole: entries past a cap, entries refused and
// dropped, what the loader never read or read as another type (see
// LuaPlus::FieldsTaken), or nothing at all (the file did not load, or lacked
// what the object reads first). Such a file holds more than the object does, and the
// object saved over it would lose the rest: WriteLua::Open, which every save
// of a data file passes, refuses that file. A save under any other name goes
// through. The record speaks of what the object holds now: loads add to it,
// as a particle system keeps the groups of each file it read, and an object
// that a load makes anew (a game board set up from a room's header) clears it
// first.
#pragma once
#include <string>
#include <vector>

namespace script {

class FilesReadInPart {
 public:
  // The reading of `path` left out what `leftOut` says first (a budget's
  // LeftOut): the file is marked, with one warning naming it and what was
  // left out, unless that is empty, or nothing stands at its name (a missing
  // file holds nothing to lose).
  void Add(const std::string& path, const std::string& leftOut);
  // Why the object may not be saved at `path`, as the end of a log line, or
  // empty when it may.
  std::string WhyNotSavedAt(const std::string& path) const;
  bool Empty() const { return files_.empty(); }
  void Clear() { files_.clear(); }

  // The one name of the file a path leads to: absolute, its letter case as
  // the loose-file resolver finds it, "." and ".." and links resolved where
  // they exist; two paths to one file have the same.
  static std::string SameFileName(const std::string& path);

 private:
  struct File {
    std::string name;  // SameFileName
    std::string what;  // the first thing its reading left out
  };
  std::vector<File> files_;
};

}  // namespace script
