// Packs a folder into a resource archive, and lists or extracts an archive
// through the engine's own reader.
//   vantor-arc pack DIR OUT.arc
//   vantor-arc update DIR OUT.arc   packs only when DIR changed since OUT.arc
//   vantor-arc list ARC
//   vantor-arc extract ARC DIR     each entry written whole, none outside DIR
// The archive is written beside OUT.arc and takes its name whole, so a game
// reading the old one meanwhile never meets a half-written file.
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "core/files/archive.h"
#include "core/files/archive_writer.h"
#include "core/text/crc32.h"
#include "core/files/vfs.h"
#include "platform/files/replacing_file.h"
#include "platform/files/write_signals.h"

namespace fs = std::filesystem;

namespace {

int Usage() {
  std::fputs(
      "usage: vantor-arc pack DIR OUT.arc\n"
      "       vantor-arc update DIR OUT.arc\n"
      "       vantor-arc list ARC\n"
      "       vantor-arc extract ARC DIR\n",
      stderr);
  return 2;
}

int Error(const std::string& message) {
  std::fprintf(stderr, "vantor-arc: %s\n", message.c_str());
  return 1;
}

bool StartsAndEndsWith(const std::string& name, const std::string& start, const std::string& end) {
  return name.size() >= start.size() + end.size() && name.compare(0, start.size(), start) == 0 &&
         name.compare(name.size() - end.size(), end.size(), end) == 0;
}

// The game runs in the content folder and writes there: screenshots (F2,
// F3), the profiler's records and the memory tracker's old report. None of
// it is content.
bool IsWrittenAtRunTime(const std::string& name) {
  return StartsAndEndsWith(name, "screenshot_", ".bmp") || StartsAndEndsWith(name, "mini_screenshot_", ".bmp") ||
         name == "memory.log" || name == "profile.bin" || name == "profile.csv";
}

// Whether `file` is the archive being written, or a part file a pack that
// never finished left beside it.
bool IsTheArchive(const fs::path& file, const fs::path& archive) {
  std::error_code unrelated;  // the archive need not exist yet
  if (fs::equivalent(file, archive, unrelated)) return true;
  return fs::equivalent(file.parent_path(), archive.parent_path(), unrelated) &&
         platform::ReplacingFile::IsPartName(file.filename().string(), archive.filename().string());
}

// Every regular file below `root` except the archive and what the game
// writes at run time, as "/"-separated relative names in byte order, so the
// same folder always packs the same way.
bool CollectFiles(const fs::path& root, const fs::path& archive, std::vector<std::string>& names) {
  std::error_code error;
  fs::recursive_directory_iterator it(root, error), end;
  for (; !error && it != end; it.increment(error)) {
    if (!it->is_regular_file(error) || IsTheArchive(it->path(), archive)) continue;
    std::string name = it->path().lexically_relative(root).generic_string();
    if (IsWrittenAtRunTime(name)) continue;
    names.push_back(std::move(name));
  }
  if (error) return false;
  std::sort(names.begin(), names.end());
  return true;
}

// The modification time of the file at `path`, in nanoseconds; false when
// there is none.
bool ModifiedAt(const std::string& path, int64_t& nanoseconds) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) return false;
  nanoseconds = int64_t{status.st_mtim.tv_sec} * 1000000000 + status.st_mtim.tv_nsec;
  return true;
}

// Whether the archive at `out` holds the files `names` of `folder` as they
// are: the same names and sizes, none of them (nor this tool) changed since
// the archive's time, which a pack sets to when it began collecting. A file
// dated the archive's very time counts as changed: the system dates files by
// a coarse clock.
bool IsUpToDate(const std::string& folder, const std::vector<std::string>& names, const std::string& out) {
  int64_t packed = 0, changed = 0;
  if (!ModifiedAt(out, packed)) return false;
  if (!ModifiedAt("/proc/self/exe", changed) || changed >= packed) return false;
  vfs::Archive archive;
  if (!archive.LoadArchive(out)) return false;
  std::vector<const vfs::ArchiveEntry*> entries = archive.Entries();
  if (entries.size() != names.size()) return false;
  std::sort(entries.begin(), entries.end(),
            [](const vfs::ArchiveEntry* a, const vfs::ArchiveEntry* b) { return a->name < b->name; });
  for (size_t i = 0; i < names.size(); ++i) {
    const std::string path = (fs::path(folder) / names[i]).string();
    std::error_code error;
    const uintmax_t size = fs::file_size(path, error);
    if (entries[i]->name != names[i] || error || size != entries[i]->size || !ModifiedAt(path, changed) ||
        changed >= packed)
      return false;
  }
  return true;
}

// The archive's time becomes the moment its files were collected, so that a
// file changed while the pack ran is newer than the archive.
void DateArchive(const std::string& out, const timespec& collected) {
  const timespec times[2] = {{0, UTIME_OMIT}, collected};
  // Undated, it bears the time of its last write: an update takes it as
  // newer than a file saved while the pack ran, until that file changes again.
  if (::utimensat(AT_FDCWD, out.c_str(), times, 0) != 0)
    std::fprintf(stderr, "vantor-arc: cannot date %s (%s): a file changed while it was packed waits for its next "
                 "change\n", out.c_str(), std::strerror(errno));
}

// `onlyWhenChanged`: leaves an archive that holds the folder as it is.
int Pack(const std::string& folder, const std::string& out, bool onlyWhenChanged) {
  // The clock the system dates files by, so that a file written after this
  // is never dated before it.
  timespec collected{};
  ::clock_gettime(CLOCK_REALTIME_COARSE, &collected);
  std::vector<std::string> names;
  if (!fs::is_directory(folder) || !CollectFiles(folder, out, names))
    return Error("cannot read the folder " + folder);
  if (onlyWhenChanged && IsUpToDate(folder, names, out)) {
    std::printf("%s holds the %zu files of %s as they are\n", out.c_str(), names.size(), folder.c_str());
    return 0;
  }
  vfs::ArchiveWriter writer;
  if (!writer.Open(out)) return Error("cannot create " + out);
  vfs::FileData file;
  for (const std::string& name : names) {
    if (!vfs::GetVFS().LoadLocal((fs::path(folder) / name).string(), file))
      return Error("cannot read " + name);
    if (!writer.Add(name, file.data, file.size)) return Error("cannot add " + name);
  }
  if (!writer.Finish()) return Error("cannot finish " + out);
  DateArchive(out, collected);
  std::printf("%zu files packed into %s\n", names.size(), out.c_str());
  return 0;
}

int List(const std::string& path) {
  vfs::Archive archive;
  if (!archive.LoadArchive(path)) return Error("cannot read " + path);
  for (const vfs::ArchiveEntry* entry : archive.Entries())
    std::printf("%10u %10u %s %s\n", entry->size, entry->storedSize, entry->IsPacked() ? "packed" : "plain ",
                entry->name.c_str());
  return 0;
}

// The entry's name as the folders and the file it stands for: a plain
// relative path, none of its parts empty, "." or "..", and no backslash
// (which the game's loose lookups take as a separator). Names come from the
// archive: none may climb out of the target folder. Empty when refused.
std::vector<std::string> PartsOf(const std::string& name) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    const size_t end = name.find('/', start);
    parts.push_back(name.substr(start, end - start));
    const std::string& part = parts.back();
    if (part.empty() || part == "." || part == ".." || part.find('\\') != std::string::npos) return {};
    if (end == std::string::npos) return parts;
    start = end + 1;
  }
}

// The path at which the entry `name` is written below `folder`, its folders
// made on the way; false, with `why`, when the name is refused or its way
// passes anything but a folder. A link on the way would lead the write
// outside the target folder; one standing at the name itself is replaced,
// never written through.
bool PlaceOf(const std::string& folder, const std::string& name, std::string& path, std::string& why) {
  const std::vector<std::string> parts = PartsOf(name);
  if (parts.empty()) {
    why = "refusing the entry name " + name;
    return false;
  }
  path = folder;
  for (size_t i = 0; i + 1 < parts.size(); ++i) {
    path += "/" + parts[i];
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0) {
      if (errno == ENOENT && ::mkdir(path.c_str(), 0777) == 0) continue;
      why = "cannot make the folder " + path + ": " + std::strerror(errno);
      return false;
    }
    if (S_ISLNK(status.st_mode)) {
      why = "refusing the entry " + name + ": its way passes the link " + path;
      return false;
    }
    if (!S_ISDIR(status.st_mode)) {
      why = "cannot write the entry " + name + ": " + path + " is no folder";
      return false;
    }
  }
  path += "/" + parts.back();
  return true;
}

// Writes the entry whole at `path` or leaves what stands there as it was.
bool WriteEntry(const std::string& path, const vfs::FileData& file, std::string& why) {
  platform::ReplacingFile out;
  if (out.Open(path)) {
    out.Write(file.data, file.size);
    if (out.Commit()) return true;
  }
  why = out.Error();
  return false;
}

int Extract(const std::string& path, const std::string& folder) {
  vfs::Archive archive;
  if (!archive.LoadArchive(path)) return Error("cannot read " + path);
  std::error_code error;
  fs::create_directories(folder, error);
  if (!fs::is_directory(folder)) return Error("cannot make the folder " + folder);
  vfs::FileData file;
  int failures = 0;
  for (const vfs::ArchiveEntry* entry : archive.Entries()) {
    const std::string name = entry->name;
    std::string target, why;
    if (!PlaceOf(folder, name, target, why)) {
      failures += Error(why);
    } else if (!archive.GetFile(num::NameKey(name), file)) {
      failures += Error("cannot read " + name);
    } else if (!WriteEntry(target, file, why)) {
      failures += Error(why);
    }
  }
  return failures ? 1 : 0;
}

int Run(const std::vector<std::string>& args) {
  if (args.size() == 3 && args[0] == "pack") return Pack(args[1], args[2], false);
  if (args.size() == 3 && args[0] == "update") return Pack(args[1], args[2], true);
  if (args.size() == 2 && args[0] == "list") return List(args[1]);
  if (args.size() == 3 && args[0] == "extract") return Extract(args[1], args[2]);
  return Usage();
}

}  // namespace

int main(int argc, char** argv) {
  // As in the game: a write past a file-size limit, or into a pipe whose
  // reader has gone, fails and is said instead of ending the tool in the
  // middle of a file, with its part file left behind.
  platform::FailWritesInsteadOfSignals();
  const int status = Run(std::vector<std::string>(argv + 1, argv + argc));
  // A listing cut short is a failure too, now that no signal says so.
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) return Error("cannot write to standard output");
  return status;
}
