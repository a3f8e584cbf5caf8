// The test program's own folder: made before any test runs and removed at
// the very end of the program, after the process-wide services' statics.
// Files those statics write as they go (the configuration saves itself then)
// belong here, not in a test's folder, which is gone by that time.
#pragma once
#include <string>

// The path of the file in the program's folder.
std::string InProgramFolder(const std::string& name);
