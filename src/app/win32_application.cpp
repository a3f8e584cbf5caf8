/*
 * Runs the game's window on Win32. The constructor records the application in a file-level pointer
 * so the static window procedure can reach it, and InitWindow registers the class and creates a
 * centred window. PumpMessage takes one message per call, turns it into application events or
 * mouse state, and dispatches it to that procedure. The procedure handles close, destroy, focus
 * and cursor messages and hands everything else to the default handler. Device resets,
 * display-mode changes, the file-loaded cursor, error reporting and the per-user folder sit
 * alongside. Only one application is tied to the procedure at a time, because each construction
 * overwrites the pointer.
 */
#include "app/win32_application.h"

#include <cstdio>

#include "core/frame_timer.h"
#include "core/input/input.h"
#include "core/input/keyboard.h"
#include "core/log.h"
#include "core/input/mouse.h"
#include "render/fonts/font.h"
#include "render/fonts/font_manager.h"
#include "render/device/graphics.h"
#include "ui/gameflow/game_flow_manager.h"
#include "ui/manager/ui_manager.h"

namespace {
// Set by the constructor and cleared by the destructor or by WM_DESTROY. Once it is null, the
// window procedure skips its close-flag, focus and cursor handling.
Win32Application* g_windowApp = nullptr;

void ShowSystemCursor(bool show) {
  // When no mouse exists yet, nothing happens.
  if (input::Mouse* mouse = input::GetInput().GetMouse()) mouse->ShowCursor(show);
}

constexpr DWORD kWindowStyle = 0x82CA0000u;  // popup, caption, system menu, minimise box
}  // namespace

Win32Application::Win32Application(const std::string& configFileName, HINSTANCE instance,
                                   const std::string& caption, const std::string& logFileName)
    : Application(configFileName, logFileName), instance_(instance) {
  // The caption is also the window class name, so RegisterWindowClass and CreateWindowExA both
  // read this value.
  appName_ = caption;
  g_windowApp = this;
}

Win32Application::~Win32Application() {
  // The only cursor held here is one that SetCursorFile loaded, so only that one is destroyed.
  if (cursor_) DestroyCursor(cursor_);
  cursorFileName_.clear();
  // The pointer is cleared only while it is still this application, since WM_DESTROY or another
  // construction may have changed it already.
  if (g_windowApp == this) g_windowApp = nullptr;
}

bool Win32Application::InitWindow(const std::string& title, uint32_t width, uint32_t height) {
  // Another running copy was refused before the application was made
  // (ClaimUserFiles).
  windowTitle_ = title;
  RegisterWindowClass();
  exStyle_ = 0;
  style_ = kWindowStyle;

  uint32_t desktopWidth = 0, desktopHeight = 0, bits = 0;
  GetDesktopMode(&desktopWidth, &desktopHeight, &bits);
  // Centres the requested size on the desktop: an 800 by 600 window on a 1920 by 1080 desktop
  // starts at (560, 240). The signed casts let a window larger than the desktop get a negative
  // origin rather than a huge unsigned one.
  x_ = (static_cast<int32_t>(desktopWidth) - static_cast<int32_t>(width)) / 2;
  y_ = (static_cast<int32_t>(desktopHeight) - static_cast<int32_t>(height)) / 2;
  width_ = width;
  height_ = height;

  // Adds the frames, borders and caption so that the inside area is the requested size. The outer
  // rectangle starts at the centred point.
  int outerWidth = static_cast<int>(width) + 2 * GetSystemMetrics(SM_CXDLGFRAME) + 2 * GetSystemMetrics(SM_CXBORDER);
  int outerHeight = static_cast<int>(height) + GetSystemMetrics(SM_CYCAPTION) + 2 * GetSystemMetrics(SM_CYBORDER) +
                    2 * GetSystemMetrics(SM_CYDLGFRAME);
  windowRect_ = {x_, y_, x_ + outerWidth, y_ + outerHeight};

  // The application pointer is passed as creation data, but the procedure itself reaches the
  // application through g_windowApp.
  window_ = CreateWindowExA(exStyle_, appName_.c_str(), windowTitle_.c_str(), style_, x_, y_, outerWidth,
                            outerHeight, parent_, menu_, instance_, this);
  if (!window_) {
    LOG_LINE(MSG_FATAL, "Unable to create window!");
    ShowWindowsError();
    return false;
  }
  UpdateWindow(window_);
  // UpdateClientRect reads the created window's outer rectangle, so it can only run after
  // creation.
  UpdateClientRect();
  return true;
}

bool Win32Application::RegisterWindowClass() {
  // Zero-filling first leaves the menu name and the extra bytes empty.
  windowClass_ = WNDCLASSEXA{};
  windowClass_.cbSize = sizeof(WNDCLASSEXA);
  windowClass_.style = 0;
  windowClass_.lpfnWndProc = &Win32Application::WindowProc;
  windowClass_.hInstance = instance_;
  windowClass_.hIcon = LoadIconA(nullptr, IDI_APPLICATION);
  windowClass_.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  windowClass_.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<intptr_t>(COLOR_WINDOW + 1));
  windowClass_.lpszClassName = appName_.c_str();
  windowClass_.hIconSm = LoadIconA(nullptr, IDI_WINLOGO);
  if (!RegisterClassExA(&windowClass_)) {
    LOG_LINE(MSG_FATAL, "Unable to create class!");
    ShowWindowsError();
    return false;
  }
  return true;
}

void Win32Application::Quit() { PostQuitMessage(0); }

void Win32Application::ResetDevice() {
  FontManager* fonts = GetFontManager();
  // Fonts drop their device resources before the reset and are reloaded only when it succeeds. The
  // UI's Flash part is shut down either way.
  for (auto& entry : fonts->Entries())
    if (entry.second) entry.second->ResetResources();
  ui::UIManager* ui = GetUIMan();
  ui->ShutdownFlash();
  Graphics* graphics = GetGraphics();
  if (graphics && graphics->ResetDevice(800, 600, fullScreen_)) {
    ui->ResetResources();
    fonts->ReloadFonts();
  }
}

bool Win32Application::GetDesktopMode(uint32_t* width, uint32_t* height, uint32_t* bitsPerPixel) {
  DEVMODEA mode{};
  mode.dmSize = 156;
  // When the query fails, the outputs are the zero fields of the cleared structure, and the
  // function returns true in every case.
  EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &mode);
  *width = mode.dmPelsWidth;
  *height = mode.dmPelsHeight;
  *bitsPerPixel = mode.dmBitsPerPel;
  return true;
}

bool Win32Application::ChangeDisplayMode(uint32_t width, uint32_t height, uint32_t bitsPerPixel) {
  DEVMODEA mode{};
  mode.dmSize = 156;
  mode.dmPelsWidth = width;
  mode.dmPelsHeight = height;
  mode.dmBitsPerPel = bitsPerPixel;
  mode.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT | DM_BITSPERPEL;
  // Only the three fields named in dmFields are applied. CDS_FULLSCREEN makes the change temporary
  // rather than storing it as the system's saved mode.
  return ChangeDisplaySettingsA(&mode, CDS_FULLSCREEN) == DISP_CHANGE_SUCCESSFUL;
}

void Win32Application::HideAppWindow() { ShowWindow(window_, SW_HIDE); }
void Win32Application::ShowAppWindow() { ShowWindow(window_, SW_SHOW); }

void Win32Application::UpdateClientRect() {
  RECT outer{};
  GetWindowRect(window_, &outer);
  // In full screen the whole window rectangle is the client area. Otherwise a border on each side
  // and the caption are taken off it, as measured by system metrics.
  if (fullScreen_) {
    clientRect_ = outer;
    return;
  }
  clientRect_.left = outer.left + GetSystemMetrics(SM_CXBORDER);
  clientRect_.right = outer.right - GetSystemMetrics(SM_CXBORDER);
  clientRect_.top = outer.top + GetSystemMetrics(SM_CYBORDER) + GetSystemMetrics(SM_CYCAPTION);
  clientRect_.bottom = outer.bottom - GetSystemMetrics(SM_CYBORDER);
}

bool Win32Application::PumpMessage() {
  MSG msg;
  // Returns at once when the queue is empty, so a caller can loop until false and then run a
  // frame.
  if (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) return false;
  switch (msg.message) {
    case WM_CREATE: OnEvent(kWindowCreated, msg.wParam, msg.lParam); break;
    case WM_DESTROY:
    case WM_CLOSE:
      // WM_CLOSE or WM_DESTROY taken from the queue posts a quit and raises kQuit, and the message
      // is still dispatched below.
      PostQuitMessage(0);
      OnEvent(kQuit, msg.wParam, msg.lParam);
      break;
    case WM_QUIT: OnEvent(kQuit, msg.wParam, msg.lParam); break;
    case WM_SIZE:
      if (msg.wParam == SIZE_MINIMIZED)
        OnEvent(kMinimised, 1, msg.lParam);
      else if (msg.wParam == SIZE_MAXIMIZED)
        OnEvent(kMaximised, 2, msg.lParam);
      else
        OnEvent(kSizeChanged, msg.wParam, msg.lParam);
      break;
    case WM_NCMOUSEMOVE:
    case WM_NCMOUSELEAVE: ShowSystemCursor(true); break;
    case WM_MOUSEMOVE: {
      // Until startup is done, the system cursor is hidden whenever the mouse moves over the
      // client area, and it is shown again over the frame.
      if (!startupDone_) ShowSystemCursor(false);
      UpdateClientRect();
      // Starting from the stored position keeps every field not set here, relativeX or relativeY
      // included when the client size is zero.
      MouseClientPosition mouse = GetMouseClientPosition();
      mouse.x = GET_X_LPARAM(msg.lParam);
      mouse.y = GET_Y_LPARAM(msg.lParam);
      // A client area that has collapsed to nothing keeps the last relative position.
      int clientWidth = clientRect_.right - clientRect_.left;
      int clientHeight = clientRect_.bottom - clientRect_.top;
      // For example, x = 400 in an 800-pixel-wide client area gives relativeX 0.5.
      if (clientWidth > 0) mouse.relativeX = static_cast<float>(mouse.x) / static_cast<float>(clientWidth);
      if (clientHeight > 0) mouse.relativeY = static_cast<float>(mouse.y) / static_cast<float>(clientHeight);
      SetMouseClientPosition(mouse);
      break;
    }
    case WM_DROPFILES: OnEvent(kFilesDropped, msg.wParam, msg.lParam); break;
    default: break;
  }
  // Every message, handled above or not, is dispatched to its window procedure.
  DispatchMessageA(&msg);
  return true;
}

LRESULT Win32Application::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CLOSE:
      // The close button, or SIGINT, SIGTERM and SIGHUP: the default answer
      // below destroys the window, which is then no loss.
      LOG_LINE(MSG_INIT, "The game window was asked to close: closing");
      // The flag lets the WM_DESTROY that follows tell this close apart from a destruction from
      // outside.
      if (g_windowApp) g_windowApp->closeRequested_ = true;
      break;
    case WM_DESTROY:
      // Unasked, the game never destroys its own window: something outside
      // did. The game closes as on a close request, saving what it keeps.
      if (!g_windowApp || !g_windowApp->closeRequested_)
        LOG_LINE(MSG_WARNING, "The game window was destroyed from outside: closing");
      // The pointer is cleared before the quit, so later messages skip the application-specific
      // handling above. Returning 0 also skips the default handler.
      g_windowApp = nullptr;
      PostQuitMessage(0);
      return 0;
    case WM_ACTIVATE:
      if (g_windowApp) {
        // Any other wParam, WA_INACTIVE included, counts as losing the focus.
        if (wParam == WA_ACTIVE || wParam == WA_CLICKACTIVE) {
          LOG_LINE(MSG_WARNING, "GAINED FOCUS");
          g_windowApp->OnEvent(kFocusGained, 0, 0);
          // Input stays suppressed for a moment after the focus returns.
          gameflow::GetGameFlowManager().SetLastFocusGain(GetFrameTimer().totalTime);
          g_windowApp->hasFocus_ = true;
          // Nothing held before the focus left may stay held.
          if (input::Mouse* mouse = input::GetInput().GetMouse()) mouse->ReleaseAll();
          if (input::Keyboard* keyboard = input::GetInput().GetKeyboard()) keyboard->ReleaseAll();
        } else {
          LOG_LINE(MSG_WARNING, "LOST FOCUS");
          g_windowApp->hasFocus_ = false;
          g_windowApp->OnEvent(kFocusLost, 0, 0);
        }
      }
      break;
    case WM_SETCURSOR:
      // Returning TRUE keeps the default handler from putting the class arrow back over a loaded
      // cursor.
      if (g_windowApp && g_windowApp->cursor_) return TRUE;
      break;
    default: break;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

void Win32Application::SetCursorFile(const std::string& fileName) {
  // An empty name reloads the last file that was given.
  if (!fileName.empty()) cursorFileName_ = fileName;
  HANDLE loaded = LoadImageA(nullptr, cursorFileName_.c_str(), IMAGE_CURSOR, 0, 0, LR_LOADFROMFILE);
  // A failed load leaves the current cursor in place.
  if (!loaded) return;
  // Only a cursor this frame loaded is ours to destroy, and only once its
  // replacement is there.
  HCURSOR previous = cursor_;
  cursor_ = static_cast<HCURSOR>(loaded);
  SetCursor(cursor_);
  if (previous) DestroyCursor(previous);
}

void Win32Application::ShowWindowsError() {
  DWORD code = GetLastError();
  char* text = nullptr;
  // The system allocates the text buffer, so it is released with LocalFree. When formatting fails,
  // nothing is logged or shown.
  if (!FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_ALLOCATE_BUFFER,
                      nullptr, code, 1024, reinterpret_cast<LPSTR>(&text), 0, nullptr) ||
      !text)
    return;
  char title[64];
  // The title serves both as the log line and as the caption of the box.
  std::snprintf(title, sizeof title, "Windows Error: %d", static_cast<int>(code));
  LOG_LINE(MSG_ERROR, title);
  MessageBoxA(nullptr, text, title, MB_ICONINFORMATION);
  LocalFree(text);
}

std::string GetUserDataPath() {
  char folder[260];
  // TRUE asks the system to create the application-data folder when it is missing, and a failure
  // yields the empty string.
  if (!SHGetSpecialFolderPathA(nullptr, folder, CSIDL_APPDATA, TRUE)) return "";
  char path[300];
  // The game's own folder is appended with a trailing slash. CreateDirectoryA's result is not
  // checked, so the path is returned whether the folder was made now or already existed.
  std::snprintf(path, sizeof path, "%s/Quorvel/", folder);
  CreateDirectoryA(path, nullptr);
  return path;
}
