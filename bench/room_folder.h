// The board benchmarks' scratch room: a folder made the current folder for
// the object's life, with the game's images, effects, sounds and pointer at
// hand and the level data of the room "level/bench_room.lua", which the
// benchmark writes; and one frame of that room as the game state draws it.
#pragma once
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "board/qor_well.h"
#include "render/device/graphics.h"
#include "render/fonts/font_manager.h"

namespace bench {

class RoomFolder {
 public:
  static constexpr const char* kRoomFile = "level/bench_room.lua";

  explicit RoomFolder(const char* pattern) : previous_(std::filesystem::current_path()) {
    std::string name = pattern;
    folder_ = ::mkdtemp(name.data()) ? name : "/tmp";
    std::filesystem::current_path(folder_);
    const std::filesystem::path data = std::filesystem::path(VANTOR_SOURCE_DIR) / "data";
    std::error_code ignored;
    for (const char* folder : {"img", "effects", "ui_img", "particles", "sounds"})
      std::filesystem::create_directory_symlink(data / folder, folder, ignored);
    std::filesystem::create_symlink(data / "Cursor.png", "Cursor.png", ignored);
    std::filesystem::create_directory("level");
    std::ofstream("level/level_data.lua") << "bench_room = { blue = 1, red = 1, green = 1, Timer = 6 }\n";
  }
  ~RoomFolder() {
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
    std::filesystem::remove_all(folder_, ignored);
  }
  RoomFolder(const RoomFolder&) = delete;
  RoomFolder& operator=(const RoomFolder&) = delete;

 private:
  std::filesystem::path previous_;
  std::string folder_;
};

// A tick of `seconds`, the board's drawing, its overlay and the text it queued.
inline void PlayRoomFrame(QORWell& board, Graphics& graphics, float seconds) {
  board.Tick(seconds);
  graphics.BeginScene();
  graphics.Clear(0xFF000000u, 1.0f, 0, 1, 1, 0);
  board.Draw();
  board.DrawOverlay();
  GetFontManager()->FlushText();
  graphics.EndScene();
  graphics.Present();
}

}  // namespace bench
