// Test seam for the replacing file's writes to the system.
#pragma once

namespace platform::testing {
// The nth write a replacing file makes from now (1: the next) hands the
// system only half of its bytes, as a disk that fills up does; the writes
// before and after it go through whole. 0 cancels.
void ShortenWrite(int nth);
}  // namespace platform::testing
