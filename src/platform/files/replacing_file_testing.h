// Test seams for the replacing file: its writes to the system, its part
// files' names, the moments another writer's cleaning may meet a part and
// the ways CommitNew names a new file.
#pragma once
#include <cstdint>
#include <string>

namespace platform::testing {
// The nth write a replacing file makes from now (1: the next) hands the
// system only half of its bytes, as a disk that fills up does; the writes
// before and after it go through whole. 0 cancels.
void ShortenWrite(int nth);
// The next part file a replacing file opens is named with this tag (its
// low twelve hex digits), so that something can be put at that name first;
// the ones after it are drawn at random again.
void FixNextPartTag(uint64_t tag);
// The moments of a part file's life where another writer's cleaning may
// meet it: made and not locked yet; closed and not renamed yet.
enum class PartMoment { kMade, kClosed };
// Calls `call` with the part file's path at `moment` of every part file a
// replacing file makes; null cancels.
void AtPartMoment(PartMoment moment, void (*call)(const std::string& part));
// The ways CommitNew gives the part file its new name, in the order it tries
// them.
enum class NewNameWay { kRenameWithoutReplacing, kHardLink, kClaimAndRename };
// The ways before `way` fail as on a file system that lacks them, the
// rename with EINVAL, the hard link with EPERM; kRenameWithoutReplacing
// offers them all again.
void OfferNewNameWaysFrom(NewNameWay way);
}  // namespace platform::testing
