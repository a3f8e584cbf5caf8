// One running copy of the game on a player's files, claimed before any of
// them is read or written.
#pragma once
#include <string>

// True when this copy may run on the files beside `lockFileName`: it holds
// their claim for the rest of the process, or none can be had there and no
// window of another copy on them shows (the log says why once it opens).
// False for a copy refused because another one runs on them: it has said so
// on its terminal and brought that one's window to the front where it can,
// and touches none of the files.
bool ClaimUserFiles(const std::string& lockFileName, const std::string& className);
