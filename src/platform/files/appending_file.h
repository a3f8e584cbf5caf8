// A plain file that lines are appended to, opened so that nothing but a plain
// file of this name alone is ever written: a link (symbolic, or a second name
// of a file elsewhere), a pipe, a device or a socket standing at the name is
// removed and a fresh file made in its place, never opened. In the caller's
// own folder, so is a file of the caller's own that it may not write, when
// the file is to start empty anyway, and an empty folder; a folder holding
// anything stays.
#pragma once
#include <cstdio>
#include <string>

namespace platform {

// Opens `path` for appending; with `startEmpty` the file is emptied first.
// Writes always go to the file's end, so that another process appending to
// the same file never has its lines overwritten. Null, with errno set, when
// no plain file can be had at the name (a folder of files stands there, the
// folder is not writable, another process keeps putting a link there).
FILE* OpenAppendingFile(const std::string& path, bool startEmpty);

}  // namespace platform
