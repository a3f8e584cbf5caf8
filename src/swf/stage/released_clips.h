// Clips taken off a display list while their movie plays. A script may have
// left a value in such a clip that leads back to it (`me = this`), which
// would keep it alive for ever: each one is torn down once the step that
// removed it is over, when none of its scripts can be running any more.
#pragma once

namespace swf {

class movie;

namespace released_clips {

// Keeps a weak handle on the clip until the next tear_down_all.
void note(movie* clip);
// Tears down every noted clip that still lives; those no one else holds go.
void tear_down_all();

}  // namespace released_clips

}  // namespace swf
