// The game board's frame in play on the headless device, for rooms of
// 20 x 12, 60 x 40, 120 x 80 and 256 x 256 cells: the picture of
// ../shared/bench/love_board. Floor type 1 + (x + y) mod 4 (variant
// 1 + x mod 3), a web where (7 x + y) mod 5 = 0, a token of blue, red or
// green by (13 x + 7 y) mod 3 on every cell (no line of three anywhere, so
// the board stays settled), and one row of gold through the middle along
// which the explorer walks from the middle column towards the right edge; the
// view follows him. The room is ticked past its start flash before the 600
// timed frames, each a tick of 1/60 s, the board's drawing, its overlay and
// the text it queued, as the game state draws them.
// Time is wall time per frame, CPU the main thread's; "frame_share" is the
// mean frame over 16.7 ms, and "worst_over_median" the dearest timed frame
// over their median in the main thread's CPU time, which waiting for other
// programs does not stretch. On a virtual machine whose host is busy, time
// the host holds the processor back still counts as the thread's: a loop of
// fixed work then shows single frames of many times its median: compare
// several runs.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <fstream>
#include <vector>

#include "board/effects/qor_start_flash.h"
#include "board/explorer/qor_explorer.h"
#include "board/qor_well.h"
#include "core/files/resman.h"
#include "render/dx8/dx8_graphics.h"
#include "render/sprites/sprite_set.h"
#include "room_folder.h"

namespace {

constexpr float kFrameSeconds = 1.0f / 60.0f;
constexpr int kTimedFrames = 600;
constexpr int kMaxWarmUpFrames = 60 * 120;
constexpr const char* kTokenColours[] = {"blue", "red", "green"};

// The room of tokens, floor and the gold row.
class Room {
 public:
  Room(int width, int height) : folder_("/tmp/vantor_board_frame_XXXXXX") {
    std::ofstream room(bench::RoomFolder::kRoomFile);
    room << "QOR = { Width = " << width << ", Height = " << height << " }\nBlocks = {\n";
    for (int x = 0; x < width; ++x) {
      for (int y = 0; y < height; ++y) {
        room << "  { Type = \"qor_block\", Color = \"" << kTokenColours[(x * 13 + y * 7) % 3] << "\", X = " << x
             << ", Y = " << y << ", Width = 1, Height = 1 },\n";
      }
    }
    room << "}\nBackgroundTiles = {\n";
    for (int x = 0; x < width; ++x) {
      for (int y = 0; y < height; ++y) {
        const bool walk = y == WalkRow(height);
        room << "  { X = " << x << ", Y = " << y << ", Type = " << (walk ? 4 : 1 + (x + y) % 4)
             << ", Index = " << 1 + x % 3 << ", Webbed = " << (!walk && (x * 7 + y) % 5 == 0 ? 1 : 0) << " },\n";
      }
    }
    room << "}\n";
  }

  static int WalkRow(int height) { return height / 2; }

 private:
  bench::RoomFolder folder_;
};

double ThreadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

void Frame(QORWell& board, Graphics& graphics) { bench::PlayRoomFrame(board, graphics, kFrameSeconds); }

void BM_BoardFrame(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
  Room room(width, height);
  Dx8Graphics::Create();
  Dx8Graphics* graphics = GetDx8Graphics();
  if (!graphics->Init() || !graphics->SetDisplayMode(800, 600, false, false)) {
    Graphics::SHUTDOWN();
    return state.SkipWithError("no headless device");
  }
  graphics->SetDefaultRenderStates();
  ui::GetSpriteSet()->Load("img/sprites.lua");
  std::vector<double> seconds;
  seconds.reserve(kTimedFrames);
  {
    QORWell board(nullptr);
    board.LoadLevel(bench::RoomFolder::kRoomFile);
    // The flash's wave only ticks: nothing of it is drawn any more.
    for (int frame = 0; board.GetStartFlash() && frame < kMaxWarmUpFrames; ++frame) board.Tick(kFrameSeconds);
    QORExplorer* explorer = board.GetExplorer();
    const int row = Room::WalkRow(height);
    explorer->PlaceAt(std::max(1, width / 2 - 5), row);
    explorer->SetGoal(width - 2, row);
    // The goal marker's burst and the first steps settle.
    for (int frame = 0; frame < 30; ++frame) Frame(board, *graphics);
    for (auto _ : state) {
      const double start = ThreadSeconds();
      Frame(board, *graphics);
      seconds.push_back(ThreadSeconds() - start);
    }
  }
  state.counters["frame_share"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kFrameSeconds,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  if (!seconds.empty()) {
    std::vector<double> sorted = seconds;
    std::nth_element(sorted.begin(), sorted.begin() + sorted.size() / 2, sorted.end());
    const double median = sorted[sorted.size() / 2];
    const double worst = *std::max_element(seconds.begin(), seconds.end());
    state.counters["worst_over_median"] = median > 0 ? worst / median : 0;
  }
  ui::GetSpriteSet()->Clear();
  res::GetResMan().ClearResources();
  Graphics::SHUTDOWN();
}
BENCHMARK(BM_BoardFrame)
    ->Args({20, 12})
    ->Args({60, 40})
    ->Args({120, 80})
    ->Args({256, 256})
    ->Iterations(kTimedFrames)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
