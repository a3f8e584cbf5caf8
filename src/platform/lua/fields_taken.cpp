#include "platform/lua/fields_taken.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace LuaPlus {

namespace {
// Files are read on the main thread only; a reading inside a reading (a
// panel's sprite set) has a state, and a record, of its own.
std::vector<FieldsTaken*> g_live;

bool IsData(int type) { return type == LUA_TNUMBER || type == LUA_TSTRING || type == LUA_TBOOLEAN || type == LUA_TTABLE; }

// The key at the stack top as a path step: ".name" or "[3]". A number key
// turns into a string: the caller hands a copy.
std::string Step(lua_State* L) {
  switch (lua_type(L, -1)) {
    case LUA_TSTRING:
      return std::string(".") + lua_tostring(L, -1);
    case LUA_TNUMBER:
      return std::string("[") + lua_tostring(L, -1) + "]";
    case LUA_TBOOLEAN:
      return lua_toboolean(L, -1) ? "[true]" : "[false]";
    default:
      return "[?]";
  }
}
}  // namespace

struct FieldsTaken::Walk {
  int count = 0;
  std::string first;
  std::unordered_set<const void*> open;  // tables on the current path, to cut cycles
};

FieldsTaken::FieldsTaken(LuaState* state) : L_(state->GetCState()) {
  lua_newtable(L_);
  lua_rawgeti(L_, LUA_REGISTRYINDEX, LUA_RIDX_GLOBALS);
  lua_pushnil(L_);
  while (lua_next(L_, -2)) {
    lua_pushvalue(L_, -2);
    lua_insert(L_, -2);
    lua_rawset(L_, -5);
  }
  lua_pop(L_, 1);
  ownGlobals_ = luaL_ref(L_, LUA_REGISTRYINDEX);
  g_live.push_back(this);
}

FieldsTaken::~FieldsTaken() {
  g_live.erase(std::find(g_live.begin(), g_live.end(), this));
  luaL_unref(L_, LUA_REGISTRYINDEX, ownGlobals_);
}

FieldsTaken* FieldsTaken::Of(lua_State* L) {
  for (FieldsTaken* record : g_live)
    if (record->L_ == L) return record;
  return nullptr;
}

uint32_t FieldsTaken::IndexKey(lua_Integer index) {
  return index > 0 && index < static_cast<lua_Integer>(kNameBit) ? static_cast<uint32_t>(index) : kNoKey;
}

uint32_t FieldsTaken::NameKey(const char* name) {
  // A reader asks the same few names of every entry: find before making one.
  const auto found = names_.find(name);
  if (found != names_.end()) return found->second;
  const uint32_t next = kNameBit | static_cast<uint32_t>(names_.size() + 1);
  return names_.emplace(name, next).first->second;
}

void FieldsTaken::Take(const void* table, uint32_t key) {
  if (!table || key == kNoKey) return;
  // A reader takes the fields of one entry after another: the entry's keys
  // are at hand. The map's nodes stay where they are as it grows.
  if (table != lastTable_) {
    lastTable_ = table;
    lastKeys_ = &taken_[table];
  }
  lastKeys_->push_back(key);
}

uint32_t FieldsTaken::KeyAtTop() const {
  if (lua_type(L_, -1) == LUA_TSTRING) {
    const auto found = names_.find(lua_tostring(L_, -1));
    return found == names_.end() ? kNoKey : found->second;
  }
  if (lua_type(L_, -1) != LUA_TNUMBER) return kNoKey;
  const lua_Number number = lua_tonumber(L_, -1);
  return number == std::floor(number) && number < kNameBit ? IndexKey(static_cast<lua_Integer>(number)) : kNoKey;
}

bool FieldsTaken::IsTaken(const void* table, uint32_t key) const {
  const auto keys = taken_.find(table);
  return key != kNoKey && keys != taken_.end() && std::binary_search(keys->second.begin(), keys->second.end(), key);
}

bool FieldsTaken::IsStatesOwn() const {
  lua_rawgeti(L_, LUA_REGISTRYINDEX, ownGlobals_);
  lua_pushvalue(L_, -3);
  lua_rawget(L_, -2);
  const bool own = lua_rawequal(L_, -1, -3) != 0;
  lua_pop(L_, 2);
  return own;
}

std::string FieldsTaken::NotTaken(const std::string& reader) {
  for (auto& keys : taken_) std::sort(keys.second.begin(), keys.second.end());
  Walk walk;
  lua_rawgeti(L_, LUA_REGISTRYINDEX, LUA_RIDX_GLOBALS);
  Visit(walk, "");
  lua_pop(L_, 1);
  if (walk.count == 0) return "";
  if (walk.count == 1) return "the key " + walk.first + ", which " + reader + " does not read";
  return walk.first + " and " + std::to_string(walk.count - 1) + " more keys " + reader + " does not read";
}

// The table at the stack top, taken, at `path` (empty: the globals).
void FieldsTaken::Visit(Walk& walk, const std::string& path) {
  const void* table = lua_topointer(L_, -1);
  if (!walk.open.insert(table).second || !lua_checkstack(L_, 4)) return;
  lua_pushnil(L_);
  while (lua_next(L_, -2)) {
    if (!IsData(lua_type(L_, -1)) || (path.empty() && IsStatesOwn())) {
      lua_pop(L_, 1);
      continue;
    }
    lua_pushvalue(L_, -2);
    const uint32_t key = KeyAtTop();
    const bool taken = IsTaken(table, key);
    // The path is spelt only where it is named or leads on: most fields are
    // taken leaves.
    const bool named = !taken && walk.count++ == 0;
    std::string at;
    if (named || (taken && lua_istable(L_, -2))) {
      const std::string step = Step(L_);
      at = path.empty() ? step.substr(step[0] == '.' ? 1 : 0) : path + step;
    }
    lua_pop(L_, 1);
    if (named) walk.first = at;
    if (taken && lua_istable(L_, -1)) Visit(walk, at);
    lua_pop(L_, 1);
  }
  walk.open.erase(table);
}

}  // namespace LuaPlus
