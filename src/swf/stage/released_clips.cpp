#include "swf/stage/released_clips.h"

#include <utility>
#include <vector>

#include "swf/base/counted_ptr.h"
#include "swf/base/weak_handle.h"
#include "swf/script/movie.h"

namespace swf {

namespace released_clips {

namespace {
std::vector<weak_handle<movie>>& noted() {
  static std::vector<weak_handle<movie>> clips;
  return clips;
}
}  // namespace

void note(movie* clip) {
  if (clip) noted().emplace_back(clip);
}

void tear_down_all() {
  // The unload handlers a tear-down runs may release more clips.
  while (!noted().empty()) {
    std::vector<weak_handle<movie>> going;
    going.swap(noted());
    for (const weak_handle<movie>& handle : going) {
      counted_ptr<movie> clip(handle.get());
      if (clip) clip->tear_down();
    }
  }
}

}  // namespace released_clips

}  // namespace swf
