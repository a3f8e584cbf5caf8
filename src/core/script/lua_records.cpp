/*
 * Opens a fresh data state, runs the file under LoadDataScript's limits, and hands each entry that
 * ForEachTableEntry yields to the callback, dropping its index.
 */
#include "core/script/lua_records.h"

#include "core/script/script_helper.h"
#include "core/script/table_entries.h"

namespace script {

bool ReadRecords(const std::string& fileName, const char* tableName,
                 const std::function<void(const LuaPlus::LuaObject&)>& record) {
  LuaPlus::LuaState* state = CreateDataState();
  bool loaded = LoadDataScript(state, fileName);
  if (loaded) {
    // Every object must be gone before the state is.
    ForEachTableEntry(GetGlobalObject(state, tableName),
                      [&record](const LuaPlus::LuaObject& element, int) { record(element); });
  }
  // Reached whether or not the file ran, so a failed load leaves no state behind.
  LuaPlus::LuaState::Destroy(state);
  return loaded;
}

}  // namespace script
