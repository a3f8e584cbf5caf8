// What the reader of one data file took of the tables the file defined: each
// field it looked up through LuaObject and read as what it is (a number read
// as a number, a string as a string, a table walked into). A field read as
// another type, or never looked up (an entry keyed by name in a list walked
// by index, a key the reader does not know), is not taken: the object made
// of the file lacks it, and a save of that object over the file would drop
// it. Only the state of a live record pays for the recording.
#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/lua/luaplus.h"

namespace LuaPlus {

class FieldsTaken {
 public:
  // Records the readings of the state from now on. The globals it holds now
  // are the state's own, not the file's, and are never asked for.
  explicit FieldsTaken(LuaState* state);
  ~FieldsTaken();
  FieldsTaken(const FieldsTaken&) = delete;
  FieldsTaken& operator=(const FieldsTaken&) = delete;

  // What of the file's globals, and of the tables taken below them, was not
  // taken, in a few words naming the reader ("the board"): "the key Info.Music,
  // which the board does not read", or "Notes and 2 more keys the board does
  // not read"; empty when everything was. Functions are no data and are left
  // aside.
  std::string NotTaken(const std::string& reader);

 private:
  friend class LuaObject;
  static constexpr uint32_t kNoKey = 0;
  static constexpr uint32_t kNameBit = 0x80000000u;

  // The live record of the state; null while it has none.
  static FieldsTaken* Of(lua_State* L);
  // The key of an index or a name, as the record keeps it; kNoKey for an
  // index no list has.
  static uint32_t IndexKey(lua_Integer index);
  uint32_t NameKey(const char* name);
  void Take(const void* table, uint32_t key);

  struct Walk;
  // The key of the table's key at the stack top as the record keeps it,
  // kNoKey when no lookup could have taken it.
  uint32_t KeyAtTop() const;
  bool IsTaken(const void* table, uint32_t key) const;
  void Visit(Walk& walk, const std::string& path);
  // Whether the global at the stack top (its key below it) is one the state
  // had before the file ran.
  bool IsStatesOwn() const;

  lua_State* L_;
  int ownGlobals_;  // registry reference to a copy of the globals the state had
  std::unordered_map<std::string, uint32_t> names_;
  std::unordered_map<const void*, std::vector<uint32_t>> taken_;
  const void* lastTable_ = nullptr;  // the table last taken from, and its keys
  std::vector<uint32_t>* lastKeys_ = nullptr;
};

}  // namespace LuaPlus
