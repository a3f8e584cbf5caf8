/*
 * Keeps a sprite's children sorted by depth and carries out the placement tags' add, move, replace
 * and remove on them. Every lookup is a binary search on the depth cut to 16 bits, so entries must
 * stay in ascending depth order, which add_character keeps by inserting at the searched position.
 * Removal happens in two phases: remove_character and a timeline wrap clear an entry's in-use
 * flag, and purge_stale later erases the unflagged entries through release_entry. release_entry
 * detaches each child and notes it in released_clips for a tear-down after the step. clear and
 * tear_down send unload to every child before releasing it.
 */
#include "swf/stage/display_list.h"

#include <cstring>

#include "swf/base/hash_functions.h"
#include "swf/base/log.h"
#include "swf/movie/swf_event.h"
#include "swf/render/render_backend.h"
#include "swf/script/movie.h"
#include "swf/stage/released_clips.h"

namespace swf {

void display_list::release_entry(int i) {
  // A script may keep the instance; it no longer has a parent to reach.
  entries_[i].character->parent = nullptr;
  // The clip is noted rather than torn down here, because a script of this step may still be
  // running in it. movie_root::step_time tears noted clips down at its end.
  released_clips::note(entries_[i].character.get());
  entries_.remove(i);
}

// Depths are read back as 16 bits, and every caller casts the requested depth the same way, so
// both sides of each comparison agree.
int16_t display_list::depth_at(int i) const { return static_cast<int16_t>(entries_[i].character->depth); }

// This is a lower-bound search. With depths 1, 3, 3, 7, a wanted depth of 3 gives index 1, a
// wanted 5 gives 3, and a wanted 9 gives 4, the count.
int display_list::find_depth_index(int depth) const {
  const int16_t wanted = static_cast<int16_t>(depth);
  int low = 0;
  int high = entries_.size();
  while (low < high) {
    const int middle = low + (high - low) / 2;
    if (depth_at(middle) < wanted) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  return low;
}

movie* display_list::find_at_depth(int depth) const {
  const int i = find_depth_index(depth);
  // An index past the end, or one that holds a deeper entry, means nothing sits at that depth.
  if (i >= entries_.size() || depth_at(i) != static_cast<int16_t>(depth)) return nullptr;
  return entries_[i].character.get();
}

void display_list::add_character(movie* instance, int depth, bool replace, const color_xform& cxform,
                                 const matrix2x3& placement, float ratio, int clip_depth) {
  // Keeps the instance alive while an old entry at the depth is released and until the list holds
  // its own reference.
  counted_ptr<movie> held(instance);
  const int i = find_depth_index(depth);
  // An occupied depth is emptied first only when replace is set. Without replace, the new instance
  // goes in front of those already there, so one depth can hold several entries.
  if (replace && i < entries_.size() && depth_at(i) == static_cast<int16_t>(depth)) release_entry(i);
  instance->depth = depth;
  instance->cxform = cxform;
  instance->matrix = placement;
  instance->ratio = ratio;
  instance->clip_depth = static_cast<uint16_t>(clip_depth);
  // Inserting at the lower bound keeps depths in order. The entry starts in use, so the purge at
  // the end of this frame keeps it.
  entries_.insert(i, display_entry{true, held});
  // Load runs only once the entry is in the list, so the instance's scripts can already find it by
  // depth.
  instance->on_event_load();
}

void display_list::move_character(int depth, bool has_cxform, const color_xform& cxform, bool has_matrix,
                                  const matrix2x3& placement, float ratio) {
  if (entries_.size() == 0) {
    log_error("error: move_display_object() -- no objects on display list\n");
    return;
  }
  const int i = find_depth_index(depth);
  if (i >= entries_.size()) {
    log_error("error: move_display_object() -- can't find object at depth %d\n", depth);
    return;
  }
  if (depth_at(i) != static_cast<int16_t>(depth)) {
    log_error("error: move_display_object() -- no object at depth %d\n", depth);
    return;
  }
  // The entry is confirmed for the coming purge even when the instance then ignores the move.
  entries_[i].in_use = true;
  movie* instance = entries_[i].character.get();
  // An instance that does not accept placement moves keeps its color transform, matrix and ratio.
  if (!instance->accepts_placement_moves()) return;
  if (has_cxform) instance->cxform = cxform;
  if (has_matrix) instance->matrix = placement;
  instance->ratio = ratio;
}

void display_list::replace_character(movie* instance, int depth, bool has_cxform, const color_xform& cxform,
                                     bool has_matrix, const matrix2x3& placement, float ratio, int clip_depth) {
  counted_ptr<movie> held(instance);
  const int i = find_depth_index(depth);
  // When the depth lies past the last entry, the replacement is placed as a new entry instead.
  if (i >= entries_.size()) {
    add_character(instance, depth, true, cxform, placement, ratio, clip_depth);
    return;
  }
  // A depth inside the list's range that holds nothing leaves the list unchanged.
  if (depth_at(i) != static_cast<int16_t>(depth)) return;
  movie* old = entries_[i].character.get();
  instance->depth = depth;
  // The new instance restarts from its first state, then takes the old entry's color transform and
  // matrix wherever the tag gives none.
  instance->rewind();
  instance->cxform = has_cxform ? cxform : old->cxform;
  instance->matrix = has_matrix ? placement : old->matrix;
  instance->ratio = ratio;
  instance->clip_depth = static_cast<uint16_t>(clip_depth);
  // Replacing an entry with its own instance neither detaches nor notes it.
  if (old != instance) {
    old->parent = nullptr;
    released_clips::note(old);
  }
  // The slot is reused, so depth order holds without a new search.
  entries_[i].in_use = true;
  entries_[i].character = held;
}

// Only the in-use flag is cleared. The entry is still drawn until purge_stale erases it, and
// step_time skips it in the meantime.
void display_list::remove_character(int depth, int id) {
  if (entries_.size() == 0) {
    log_error("remove_display_object: no characters in display list\n");
    return;
  }
  int i = find_depth_index(depth);
  if (i >= entries_.size() || depth_at(i) != static_cast<int16_t>(depth)) {
    log_error("remove_display_object: no character at depth %d\n", depth);
    return;
  }
  // With an id, the scan moves forward over entries that share the depth, since adding without
  // replace can stack several at one depth.
  if (id != -1) {
    while (i < entries_.size() && depth_at(i) == static_cast<int16_t>(depth) && entries_[i].character->id != id) ++i;
    if (i >= entries_.size() || depth_at(i) != static_cast<int16_t>(depth)) {
      log_error("remove_display_object: no character at depth %d with id %d\n", depth, id);
      return;
    }
  }
  entries_[i].in_use = false;
}

void display_list::clear_in_use_flags() {
  for (display_entry& entry : entries_) entry.in_use = false;
}

// The loop runs backward so that erasing an entry does not shift the ones still to be checked.
void display_list::purge_stale() {
  for (int i = entries_.size() - 1; i >= 0; --i)
    if (!entries_[i].in_use) release_entry(i);
}

void display_list::step_time(float dt) {
  // The count is taken once. If a child's actions add or remove siblings, the walk ends for this
  // step instead of indexing a changed list.
  const int count = entries_.size();
  for (int i = 0; i < count; ++i) {
    if (!entries_[i].in_use) continue;
    // Held so that a child released elsewhere by its own actions stays alive through its step.
    counted_ptr<movie> child = entries_[i].character;
    child->step_time(dt);
    if (entries_.size() != count) {
      log_error("swf bug: dlist size changed due to character actions, bailing on update!\n");
      return;
    }
  }
}

// Example: a mask at depth 2 with clip depth 5 covers the entries at depths 3 to 5, and the first
// visible entry deeper than 5 drops it.
void display_list::display() {
  bool mask_open = false;
  int16_t mask_end = 0;
  for (int i = 0; i < entries_.size(); ++i) {
    counted_ptr<movie> child = entries_[i].character;
    if (!child->get_visible()) continue;
    // The check runs only for visible entries, so an invisible entry past the mask's end does not
    // close it.
    if (mask_open && depth_at(i) > mask_end) {
      render::drop_mask();
      mask_open = false;
    }
    const bool is_mask = child->clip_depth != 0;
    if (is_mask) render::begin_mask();
    child->display();
    if (is_mask) {
      render::end_mask();
      mask_open = true;
      mask_end = static_cast<int16_t>(child->clip_depth);
    }
  }
  if (mask_open) render::drop_mask();
}

movie* display_list::find_by_name(const char* name) const {
  for (const display_entry& entry : entries_)
    if (std::strcmp(entry.character->name.c_str(), name) == 0) return entry.character.get();
  return nullptr;
}

movie* display_list::find_by_name_nocase(const char* name) const {
  for (const display_entry& entry : entries_)
    if (compare_nocase(entry.character->name.c_str(), name) == 0) return entry.character.get();
  return nullptr;
}

void display_list::clear() {
  // The entries are copied first, so an unload handler that changes the list cannot disturb the
  // walk, and each child present at the start gets its unload.
  dyn_array<display_entry> leaving = entries_;
  for (display_entry& entry : leaving) entry.character->on_event(event_id{swf_event::UNLOAD, 0});
  // Released like any removed child: a list cleared as its sprite goes would
  // otherwise leave a child that keeps itself where no tear-down reaches it.
  for (int i = entries_.size() - 1; i >= 0; --i) release_entry(i);
}

void display_list::tear_down() {
  // The copy keeps every child referenced after clear releases it, so each can still be torn down.
  dyn_array<display_entry> leaving = entries_;
  clear();
  for (display_entry& entry : leaving) entry.character->tear_down();
}

}  // namespace swf
