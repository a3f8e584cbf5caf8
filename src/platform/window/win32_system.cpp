// Display modes, cursors, message boxes, errors, the per-user folder, sleeps.
#include <SDL.h>
#include <SDL_image.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/files/reading_file.h"
#include "platform/platform_report.h"
#include "platform/window/cursor_file.h"
#include "platform/window/sdl_events.h"
#include "platform/window/win32_internal.h"
#include "platform/window/win32_testing.h"

namespace {
// The last error code and, when set through SetLastErrorText, its text; each thread keeps its own,
// so FormatMessageA reads only errors raised on its thread.
thread_local DWORD g_lastError = 0;
thread_local std::string g_lastErrorText;

// Filled by every MessageBoxA call, whether or not a box is shown; tests read it through
// LastMessageBox.
platform::testing::MessageBoxRecord g_lastMessageBox;

// False when no video driver is running (a null name) or when the running one is headless.
bool RealDisplay() {
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver && !platform::IsHeadlessVideoDriver(driver);
}

// The plain file at `path` into `bytes`: empty, or why not.
std::string ReadWholeFile(const char* path, std::vector<unsigned char>* bytes) {
  // Chunks are appended until Read yields none; the error, empty on success, is taken after the
  // loop, so a failure partway through is still reported.
  platform::ReadingFile file;
  if (!file.Open(path)) return file.Error();
  unsigned char chunk[4096];
  size_t n;
  while ((n = file.Read(chunk, sizeof chunk)) > 0) bytes->insert(bytes->end(), chunk, chunk + n);
  return file.Error();
}

// The cursor last passed to SetCursor; GetCursor answers it, and DestroyCursor clears it when that
// cursor goes.
HCURSOR g_currentCursor = nullptr;
}  // namespace

// A cursor loaded from a file. A display with no pointer (offscreen, dummy)
// cannot make an SDL cursor; the file still loads, as it would on a desktop,
// and there is simply nothing to show.
struct HCURSOR__ {
  // Null where the display could not make an SDL cursor (headless); the users below check it
  // before handing it to SDL.
  SDL_Cursor* sdl;
};

namespace platform::detail {
void SetLastErrorText(DWORD code, const std::string& text) {
  g_lastError = code;
  g_lastErrorText = text;
}
}  // namespace platform::detail

BOOL EnumDisplaySettingsA(LPCSTR, DWORD modeNumber, DEVMODEA* mode) {
  if (!mode || !platform::EnsureSdlVideo()) return FALSE;
  SDL_DisplayMode display{};
  // ENUM_CURRENT_SETTINGS reads display 0's desktop mode; any other number indexes display 0's
  // mode list, so an index past its end fails and ends an enumeration.
  int result = modeNumber == ENUM_CURRENT_SETTINGS ? SDL_GetDesktopDisplayMode(0, &display)
                                                   : SDL_GetDisplayMode(0, static_cast<int>(modeNumber), &display);
  if (result != 0) return FALSE;
  int bits = static_cast<int>(SDL_BITSPERPIXEL(display.format));
  // Depths of 24 and above read as 32, e.g. a 24-bit format gives 32; a 16-bit one passes
  // unchanged.
  mode->dmBitsPerPel = static_cast<DWORD>(bits >= 24 ? 32 : bits);
  mode->dmPelsWidth = static_cast<DWORD>(display.w);
  mode->dmPelsHeight = static_cast<DWORD>(display.h);
  mode->dmDisplayFrequency = static_cast<DWORD>(display.refresh_rate);
  mode->dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT;
  return TRUE;
}

// Full-screen windows take their mode from the renderer; here a change only
// succeeds when the display offers the mode asked for.
LONG ChangeDisplaySettingsA(DEVMODEA* mode, DWORD) {
  // A null mode asks to go back to the desktop's own mode; nothing was changed here, so it
  // succeeds.
  if (!mode) return DISP_CHANGE_SUCCESSFUL;
  if (!platform::EnsureSdlVideo()) return DISP_CHANGE_FAILED;
  for (int i = 0, n = SDL_GetNumDisplayModes(0); i < n; ++i) {
    SDL_DisplayMode display{};
    if (SDL_GetDisplayMode(0, i, &display) != 0) continue;
    // Only the width and height named in dmFields are matched, so 800x600 succeeds at any depth or
    // rate when display 0 lists 800x600 at all.
    if ((mode->dmFields & DM_PELSWIDTH) && static_cast<DWORD>(display.w) != mode->dmPelsWidth) continue;
    if ((mode->dmFields & DM_PELSHEIGHT) && static_cast<DWORD>(display.h) != mode->dmPelsHeight) continue;
    return DISP_CHANGE_SUCCESSFUL;
  }
  return DISP_CHANGE_BADMODE;
}

HANDLE LoadImageA(HINSTANCE, LPCSTR name, UINT type, int, int, UINT flags) {
  // Only cursors read from a file are made; anything else answers null with the last error
  // untouched.
  if (type != IMAGE_CURSOR || !(flags & LR_LOADFROMFILE) || !name || !platform::EnsureSdlVideo()) return nullptr;
  std::vector<unsigned char> file;
  const std::string unread = ReadWholeFile(name, &file);
  if (!unread.empty()) {
    platform::detail::SetLastErrorText(ERROR_FILE_NOT_FOUND, unread);
    return nullptr;
  }
  int hotX = 0, hotY = 0;
  // The surface from IMG_LoadCUR_RW carries no hotspot, so CheckCursorFile checks the bytes and
  // reads it from them.
  if (!platform::CheckCursorFile(file.data(), file.size(), &hotX, &hotY)) return nullptr;
  SDL_RWops* rw = SDL_RWFromConstMem(file.data(), static_cast<int>(file.size()));
  SDL_Surface* image = rw ? IMG_LoadCUR_RW(rw) : nullptr;
  // The decoded surface is separate from `file`, so the memory stream over the vector can be
  // closed at once.
  if (rw) SDL_RWclose(rw);
  if (!image) return nullptr;
  SDL_Cursor* cursor = SDL_CreateColorCursor(image, hotX, hotY);
  SDL_FreeSurface(image);
  // On a real display a failed SDL cursor is a failure; on a headless one the handle is still
  // made, with a null sdl.
  if (!cursor && RealDisplay()) return nullptr;
  return new HCURSOR__{cursor};
}

HCURSOR SetCursor(HCURSOR cursor) {
  HCURSOR previous = g_currentCursor;
  g_currentCursor = cursor;
  if (cursor && cursor->sdl && SDL_WasInit(SDL_INIT_VIDEO)) SDL_SetCursor(cursor->sdl);
  return previous;
}

HCURSOR GetCursor() { return g_currentCursor; }

BOOL DestroyCursor(HCURSOR cursor) {
  if (!cursor) return FALSE;
  // Destroying the current cursor first puts SDL back on its default one, so SDL never keeps the
  // cursor about to be freed.
  if (cursor == g_currentCursor) {
    g_currentCursor = nullptr;
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_SetCursor(SDL_GetDefaultCursor());
  }
  if (cursor->sdl) SDL_FreeCursor(cursor->sdl);
  delete cursor;
  return TRUE;
}

int ShowCursor(BOOL show) {
  // A count as the system keeps it: it starts at 0, each show adds one, each hide takes one, and
  // the pointer shows at 0 or more; e.g. hide gives -1 (hidden), then show gives 0 (shown).
  static int displayCount = 0;
  displayCount += show ? 1 : -1;
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_ShowCursor(displayCount >= 0 ? SDL_ENABLE : SDL_DISABLE);
  return displayCount;
}

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT) {
  g_lastMessageBox.text = text ? text : "";
  g_lastMessageBox.caption = caption ? caption : "";
  ++g_lastMessageBox.count;
  // Read where a player who sees no box reads the rest: the log, or
  // standard error before it.
  PLATFORM_REPORT(g_lastMessageBox.caption + ": " + g_lastMessageBox.text);
  // Shown only when video is already running on a real display; otherwise the report above is all
  // there is. The answer is IDOK either way.
  if (SDL_WasInit(SDL_INIT_VIDEO) && RealDisplay())
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, g_lastMessageBox.caption.c_str(),
                             g_lastMessageBox.text.c_str(), platform::SdlWindowOf(owner));
  return 1;  // IDOK
}

DWORD GetLastError() { return g_lastError; }

// Clearing the text keeps FormatMessageA from pairing an old text with the code set here.
void SetLastError(DWORD code) {
  g_lastError = code;
  g_lastErrorText.clear();
}

DWORD FormatMessageA(DWORD flags, const void*, DWORD messageId, DWORD, LPSTR buffer, DWORD size, void*) {
  if (!(flags & FORMAT_MESSAGE_FROM_SYSTEM) || messageId == 0) return 0;
  // The stored text is used only for the thread's last error when text was recorded for it; any
  // other code is read as an errno value, e.g. SetLastErrorText(ERROR_FILE_NOT_FOUND, "no such
  // file") makes this give "no such file\r\n".
  std::string text = messageId == g_lastError && !g_lastErrorText.empty()
                         ? g_lastErrorText
                         : std::strerror(static_cast<int>(messageId));
  text += "\r\n";
  // Here `buffer` holds the address of a char*, which receives a malloc'd copy for the caller to
  // release with LocalFree, which calls free.
  if (flags & FORMAT_MESSAGE_ALLOCATE_BUFFER) {
    char* copy = static_cast<char*>(std::malloc(text.size() + 1));
    if (!copy) return 0;
    std::memcpy(copy, text.c_str(), text.size() + 1);
    *reinterpret_cast<char**>(buffer) = copy;
  } else {
    if (!buffer || size == 0) return 0;
    std::snprintf(buffer, size, "%s", text.c_str());
  }
  // The length of the whole text with its line break, not counting the terminator.
  return static_cast<DWORD>(text.size());
}

HLOCAL LocalFree(HLOCAL memory) {
  std::free(memory);
  return nullptr;
}

namespace {
// Makes each prefix ending before a slash, then the whole path; e.g. "/a/b" makes "/a" then
// "/a/b". Starting the search at 1 avoids an empty first part, and folders already there do not
// stop it.
bool MakeFolders(const std::string& path) {
  for (size_t slash = path.find('/', 1); ; slash = path.find('/', slash + 1)) {
    std::string part = path.substr(0, slash);
    if (!part.empty() && mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    if (slash == std::string::npos) return true;
  }
}
}  // namespace

// The application-data folder is the XDG data folder; paths are at most
// MAX_PATH (260) bytes, as callers size their buffers so.
std::string GetTempPath() {
  // TMPDIR when set and non-empty, else the C library's P_tmpdir, always ending in one slash.
  const char* folder = std::getenv("TMPDIR");
  std::string path = folder && *folder ? folder : P_tmpdir;
  if (path.empty() || path.back() != '/') path += '/';
  return path;
}

BOOL SHGetSpecialFolderPathA(HWND, LPSTR path, int folder, BOOL create) {
  if (folder != CSIDL_APPDATA || !path) return FALSE;
  std::string result;
  if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data)
    result = data;
  else if (const char* home = std::getenv("HOME"); home && *home)
    result = std::string(home) + "/.local/share";
  else
    return FALSE;
  // The path and its terminator must fit the caller's MAX_PATH buffer, so 260 bytes or more is
  // refused.
  if (result.size() >= 260) return FALSE;
  // Folders are made only when asked, owner-only; if that fails, the caller's buffer is left
  // unwritten.
  if (create && !MakeFolders(result)) return FALSE;
  std::memcpy(path, result.c_str(), result.size() + 1);
  return TRUE;
}

BOOL CreateDirectoryA(LPCSTR path, void*) {
  if (!path) return FALSE;
  if (mkdir(path, 0700) == 0) return TRUE;
  // An existing folder maps to ERROR_ALREADY_EXISTS so callers can tell it apart; any other errno
  // value is kept as the code, with strerror as its text.
  platform::detail::SetLastErrorText(errno == EEXIST ? ERROR_ALREADY_EXISTS : static_cast<DWORD>(errno),
                                     std::strerror(errno));
  return FALSE;
}

void Sleep(DWORD milliseconds) { SDL_Delay(milliseconds); }

namespace platform::testing {
const MessageBoxRecord& LastMessageBox() { return g_lastMessageBox; }
}  // namespace platform::testing
