// The one place that sets how the process takes the signals a write can
// raise.
#pragma once

namespace platform {

// A write past the process's file-size limit (ulimit -f, prlimit --fsize)
// raises SIGXFSZ, and a write to a pipe or socket whose reader has gone
// (`vantor | head`, a pager closed) SIGPIPE; by default either ends the
// process at once, in the middle of a save and with nothing said. Ignored,
// the write fails instead, with EFBIG as on a full disk or with EPIPE: a
// writer that checks its writes keeps the old file and says why, the
// terminal's copy of a log line is dropped (the log file keeps it), and the
// program goes on. Set at the program's start, before it writes anything;
// the same whether the process was started with the signals ignored or not.
void FailWritesInsteadOfSignals();

}  // namespace platform
