// Copies of player files the program could not read (settings, the record
// store), kept beside them before defaults replace them, so that what the
// player had can still be recovered by hand.
#pragma once
#include <string>

namespace vfs {

// Copies the file at `path` to "<path>.bad", or, when earlier copies are
// there already, to the first free "<path>.bad.2", "<path>.bad.3"...: no
// copy replaces another. A copy is there whole or not at all, as the
// replacing file writes it. The copy's path, with one warning line; empty,
// with one error line saying why, when no copy could be made.
std::string KeepUnreadableCopy(const std::string& path);

}  // namespace vfs
