/*
 * Keeps the CPU a bounded number of frames ahead of the GPU by fencing each presented frame and
 * waiting on the fence set the most frames ago.
 */
#include "platform/d3d8/d3d8_frame_queue.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

namespace platform::d3d8 {

void FrameQueue::Presented() {
  GLsync& oldest = fences_[next_];
  if (oldest) {
    // The flush bit sends pending commands first, so the wait cannot stall on work never
    // submitted.
    glClientWaitSync(oldest, GL_SYNC_FLUSH_COMMANDS_BIT, GL_TIMEOUT_IGNORED);
    glDeleteSync(oldest);
  }
  oldest = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
  // Slots are reused in turn, so the slot reused next always holds the oldest fence.
  next_ = (next_ + 1) % kFramesAhead;
}

void FrameQueue::Drop() {
  for (GLsync& fence : fences_) {
    if (fence) glDeleteSync(fence);
    // Fences are deleted without waiting on them.
    fence = nullptr;
  }
  next_ = 0;
}

}  // namespace platform::d3d8
