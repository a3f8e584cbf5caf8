/*
 * Keeps the window layer's records: registered classes and every window handed out, whether local
 * or standing for another running copy. Each local window is tied to a hidden SDL OpenGL window.
 * The outer rectangle in the record is what counts; PlaceSdlWindow derives the SDL window's client
 * size and position from it, taking off a fixed frame and caption when the style has a caption.
 * Creation stores the record, opens its single-instance listener and sends WM_CREATE straight to
 * the procedure. Destruction sends WM_DESTROY, marks the record dead, drops its queued messages
 * and closes the listener. Calls on a remote record become one-character requests to its copy.
 */
#include <SDL.h>

#include <memory>
#include <vector>

#include "platform/d3d8/d3d8.h"
#include "platform/window/sdl_events.h"
#include "platform/window/win32_internal.h"
#include "platform/window/window_loss.h"

namespace {
// A registered class: its name and the procedure each of its windows gets.
struct WindowClass {
  std::string name;
  WNDPROC proc;
};

std::vector<WindowClass>& Classes() {
  static std::vector<WindowClass> classes;
  return classes;
}

// Records live until exit, so a stale handle is recognised instead of reused.
std::vector<std::unique_ptr<HWND__>>& Windows() {
  static std::vector<std::unique_ptr<HWND__>> windows;
  return windows;
}

// An exact-name linear search; RegisterClassExA refuses duplicates, so at most one class matches.
const WindowClass* FindClass(const std::string& name) {
  for (const WindowClass& c : Classes())
    if (c.name == name) return &c;
  return nullptr;
}

// WS_CAPTION is two bits (border and dialog frame), and both must be set; a style with only
// WS_BORDER counts as uncaptioned.
bool HasCaption(DWORD style) { return (style & WS_CAPTION) == WS_CAPTION; }

// Client size of an outer size under the given style.
void ClientSizeOf(DWORD style, int outerWidth, int outerHeight, int* width, int* height) {
  // E.g. a captioned 640x480 outer window: the frame is 3+1 = 4 and the caption 22, so the client
  // is 640-8 = 632 by 480-22-8 = 450.
  int frame = HasCaption(style) ? platform::detail::FrameWidth() : 0;
  int caption = HasCaption(style) ? platform::detail::CaptionHeight() : 0;
  *width = outerWidth - 2 * frame;
  *height = outerHeight - caption - 2 * frame;
  // Clamped to 1, so SDL is never asked for an empty window when the outer size is smaller than
  // the frame.
  if (*width < 1) *width = 1;
  if (*height < 1) *height = 1;
}

void PlaceSdlWindow(HWND window) {
  int width = 0, height = 0;
  ClientSizeOf(window->style, window->rect.right - window->rect.left,
               window->rect.bottom - window->rect.top, &width, &height);
  int frame = HasCaption(window->style) ? platform::detail::FrameWidth() : 0;
  int caption = HasCaption(window->style) ? platform::detail::CaptionHeight() : 0;
  SDL_SetWindowSize(window->sdl, width, height);
  // SDL places the client area, so its corner is the outer corner moved in by the frame and down
  // by the caption; e.g. outer (100,50) gives (104,76).
  SDL_SetWindowPosition(window->sdl, window->rect.left + frame, window->rect.top + caption + frame);
}
}  // namespace

namespace platform {
SDL_Window* SdlWindowOf(HWND window) {
  // Null, unknown, dead and remote handles have no SDL window.
  return detail::IsLiveLocal(window) ? window->sdl : nullptr;
}

HWND WindowOfSdl(SDL_Window* sdl) {
  // Maps an SDL window, e.g. one named in an event, back to its live local record; null when there
  // is none.
  for (auto& w : Windows())
    if (w->alive && !w->remote && w->sdl == sdl) return w.get();
  return nullptr;
}
}  // namespace platform

namespace platform::detail {
int FrameWidth() { return GetSystemMetrics(SM_CXDLGFRAME) + GetSystemMetrics(SM_CXBORDER); }
int CaptionHeight() { return GetSystemMetrics(SM_CYCAPTION); }

HWND FindLocalWindow(const std::string& className) {
  // Only live local windows count, so a remote record of the same class never stands in for this
  // copy's own window.
  for (auto& w : Windows())
    if (w->alive && !w->remote && w->className == className) return w.get();
  return nullptr;
}

void ForEachLiveWindow(void (*visit)(HWND)) {
  for (auto& w : Windows())
    if (w->alive && !w->remote) visit(w.get());
}

// Scans the records instead of reading through the handle, so a pointer this layer never handed
// out is rejected without being dereferenced.
bool IsLiveLocal(HWND window) {
  if (!window) return false;
  for (auto& w : Windows())
    if (w.get() == window) return w->alive && !w->remote;
  return false;
}

HWND AddRemoteWindow(const std::string& className) {
  // A remote record has no SDL window or procedure, and the local lookups never match it; the
  // caller ties it to a socket.
  auto record = std::make_unique<HWND__>();
  record->className = className;
  record->remote = true;
  Windows().push_back(std::move(record));
  return Windows().back().get();
}
}  // namespace platform::detail

WORD RegisterClassExA(const WNDCLASSEXA* windowClass) {
  // A class needs the right cbSize, a name and a procedure; no other WNDCLASSEXA field is kept.
  if (!windowClass || windowClass->cbSize != sizeof(WNDCLASSEXA) || !windowClass->lpszClassName ||
      !windowClass->lpfnWndProc) {
    platform::detail::SetLastErrorText(87, "The parameter is incorrect.");
    return 0;
  }
  if (FindClass(windowClass->lpszClassName)) {
    platform::detail::SetLastErrorText(ERROR_CLASS_ALREADY_EXISTS, "Class already exists.");
    return 0;
  }
  Classes().push_back({windowClass->lpszClassName, windowClass->lpfnWndProc});
  // The atom is the class's 1-based place in the list, so it is never 0, the failure value.
  return static_cast<WORD>(Classes().size());
}

HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                     int width, int height, HWND, HMENU, HINSTANCE, LPVOID param) {
  // A null or unknown class name fails before SDL video is touched.
  const WindowClass* windowClass = className ? FindClass(className) : nullptr;
  if (!windowClass) {
    platform::detail::SetLastErrorText(ERROR_CANNOT_FIND_WND_CLASS, "Cannot find window class.");
    return nullptr;
  }
  if (!platform::EnsureSdlVideo()) {
    platform::detail::SetLastErrorText(1, SDL_GetError());
    return nullptr;
  }
  auto record = std::make_unique<HWND__>();
  record->className = className;
  record->proc = windowClass->proc;
  record->style = style;
  record->exStyle = exStyle;
  // x, y, width and height give the outer rectangle; the SDL window gets only the client part of
  // it.
  record->rect = {x, y, x + width, y + height};

  int clientWidth = 0, clientHeight = 0;
  ClientSizeOf(style, width, height, &clientWidth, &clientHeight);
  // Hidden until ShowWindow; the centred position is replaced by PlaceSdlWindow once the record is
  // stored.
  const Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL;
  // An OpenGL window takes its attributes when it is created, so the driver and attributes are set
  // up first.
  platform::HoldGlDriver();
  platform::PrepareGlWindowAttributes();  // so that the device can draw straight into it
  record->sdl = SDL_CreateWindow(windowName ? windowName : "", SDL_WINDOWPOS_CENTERED,
                                 SDL_WINDOWPOS_CENTERED, clientWidth, clientHeight, flags);
  // On failure the unique_ptr discards the record, which was never added to the list.
  if (!record->sdl) {
    platform::detail::SetLastErrorText(1, SDL_GetError());
    return nullptr;
  }
  platform::WatchForWindowLoss(record->sdl);
  HWND window = record.get();
  Windows().push_back(std::move(record));
  PlaceSdlWindow(window);
  // Listens under the class name, so another copy's FindWindowA can reach this window.
  platform::detail::ListenForInstanceRequests(window, window->className);

  // Creation is announced straight to the window procedure, never queued.
  CREATESTRUCTA create{param};
  // The CREATESTRUCTA lives on this stack frame, valid only during the call, with lpCreateParams
  // set to the caller's param.
  platform::detail::CallWindowProcedure(window, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create));
  return window;
}

BOOL DestroyWindow(HWND window) {
  if (!platform::detail::IsLiveLocal(window)) {
    platform::detail::SetLastErrorText(ERROR_INVALID_WINDOW_HANDLE, "Invalid window handle.");
    return FALSE;
  }
  // WM_DESTROY reaches the procedure while the window is still live and its SDL window exists;
  // only then is it marked dead and its pending messages dropped, so no queued message reaches it
  // afterwards.
  platform::detail::CallWindowProcedure(window, WM_DESTROY, 0, 0);
  window->alive = false;
  platform::detail::DropMessagesFor(window);
  platform::detail::StopInstanceRequests(window);
  SDL_DestroyWindow(window->sdl);
  window->sdl = nullptr;
  return TRUE;
}


// Nothing is painted; the answer only says whether the handle is live.
BOOL UpdateWindow(HWND window) { return platform::detail::IsLiveLocal(window) ? TRUE : FALSE; }

BOOL GetWindowRect(HWND window, RECT* rect) {
  if (!platform::detail::IsLiveLocal(window) || !rect) return FALSE;
  *rect = window->rect;
  return TRUE;
}

// Only the style and extended style are kept; other indices and dead handles read 0.
LONG GetWindowLongA(HWND window, int index) {
  if (!platform::detail::IsLiveLocal(window)) return 0;
  if (index == GWL_STYLE) return static_cast<LONG>(window->style);
  if (index == GWL_EXSTYLE) return static_cast<LONG>(window->exStyle);
  return 0;
}

LONG SetWindowLongA(HWND window, int index, LONG value) {
  if (!platform::detail::IsLiveLocal(window)) {
    platform::detail::SetLastErrorText(ERROR_INVALID_WINDOW_HANDLE, "Invalid window handle.");
    return 0;
  }
  // Other indices are neither stored nor reported as errors: they answer 0 and leave the last
  // error as it was.
  DWORD* field = index == GWL_STYLE ? &window->style : index == GWL_EXSTYLE ? &window->exStyle : nullptr;
  if (!field) return 0;
  LONG previous = static_cast<LONG>(*field);
  *field = static_cast<DWORD>(value);
  // Only a style change reaches SDL, and only as its border: a caption makes it bordered, any
  // other style borderless.
  if (index == GWL_STYLE) SDL_SetWindowBordered(window->sdl, HasCaption(window->style) ? SDL_TRUE : SDL_FALSE);
  // A zero previous value reads as failure to callers; the call clears the
  // last error so they can tell the two apart.
  SetLastError(0);
  return previous;
}

BOOL SetWindowPos(HWND window, HWND, int x, int y, int width, int height, UINT flags) {
  if (!platform::detail::IsLiveLocal(window)) {
    platform::detail::SetLastErrorText(ERROR_INVALID_WINDOW_HANDLE, "Invalid window handle.");
    return FALSE;
  }
  RECT& r = window->rect;
  // SWP_NOSIZE keeps the size and SWP_NOMOVE the corner; e.g. a 640x480 window at (0,0) moved to
  // (10,20) with SWP_NOSIZE ends at (10,20)-(650,500).
  int newWidth = (flags & SWP_NOSIZE) ? r.right - r.left : width;
  int newHeight = (flags & SWP_NOSIZE) ? r.bottom - r.top : height;
  if (!(flags & SWP_NOMOVE)) {
    r.left = x;
    r.top = y;
  }
  r.right = r.left + newWidth;
  r.bottom = r.top + newHeight;
  // Re-placed under the current style, so a style set beforehand decides the new client size.
  PlaceSdlWindow(window);
  return TRUE;
}

int GetSystemMetrics(int index) {
  switch (index) {
    case SM_CXSCREEN:
    case SM_CYSCREEN: {
      // The screen size is display 0's desktop mode; if it cannot be read, the zeroed mode gives
      // 0.
      DEVMODEA mode{};
      mode.dmSize = sizeof mode;
      EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &mode);
      return static_cast<int>(index == SM_CXSCREEN ? mode.dmPelsWidth : mode.dmPelsHeight);
    }
    // Fixed values, whatever the desktop draws; FrameWidth and CaptionHeight are built from them.
    case SM_CYCAPTION: return 22;
    case SM_CXBORDER:
    case SM_CYBORDER: return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME: return 3;
    default: return 0;
  }
}

// Icons and the stock arrow are the desktop's own; the layer hands out
// distinct non-null tokens for them.
HICON LoadIconA(HINSTANCE, LPCSTR name) { return reinterpret_cast<HICON>(const_cast<char*>(name)); }
// The name pointer itself is the token, so loading the same name twice gives the same handle.
HCURSOR LoadCursorA(HINSTANCE, LPCSTR name) { return reinterpret_cast<HCURSOR>(const_cast<char*>(name)); }

BOOL ShowWindow(HWND window, int command) {
  // A remote window answers every command with TRUE; only SW_RESTORE reaches its copy, as an 'R'
  // request whose reply is not checked.
  if (window && window->remote) {
    if (command == SW_RESTORE) platform::detail::RemoteRequest(window, 'R');
    return TRUE;
  }
  if (!platform::detail::IsLiveLocal(window)) return FALSE;
  // Like the system call, the answer is whether the window was shown before the command.
  BOOL wasVisible = (SDL_GetWindowFlags(window->sdl) & SDL_WINDOW_SHOWN) ? TRUE : FALSE;
  // The layer keeps the minimised state itself: a display without a window
  // manager (offscreen, dummy) reports none.
  switch (command) {
    case SW_HIDE: SDL_HideWindow(window->sdl); break;
    case SW_MINIMIZE:
      SDL_MinimizeWindow(window->sdl);
      window->minimized = true;
      break;
    case SW_RESTORE:
      SDL_ShowWindow(window->sdl);
      SDL_RestoreWindow(window->sdl);
      window->minimized = false;
      break;
    // Any other command, e.g. SW_SHOW, only shows the window and leaves the minimised flag as it
    // was.
    default: SDL_ShowWindow(window->sdl); break;
  }
  return wasVisible;
}

BOOL SetForegroundWindow(HWND window) {
  // A remote window counts as raised when its copy sends any reply within a second; no reply gives
  // FALSE.
  if (window && window->remote) return platform::detail::RemoteRequest(window, 'F') ? TRUE : FALSE;
  if (!platform::detail::IsLiveLocal(window)) return FALSE;
  SDL_RaiseWindow(window->sdl);
  return TRUE;
}

BOOL IsIconic(HWND window) {
  // Only the reply '1' counts as minimised; '0', '?' or no reply all read as not minimised.
  if (window && window->remote) return platform::detail::RemoteRequest(window, 'I') == '1' ? TRUE : FALSE;
  if (!platform::detail::IsLiveLocal(window)) return FALSE;
  return window->minimized ? TRUE : FALSE;
}
