// Test seams for the replacing file: its writes to the system, its part
// files' names and the ways CommitNew names a new file.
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
// The ways CommitNew gives the part file its new name, in the order it tries
// them.
enum class NewNameWay { kRenameWithoutReplacing, kHardLink, kClaimAndRename };
// The ways before `way` fail as on a file system that lacks them, the
// rename with EINVAL, the hard link with EPERM; kRenameWithoutReplacing
// offers them all again.
void OfferNewNameWaysFrom(NewNameWay way);
}  // namespace platform::testing
