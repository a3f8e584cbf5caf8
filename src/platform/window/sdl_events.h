// The one SDL event queue. Whoever needs events pumps it through here:
// window events become Win32 messages in the message queue, keyboard and
// mouse events go to the input sink (the DirectInput layer). Mouse motion
// also becomes WM_MOUSEMOVE, so the frame can track the cursor.
#pragma once

union SDL_Event;

namespace platform {

// Drains SDL's queue and routes every event.
void PumpEvents();

// The DirectInput layer registers itself here; until then input events are dropped.
using InputEventSink = void (*)(const SDL_Event& event);
void SetInputEventSink(InputEventSink sink);

// Makes sure SDL's video and event subsystems are up (idempotent). Fails,
// with "no display found" in SDL's error, when no driver was named and SDL
// found no display to show a window on.
bool EnsureSdlVideo();

// SDL's drivers that show nothing (offscreen, dummy).
bool IsHeadlessVideoDriver(const char* driver);

// Whether the video driver SDL came up with (`current`) will do: one named on
// purpose (SDL_VIDEODRIVER, `named`) always; otherwise only one that shows
// windows, never the headless one SDL falls back to when it finds no display.
bool AcceptsVideoDriver(const char* named, const char* current);

// Loads the OpenGL driver once the video subsystem is up and keeps it for the
// program's life. SDL would otherwise unload it with the last OpenGL window
// and load it again with the next (the adapter probe, each device, each
// window), and what the driver still holds when unloaded reads as leaked.
void HoldGlDriver();

}  // namespace platform
