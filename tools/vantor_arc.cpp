// Packs a folder into a resource archive, and lists or extracts an archive
// through the engine's own reader.
//   vantor-arc pack DIR OUT.arc
//   vantor-arc update DIR OUT.arc   packs only when DIR changed since OUT.arc
//   vantor-arc list ARC
//   vantor-arc extract ARC DIR
// The archive is written beside OUT.arc and takes its name whole, so a game
// reading the old one meanwhile never meets a half-written file.
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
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
  if (::utimensat(AT_FDCWD, out.c_str(), times, 0) != 0)
    std::fprintf(stderr, "vantor-arc: cannot date %s: the next update packs again\n", out.c_str());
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

// Names come from the archive: none may climb out of the target folder.
bool IsSafeName(const std::string& name) {
  const fs::path path = fs::path(name).lexically_normal();
  if (path.empty() || path.is_absolute() || name.find('\\') != std::string::npos) return false;
  return std::none_of(path.begin(), path.end(), [](const fs::path& part) { return part == ".."; });
}

int Extract(const std::string& path, const std::string& folder) {
  vfs::Archive archive;
  if (!archive.LoadArchive(path)) return Error("cannot read " + path);
  vfs::FileData file;
  int failures = 0;
  for (const vfs::ArchiveEntry* entry : archive.Entries()) {
    const std::string name = entry->name;
    if (!IsSafeName(name)) {
      failures += Error("refusing the entry name " + name);
      continue;
    }
    const fs::path target = fs::path(folder) / name;
    std::error_code error;
    fs::create_directories(target.parent_path(), error);
    if (!archive.GetFile(num::NameKey(name), file)) {
      failures += Error("cannot read " + name);
      continue;
    }
    FILE* out = std::fopen(target.string().c_str(), "wb");
    bool written = out && std::fwrite(file.data, 1, file.size, out) == file.size;
    if (out && std::fclose(out) != 0) written = false;
    if (!written) failures += Error("cannot write " + target.string());
  }
  return failures ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 3 && args[0] == "pack") return Pack(args[1], args[2], false);
  if (args.size() == 3 && args[0] == "update") return Pack(args[1], args[2], true);
  if (args.size() == 2 && args[0] == "list") return List(args[1]);
  if (args.size() == 3 && args[0] == "extract") return Extract(args[1], args[2]);
  return Usage();
}
