// A file written whole or not at all. What is written goes to a part file
// made beside the file it replaces, under a fresh name no other file or link
// holds; Commit renames it over the old one once every byte, the flush and the
// close went through. Any failure on the way, or an object given up before
// Commit, removes the part file and leaves the old file as it was. A writer
// holds a lock on its part file until the part is renamed or removed: a part
// file whose lock is free outlived its writer (a process killed in the middle
// of a save) and goes with the next good commit of the same path, while one
// of a writer still at work stays. The file keeps the permission bits of the
// plain file it replaces: a private file stays private.
#pragma once
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

class ReplacingFile {
 public:
  // Bytes gathered before they go to the system in one write.
  static constexpr size_t kBufferSize = 64 * 1024;

  ReplacingFile() = default;
  // Abandons an uncommitted file.
  ~ReplacingFile();
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;

  // What a link at the path is to the save. kReplaced: the file takes the
  // link's place. kFollowed (a player's own file, kept behind a link in a
  // synced folder): the plain file the link leads to, through any links on
  // the way, is replaced beside it, or made there when nothing stands there
  // yet, and the link stays; a link leading to anything else is refused.
  enum class Link { kReplaced, kFollowed };

  // Creates the part file beside `path` (beside the file a followed link
  // leads to). False, with Error() saying why, when it cannot be made, the
  // link cannot be followed, or a file is open already.
  bool Open(const std::string& path, Link link = Link::kReplaced);
  // Appends the bytes. A write the system takes only in part, or refuses,
  // fails the file for good: nothing later makes it whole again.
  void Write(const void* data, size_t size);
  // Writes the bytes at `offset` of the part file, over or past what is
  // there (a file whose header is known last). Unlike Write, a failure fails
  // only this call: false, with Error(), and the bytes the system took stay
  // for the caller to write over again.
  bool WriteAt(uint64_t offset, const void* data, size_t size);
  // Replaces `path` with what was written. False, with Error(), when
  // anything went wrong since Open: the part file is then gone and `path`
  // untouched. Nothing is open afterwards, either way. Done, it removes the
  // stale part files of `path`: plain files named as this writer names them
  // whose lock is free, never a link nor any other name. Where the file
  // system offers no lock, none proves a writer gone and every part stays.
  bool Commit();
  // Commit for a path no file or link may hold yet: false, with Error(),
  // when one does, which stays as it was. Works where the file system offers
  // no hard links, nor a rename that refuses to replace. The path never
  // holds part of the file: a process ended on the way leaves it free, or,
  // on a file system without either, at worst empty.
  bool CommitNew();
  // Removes the part file, keeping `path` as it was.
  void Abandon();
  // The permission bits the open file takes, in place of those of the file
  // it replaces (a copy that is to keep those of its original).
  void SetPermissions(mode_t bits) { permissions_ = static_cast<int>(bits & 0777); }
  // Whether `name` (a bare file name) is one of the part names this writer
  // gives a file named `file` in the same folder.
  static bool IsPartName(const std::string& name, const std::string& file);

  bool IsOpen() const { return fd_ >= 0; }
  // The path being replaced (a followed link's file), and the last failure
  // (the system's reason with the file it concerns); empty before any.
  const std::string& Path() const { return path_; }
  const std::string& Error() const { return error_; }

 private:
  // Puts the file a link at path_ leads to in its place, when asked.
  bool FollowLink();
  // Takes the part file's lock; false when the part lost its name first.
  bool LockPart() const;
  bool Flush();
  // Commit's work; `replace`: whether a file at the path may be replaced.
  bool Finish(bool replace);
  // Gives the part file the permission bits asked for, else those of the
  // plain file it is to replace; a new file keeps those it was made with.
  void TakePermissions(bool replace);
  void RemoveStaleParts() const;
  // Fails the file for good; the first reason given is the one kept.
  void Fail(const std::string& reason);
  void FailCall(const char* what, const std::string& file);

  int fd_ = -1;
  std::string path_;
  std::string partPath_;
  std::string error_;
  std::vector<char> buffer_;
  bool failed_ = false;
  int permissions_ = -1;  // none asked for
};

}  // namespace platform
