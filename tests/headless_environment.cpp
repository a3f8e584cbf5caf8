// Every test program runs headless unless its caller chose otherwise: SDL
// gets an offscreen OpenGL display and a silent audio device. Each program
// also gets a runtime folder of its own, so that test programs running side
// by side never find each other's windows through the single-instance lock,
// and keeps there the files that are written as the program ends.
#include <ftw.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "program_folder.h"

namespace {
// A plain array, made at the program's start and never destroyed: it
// outlives the removal at exit, which runs after every static made later.
char folder[] = "/tmp/vantor-test-XXXXXX";

int RemoveEntry(const char* path, const struct stat*, int, FTW*) { return std::remove(path); }

void RemoveProgramFolder() { nftw(folder, RemoveEntry, 8, FTW_DEPTH | FTW_PHYS); }

// Null when no folder could be made.
const char* ProgramFolder() {
  static const bool made = [] {
    if (!mkdtemp(folder)) return false;
    std::atexit(RemoveProgramFolder);
    return true;
  }();
  return made ? folder : nullptr;
}

const bool kHeadless = [] {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  if (const char* made = ProgramFolder()) {
    setenv("XDG_RUNTIME_DIR", made, 1);
    setenv("XDG_DATA_HOME", made, 1);
  }
  return true;
}();
}  // namespace

std::string InProgramFolder(const std::string& name) {
  const char* made = ProgramFolder();
  return std::string(made ? made : "/tmp") + "/" + name;
}
