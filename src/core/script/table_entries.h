// Data files list their records (a room's floor tiles, a panel's children,
// a particle system's groups, sound sets...) in array-like Lua tables; this
// walks them one way for every reader.
#pragma once
#include <functional>

#include "platform/lua/luaplus.h"

namespace script {

// Hands each entry of `table` that is itself a table to `entry`, with its
// index, from index 1 up to the table's count of entries with every key
// counted (LuaPlus::LuaObject::GetTableCount), read once before the first
// entry. So a table with keys that are no index is walked past the end of its
// array, and each hole keeps one more index at the end unread. The entries
// walked that are no table (nil in a hole, a number, a string) go to
// `skipped`, when given, with their index. Nothing for a value that is no
// table.
void ForEachTableEntry(const LuaPlus::LuaObject& table,
                       const std::function<void(const LuaPlus::LuaObject& entry, int index)>& entry,
                       const std::function<void(int index)>& skipped = nullptr);

}  // namespace script
