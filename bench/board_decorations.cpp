// A room of many decorations on the headless device: its load (Args: the
// decorations in the file), and its frames (Args: decorations, placed on
// screen or far off it, a small 32 x 96 or a large 512 x 512 image), each a
// tick of 1/60 s and the board's drawing, as the game state draws it.
// "rss_growth_kb" is how far the process's resident memory grew over the
// timed frames, "live_block_growth" how many more heap blocks were alive
// after them: a frame that keeps what it took shows there.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>

#include "board/qor_well.h"
#include "core/files/resman.h"
#include "core/memory/mem_tracker.h"
#include "render/dx8/dx8_graphics.h"
#include "render/sprites/sprite_set.h"
#include "room_folder.h"

namespace {

constexpr float kFrameSeconds = 1.0f / 60.0f;
constexpr int kOnScreenFrames = 30;
constexpr int kOffScreenFrames = 1200;
constexpr int kKept = static_cast<int>(well::BaseWell::kMaxDecorations);
constexpr int kRoomSide = 12;

// A 12 x 12 room of stones and its decorations.
class DecoratedRoom {
 public:
  DecoratedRoom(int decorations, bool onScreen, bool large) : folder_("/tmp/vantor_board_decorations_XXXXXX") {
    std::ofstream room(bench::RoomFolder::kRoomFile);
    room << "QOR = { Width = " << kRoomSide << ", Height = " << kRoomSide << " }\nBlocks = {\n";
    for (int x = 0; x < kRoomSide; ++x) {
      for (int y = 0; y < kRoomSide; ++y)
        room << "  { Type = \"qor_block\", Color = \"stone\", X = " << x << ", Y = " << y << " },\n";
    }
    room << "}\nDecorations = {\n";
    const char* image = large ? "img/Background_1.jpg" : "img/deco_torch.png";
    for (int i = 0; i < decorations; ++i) {
      const int x = onScreen ? i % kRoomSide : 1000 + i % 100;
      room << "  { Image = \"" << image << "\", X = " << x << ", Y = " << i / kRoomSide % kRoomSide
           << ", Layer = " << i % 6 << " },\n";
    }
    room << "}\n";
  }

 private:
  bench::RoomFolder folder_;
};

long ResidentKilobytes() {
  long pages = 0, resident = 0;
  if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(statm);
  }
  return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

Dx8Graphics* StartDevice(benchmark::State& state) {
  Dx8Graphics::Create();
  Dx8Graphics* graphics = GetDx8Graphics();
  if (!graphics->Init() || !graphics->SetDisplayMode(800, 600, false, false)) {
    Graphics::SHUTDOWN();
    state.SkipWithError("no headless device");
    return nullptr;
  }
  graphics->SetDefaultRenderStates();
  ui::GetSpriteSet()->Load("img/sprites.lua");
  return graphics;
}

void StopDevice() {
  ui::GetSpriteSet()->Clear();
  res::GetResMan().ClearResources();
  Graphics::SHUTDOWN();
}

void BM_DecoratedRoomLoad(benchmark::State& state) {
  DecoratedRoom room(static_cast<int>(state.range(0)), true, false);
  if (!StartDevice(state)) return;
  for (auto _ : state) {
    QORWell board(nullptr);
    board.LoadLevel(bench::RoomFolder::kRoomFile);
    benchmark::DoNotOptimize(board.GetDecorations().data());
  }
  StopDevice();
}
BENCHMARK(BM_DecoratedRoomLoad)->Arg(2000)->Arg(20000)->Arg(200000)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_DecoratedRoomFrame(benchmark::State& state) {
  DecoratedRoom room(static_cast<int>(state.range(0)), state.range(1) != 0, state.range(2) != 0);
  Dx8Graphics* graphics = StartDevice(state);
  if (!graphics) return;
  long grown = 0;
  double liveGrowth = 0;
  {
    QORWell board(nullptr);
    board.LoadLevel(bench::RoomFolder::kRoomFile);
    auto frame = [&board, graphics] { bench::PlayRoomFrame(board, *graphics, kFrameSeconds); };
    for (int i = 0; i < 30; ++i) frame();
    const long before = ResidentKilobytes();
    const size_t liveBefore = MemTracker::GetCounters().liveBlocks;
    for (auto _ : state) frame();
    grown = ResidentKilobytes() - before;
    liveGrowth = static_cast<double>(MemTracker::GetCounters().liveBlocks) - static_cast<double>(liveBefore);
  }
  state.counters["rss_growth_kb"] = static_cast<double>(grown);
  state.counters["live_block_growth"] = liveGrowth;
  StopDevice();
}
// Decorations, on screen (1) or off it (0), large image (1) or small (0): as
// many as a room keeps, each on screen, and a room of many off screen, whose
// frames are cheap and counted longer for their memory.
BENCHMARK(BM_DecoratedRoomFrame)
    ->Args({kKept, 1, 0})
    ->Args({kKept, 1, 1})
    ->Iterations(kOnScreenFrames)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_DecoratedRoomFrame)
    ->Args({0, 0, 0})
    ->Args({20000, 0, 0})
    ->Iterations(kOffScreenFrames)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
