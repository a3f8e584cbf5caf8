// Test seams for the replacing file: its writes to the system and its part
// files' names.
#pragma once
#include <cstdint>

namespace platform::testing {
// The nth write a replacing file makes from now (1: the next) hands the
// system only half of its bytes, as a disk that fills up does; the writes
// before and after it go through whole. 0 cancels.
void ShortenWrite(int nth);
// The next part file a replacing file opens is named with this tag (its
// low twelve hex digits), so that something can be put at that name first;
// the ones after it are drawn at random again.
void FixNextPartTag(uint64_t tag);
}  // namespace platform::testing
