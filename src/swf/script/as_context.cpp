/*
 * Implements the script context's value stack, register access, local frames and the lookup of
 * names and of slash or dot paths to clips and variables. Named locals live in one list split by
 * empty-name barriers, so find_local sees only the innermost call. get_variable and set_variable
 * split a path with parse_path and walk to a clip with find_target. When the name has no
 * separator, they fall back to the raw scope chain: with objects, locals, the target, then the
 * global object. with_entry counts a reference on its object for as long as it lives.
 */
#include "swf/script/as_context.h"

#include <cstring>

#include "swf/base/log.h"
#include "swf/script/as_plain_object.h"
#include "swf/script/builtins/builtins.h"
#include "swf/script/movie.h"
#include "swf/script/native_call.h"

namespace swf {

// Each entry holds one reference, taken here and dropped in the destructor; a null object is
// allowed and holds none.
with_entry::with_entry(scriptable* object, int32_t end) : object(object), end(end) {
  if (object) object->take_ref();
}

with_entry::with_entry(const with_entry& other) : with_entry(other.object, other.end) {}

with_entry& with_entry::operator=(const with_entry& other) {
  // The new object is counted before the old one is released, so assigning an entry to itself
  // never drops the last reference of the object it keeps.
  if (other.object) other.object->take_ref();
  if (object) release_ref(object);
  object = other.object;
  end = other.end;
  return *this;
}

with_entry::~with_entry() {
  if (object) release_ref(object);
}

// Arguments lie downward from first_arg: argument i is at stack index first_arg - i, so with
// first_arg 5 argument 2 is stack[3]. An index outside the arguments or the stack answers a shared
// undefined.
const as_variant& native_call::arg(int i) const {
  static const as_variant undefined;
  const int index = first_arg - i;
  if (i < 0 || i >= arg_count || index < 0 || index >= context->stack_size()) return undefined;
  return context->stack[index];
}

as_context::as_context(movie* owner) : target(owner), owner_(owner) {}

void as_context::clear() {
  // The values go only once every store is empty: the last hold on a clip
  // runs its unload handlers, and they may read this context.
  dyn_array<as_variant> going;
  // going is destroyed when the function returns, after all the stores below are empty;
  // below_bottom_ is gathered too, since a caller of top() may have written into it.
  going.swap(stack);
  going.push_back(below_bottom_);
  below_bottom_.set_undefined();
  for (as_variant& value : global_registers) {
    going.push_back(value);
    value.set_undefined();
  }
  for (const as_variant& value : local_registers) going.push_back(value);
  local_registers.clear();
  for (const auto& slot : variables) going.push_back(slot.value);
  variables.clear();
  for (const local_slot& slot : local_frames) going.push_back(slot.value);
  local_frames.clear();
}

as_variant& as_context::top(int n) {
  // Below the bottom, below_bottom_ is reset and returned, so a write lands nowhere and the next
  // such read starts undefined again; with 3 values, n 5 gives index -3.
  const int index = stack.size() - 1 - n;
  if (n < 0 || index < 0) {
    below_bottom_.set_undefined();
    return below_bottom_;
  }
  return stack[index];
}

as_variant as_context::pop() {
  if (stack.empty()) return as_variant();
  // Copied out before the resize destroys the slot.
  as_variant value = stack.back();
  stack.resize(stack.size() - 1);
  return value;
}

void as_context::drop(int n) {
  if (n <= 0) return;
  // Dropping more than the stack holds empties it.
  stack.resize(n >= stack.size() ? 0 : stack.size() - n);
}

as_variant* as_context::local_register_ptr(int n) {
  const int count = local_registers.size();
  if (n < 1 || n > count) {
    log_error("Invalid local register %d, stack only has %d entries\n", n, count);
    return &global_registers[0];
  }
  // Registers count from the end: with 4 registers, n 1 is index 3 and n 4 is index 0.
  return &local_registers[count - n];
}

int as_context::find_local(const small_string& name) const {
  // Searched newest first, stopping at the first empty name (the innermost call's barrier), so an
  // outer call's locals are never found; with no barrier the whole list is searched.
  for (int i = local_frames.size() - 1; i >= 0; --i) {
    const small_string& slot_name = local_frames[i].name;
    if (slot_name.length() == 0) break;
    if (slot_name == name) return i;
  }
  return -1;
}

void as_context::set_local(const small_string& name, const as_variant& value) {
  const int i = find_local(name);
  if (i >= 0) {
    local_frames[i].value = value;
  } else {
    add_local(name, value);
  }
}

void as_context::add_local(const small_string& name, const as_variant& value) {
  local_slot slot;
  slot.name = name;
  slot.value = value;
  local_frames.push_back(slot);
}

void as_context::declare_local(const small_string& name) {
  // A name already local to the current call keeps its value.
  if (find_local(name) < 0) add_local(name, as_variant());
}

as_variant as_context::get_variable_raw(const small_string& name, const with_stack& with) const {
  as_variant value;
  // The chain runs: with objects innermost first, the call's locals, "this", the target's members,
  // _root and _level0, _global, the global object's members, then undefined; a target member named
  // _root hides the root.
  for (int i = with.size() - 1; i >= 0; --i) {
    if (with[i].object && with[i].object->get_member(name, &value)) return value;
  }
  const int local = find_local(name);
  if (local >= 0) return local_frames[local].value;
  if (name == "this") return as_variant(static_cast<scriptable*>(target));
  if (target && target->get_member(name, &value)) return value;
  if (name == "_root" || name == "_level0") return as_variant(static_cast<scriptable*>(target ? target->get_root_sprite() : nullptr));
  if (name == "_global") return as_variant(static_cast<scriptable*>(global_object()));
  if (global_object() && global_object()->get_member(name, &value)) return value;
  return as_variant();
}

void as_context::set_variable_raw(const small_string& name, const as_variant& value, const with_stack& with) {
  as_variant existing;
  // Only a with object that already has the member is written; otherwise an existing local,
  // otherwise the target. No local or global is made, and with no target the value is dropped.
  for (int i = with.size() - 1; i >= 0; --i) {
    if (with[i].object && with[i].object->get_member(name, &existing)) {
      with[i].object->set_member(name, value);
      return;
    }
  }
  const int local = find_local(name);
  if (local >= 0) {
    local_frames[local].value = value;
    return;
  }
  if (target) target->set_member(name, value);
}

bool as_context::parse_path(const small_string& text, small_string* path, small_string* variable) {
  const char* begin = text.c_str();
  // The first ':' wins, else the last '.': "/a/b:x" gives path "/a/b" and "a.b.c" gives path
  // "a.b", each with the variable after the separator.
  const char* separator = std::strchr(begin, ':');
  if (!separator) separator = std::strrchr(begin, '.');
  if (!separator) return false;
  *variable = separator + 1;
  int path_length = static_cast<int>(separator - begin);
  // A slash just before the separator is dropped, so "a/b/:x" names path "a/b".
  if (path_length > 0 && begin[path_length - 1] == '/') --path_length;
  *path = small_string(begin, path_length);
  return true;
}

movie* as_context::find_target(const small_string& path) const {
  const char* p = path.c_str();
  // An empty path is the current target; a leading '/' starts from the clip named _level0 instead.
  if (*p == '\0') return target;
  movie* current = target;
  if (*p == '/') {
    current = target ? target->find_target("_level0") : nullptr;
    ++p;
  }
  while (*p && current) {
    const char* end = p;
    // A component ends at '/', at the end, or at a single '.'; "../x" yields the components ".."
    // and "x".
    for (;; ++end) {
      if (*end == '\0' || *end == '/') break;
      if (*end == '.') {
        if (end[1] == '.') {
          ++end;  // a ".." pair stays inside the component
          continue;
        }
        break;
      }
    }
    // An empty component, as in "a//b", logs and answers the clip reached so far.
    if (end == p) {
      log_error("error: invalid path '%s'\n", path.c_str());
      return current;
    }
    const small_string component(p, static_cast<int32_t>(end - p));
    current = current->find_target(component.c_str());
    p = *end ? end + 1 : end;
  }
  return current;
}

movie* as_context::find_target(const as_variant& value) const {
  // An object answers its clip or null, a string is read as a path, and any other kind logs and
  // answers null.
  if (value.kind() == as_variant::OBJECT) {
    scriptable* object = value.to_object();
    return object ? object->to_movie() : nullptr;
  }
  if (value.kind() == as_variant::STRING) return find_target(value.to_string());
  log_error("error: invalid path; neither string nor object");
  return nullptr;
}

as_variant as_context::get_variable(const small_string& name, const with_stack& with) const {
  small_string path, variable;
  // Only a bare name goes through the with stack; a path resolves from the target and ignores it,
  // and a failed target answers undefined.
  if (!parse_path(name, &path, &variable)) return get_variable_raw(name, with);
  movie* m = find_target(path);
  as_variant value;
  if (m) {
    m->get_member(variable, &value);
  } else {
    log_error("find_target(\"%s\") failed\n", path.c_str());
  }
  return value;
}

void as_context::set_variable(const small_string& name, const as_variant& value, const with_stack& with) {
  small_string path, variable;
  if (!parse_path(name, &path, &variable)) {
    set_variable_raw(name, value, with);
    return;
  }
  // A path whose target is not found drops the value without a log line.
  if (movie* m = find_target(path)) m->set_member(variable, value);
}

}  // namespace swf
