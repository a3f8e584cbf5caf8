// The process's file-size limit (ulimit -f, prlimit --fsize) as a full disk.
#pragma once

namespace platform {

// A write past the limit raises SIGXFSZ, whose default ends the process at
// once, in the middle of a save and with nothing said. Ignored, the write
// fails with EFBIG as on a full disk: a writer that checks its writes keeps
// the old file and says why, and the program goes on. Set at the program's
// start, before it writes a file; the same whether the process was started
// with the signal ignored or not.
void FailWritesPastFileSizeLimit();

}  // namespace platform
