/*
 * Ignores SIGXFSZ and SIGPIPE, so such writes fail with errors instead.
 */
#include "platform/files/write_signals.h"

#include <csignal>
#include <initializer_list>

namespace platform {

void FailWritesInsteadOfSignals() {
  for (const int signal : {SIGXFSZ, SIGPIPE}) std::signal(signal, SIG_IGN);
}

}  // namespace platform
