// The game variables' Lua globals. Lua numbers reach int arguments truncated,
// as everywhere in the engine.
#include <luabind/luabind.hpp>

#include <cstdint>

#include "board/game_variables.h"
#include "core/script/lua_adapter.h"
#include "platform/lua/luaplus.h"

namespace {

// The index `first` + n, or -1 (outside every table) when the sum leaves the
// range of an int.
int32_t Offset(int32_t first, int32_t n) {
  // The sum is taken in 64 bits so a huge n cannot wrap, and any result outside 0 .. 299 becomes
  // -1, which GetInt reads as 0 and SetInt ignores. For example, Offset(25, 3) is 28, while
  // Offset(25, 280) is 305 and so -1.
  const int64_t index = int64_t{first} + n;
  return index >= 0 && index < game_var::kCount ? static_cast<int32_t>(index) : -1;
}

// A temple's variable holds 1 when open and 2 when it should open; any other value, 0 included,
// counts as neither.
constexpr int32_t kTempleOpen = 1;
constexpr int32_t kTempleShouldOpen = 2;

bool TempleOpen(int32_t i) { return GetInt(i) == kTempleOpen; }
bool ShouldTempleOpen(int32_t i) { return GetInt(i) == kTempleShouldOpen; }
void SetTempleShouldOpen(int32_t i) { SetInt(i, kTempleShouldOpen); }
// Closing writes 0, which also drops a pending should-open state.
void SetTempleOpen(int32_t i, bool open) { SetInt(i, open ? kTempleOpen : 0); }

// A global pair over one fixed index.
template <int32_t Index>
int32_t Get() {
  return GetInt(Index);
}
template <int32_t Index>
void Set(int32_t value) {
  SetInt(Index, value);
}

// Power counts sit at index 11 + i, so SetSpecialC(2, 5) writes index 13. An i that lands outside
// the table reads 0 and writes nothing.
void SetSpecialC(int32_t i, int32_t count) { SetInt(Offset(game_var::kFirstPowerCount, i), count); }
int32_t GetSpecialC(int32_t i) { return GetInt(Offset(game_var::kFirstPowerCount, i)); }
// Only a positive value counts as on, and the setter stores 1 or 0.
bool IsHintEnabled() { return GetInt(game_var::kHintsEnabled) > 0; }
void SetHintEnabled(bool on) { SetInt(game_var::kHintsEnabled, on ? 1 : 0); }
// Only exactly 1 counts as set, so any other value stored there reads as unset.
bool IsStorySet(int32_t i) { return GetInt(Offset(game_var::kFirstStory, i)) == 1; }
void TriggerStory(int32_t i) { SetInt(Offset(game_var::kFirstStory, i), 1); }
// The first call answers false and marks the help as shown.
bool IsHowToPlaySet() {
  if (GetInt(game_var::kHowToPlay) > 0) return true;
  SetInt(game_var::kHowToPlay, 1);
  return false;
}

}  // namespace

// Functions taking integers go through IntsFromLua. The ones without arguments, and the hint pair
// that takes or gives a bool, are bound as they stand.
void RegisterGameVariables(LuaPlus::LuaState* state) {
  using luabind::def;
  luabind::module(state->GetCState())[
      def("GetInt", script::IntsFromLua<&GetInt>),
      def("SetInt", script::IntsFromLua<&SetInt>),
      def("TempleOpen", script::IntsFromLua<&TempleOpen>),
      def("ShouldTempleOpen", script::IntsFromLua<&ShouldTempleOpen>),
      def("SetTempleShouldOpen", script::IntsFromLua<&SetTempleShouldOpen>),
      def("SetTempleOpen", script::IntsFromLua<&SetTempleOpen>),
      def("GetGold", &Get<game_var::kGold>),
      def("SetGold", script::IntsFromLua<&Set<game_var::kGold>>),
      def("GetScore", &Get<game_var::kScore>),
      def("SetScore", script::IntsFromLua<&Set<game_var::kScore>>),
      def("SetSpecialC", script::IntsFromLua<&SetSpecialC>),
      def("GetSpecialC", script::IntsFromLua<&GetSpecialC>),
      def("GetClearedRooms", &Get<game_var::kClearedRooms>),
      def("SetClearedRooms", script::IntsFromLua<&Set<game_var::kClearedRooms>>),
      def("GetScarabTurn", &Get<game_var::kScarabTurn>),
      def("SetScarabTurn", script::IntsFromLua<&Set<game_var::kScarabTurn>>),
      def("GetScarabAccel", &Get<game_var::kScarabAccel>),
      def("SetScarabAccel", script::IntsFromLua<&Set<game_var::kScarabAccel>>),
      def("GetScarabSpeed", &Get<game_var::kScarabSpeed>),
      def("SetScarabSpeed", script::IntsFromLua<&Set<game_var::kScarabSpeed>>),
      def("IsHintEnabled", &IsHintEnabled),
      def("SetHintEnabled", &SetHintEnabled),
      def("IsStorySet", script::IntsFromLua<&IsStorySet>),
      def("TriggerStory", script::IntsFromLua<&TriggerStory>),
      def("IsHowToPlaySet", &IsHowToPlaySet)];
}
