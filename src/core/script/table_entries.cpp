/*
 * Walks a record list from index 1 up to its full entry count, which is read once, calling back
 * with each table-valued element and its index.
 */
#include "core/script/table_entries.h"

namespace script {

void ForEachTableEntry(const LuaPlus::LuaObject& table,
                       const std::function<void(const LuaPlus::LuaObject& entry, int index)>& entry,
                       const std::function<void(int index)>& skipped) {
  for (int i = 1, count = table.GetTableCount(); i <= count; ++i) {
    const LuaPlus::LuaObject element = table[i];
    if (element.IsTable()) {
      entry(element, i);
    } else if (skipped) {
      skipped(i);
    }
  }
}

}  // namespace script
