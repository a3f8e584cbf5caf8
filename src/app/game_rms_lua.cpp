// Lua bindings of the record store.
#include <luabind/luabind.hpp>

#include "app/game_rms.h"
#include "core/script/lua_adapter.h"

// Binds GameRMS into the Lua state as the class GameRMS, with each method under its own C++ name,
// and adds the free functions GetRMS and ProfileText. Scripts can reach none of these names until
// this has run on that state.
void GameRMS::RegisterLua(LuaPlus::LuaState* state) {
  using luabind::class_;
  // Everything is registered in one luabind module call on the raw C state behind the LuaPlus
  // wrapper, and with no module name it lands in the global namespace. The per-level and
  // per-profile members go through script::IntsFromLua, instantiated on each member pointer,
  // instead of being bound directly. ProfileText exposes RMSProfile::HeldText, so a script sees a
  // name cut to 24 bytes with its control characters made spaces, just as the store will save it.
  luabind::module(state->GetCState())[
      class_<GameRMS>("GameRMS")
          .def("Load", &GameRMS::Load)
          .def("Save", &GameRMS::Save)
          .def("Reset", &GameRMS::Reset)
          .def("IsUseFullscreenEnabled", &GameRMS::IsUseFullscreenEnabled)
          .def("SetUseFullscreenEnabled", &GameRMS::SetUseFullscreenEnabled)
          .def("GetSoundVolume", &GameRMS::GetSoundVolume)
          .def("GetMusicVolume", &GameRMS::GetMusicVolume)
          .def("SetSoundVolume", &GameRMS::SetSoundVolume)
          .def("SetMusicVolume", &GameRMS::SetMusicVolume)
          .def("IsOpen", script::IntsFromLua<&GameRMS::IsOpen>)
          .def("IsCleared", script::IntsFromLua<&GameRMS::IsCleared>)
          .def("SetOpen", script::IntsFromLua<&GameRMS::SetOpen>)
          .def("GetRank", script::IntsFromLua<&GameRMS::GetRank>)
          .def("GetScore", script::IntsFromLua<&GameRMS::GetScore>)
          .def("SetRank", script::IntsFromLua<&GameRMS::SetRank>)
          .def("SetScore", script::IntsFromLua<&GameRMS::SetScore>)
          .def("GetTrophyValue", script::IntsFromLua<&GameRMS::GetTrophyValue>)
          .def("SetTrophyValue", script::IntsFromLua<&GameRMS::SetTrophyValue>)
          .def("AddProfile", &GameRMS::AddProfile)
          .def("GetProfileC", &GameRMS::GetProfileC)
          .def("GetCurrentProfile", &GameRMS::GetCurrentProfile)
          .def("GetMaxProfileC", &GameRMS::GetMaxProfileC)
          .def("ProfileValid", &GameRMS::ProfileValid)
          .def("SetProfile", script::IntsFromLua<&GameRMS::SetProfile>)
          .def("DeleteProfile", script::IntsFromLua<&GameRMS::DeleteProfile>)
          .def("GetName", &GameRMS::GetName)
          .def("GetNameFromID", script::IntsFromLua<&GameRMS::GetNameFromID>)
          .def("SetLanguage", &GameRMS::SetLanguage)
          .def("GetLanguage", &GameRMS::GetLanguage)
          .def("GetLanguageFromID", script::IntsFromLua<&GameRMS::GetLanguageFromID>)
          .def("GetLocation", &GameRMS::GetLocation)
          .def("GetLocationFromID", script::IntsFromLua<&GameRMS::GetLocationFromID>),
      luabind::def("GetRMS", &GetRMS),
      // A text as a profile keeps it, for the scripts to show and look up
      // the name the store will hold.
      luabind::def("ProfileText", &RMSProfile::HeldText)];
}
