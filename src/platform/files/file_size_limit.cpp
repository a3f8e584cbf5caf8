/*
 * Sets SIGXFSZ to be ignored, discarding whatever handler was there before.
 */
#include "platform/files/file_size_limit.h"

#include <csignal>

namespace platform {

void FailWritesPastFileSizeLimit() { std::signal(SIGXFSZ, SIG_IGN); }

}  // namespace platform
