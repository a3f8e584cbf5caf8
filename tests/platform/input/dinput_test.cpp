/*
 * Tests a DirectInput 8 layer over SDL: the two-way key code table, the checks at creation,
 * keyboard event buffering, mouse state summing and error names. Each device test clears the
 * shared input state and creates the interface, keyboard and mouse in SetUp. It then sets a data
 * format and a cooperative level, plus a buffer size for the keyboard, and acquires the device.
 * Events go in through the Feed helpers or the SDL queue and come back through GetDeviceData or
 * GetDeviceState. TearDown releases both devices before the interface and clears the state again,
 * so no test sees another's events.
 */
#include "platform/input/dinput.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/d3dx/dxerr8.h"
#include "platform/input/dinput_keymap.h"
#include "platform/input/dinput_testing.h"

namespace {
using platform::testing::FeedKey;
using platform::testing::FeedMouseButton;
using platform::testing::FeedMouseMotion;
using platform::testing::FeedMouseWheel;

// Each case checks both directions, for example Escape to 1 and 1 back to Escape.
TEST(DirectInputKeyCodes, KeysTheGameBindsHaveTheirCodes) {
  struct Case {
    SDL_Scancode key;
    int code;
  };
  const Case cases[] = {
      {SDL_SCANCODE_ESCAPE, 1},    {SDL_SCANCODE_BACKSPACE, 14}, {SDL_SCANCODE_TAB, 15},
      {SDL_SCANCODE_RETURN, 28},   {SDL_SCANCODE_GRAVE, 41},     {SDL_SCANCODE_LSHIFT, 42},
      {SDL_SCANCODE_RSHIFT, 54},   {SDL_SCANCODE_F2, 60},        {SDL_SCANCODE_F3, 61},
      {SDL_SCANCODE_UP, 200},      {SDL_SCANCODE_LEFT, 203},     {SDL_SCANCODE_RIGHT, 205},
      {SDL_SCANCODE_DOWN, 208},    {SDL_SCANCODE_INSERT, 210},   {SDL_SCANCODE_A, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(SDL_GetScancodeName(c.key));
    EXPECT_EQ(platform::DikFromScancode(c.key), c.code);
    EXPECT_EQ(platform::ScancodeFromDik(static_cast<uint8_t>(c.code)), c.key);
  }
}

TEST(DirectInputKeyCodes, TableIsOneToOneBothWays) {
  int mapped = 0;
  // Every byte code that maps to a known scancode must map back to the same code, and more than
  // 100 of them must be mapped.
  for (int code = 0; code < 256; ++code) {
    SDL_Scancode key = platform::ScancodeFromDik(static_cast<uint8_t>(code));
    if (key == SDL_SCANCODE_UNKNOWN) continue;
    ++mapped;
    EXPECT_EQ(platform::DikFromScancode(key), code) << SDL_GetScancodeName(key);
  }
  EXPECT_GT(mapped, 100);
  EXPECT_EQ(platform::DikFromScancode(SDL_SCANCODE_UNKNOWN), 0);
  // A scancode past SDL's range also maps to 0, the same as an unknown key.
  EXPECT_EQ(platform::DikFromScancode(static_cast<SDL_Scancode>(SDL_NUM_SCANCODES + 5)), 0);
}

TEST(DirectInputCreate, RefusesWrongVersionInterfaceAndDevice) {
  // out starts non-null, so the test can see that a refused create clears it.
  void* out = reinterpret_cast<void*>(1);
  // An older version (0x0700) is refused as old and a newer one (0x0900) as beta; only
  // DIRECTINPUT_VERSION is accepted below.
  EXPECT_EQ(DirectInput8Create(nullptr, 0x0700, IID_IDirectInput8, &out, nullptr),
            DIERR_OLDDIRECTINPUTVERSION);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(DirectInput8Create(nullptr, 0x0900, IID_IDirectInput8, &out, nullptr),
            DIERR_BETADIRECTINPUTVERSION);
  // GUID_SysMouse names a device, not an interface, so it is refused.
  EXPECT_EQ(DirectInput8Create(nullptr, DIRECTINPUT_VERSION, GUID_SysMouse, &out, nullptr),
            DIERR_NOINTERFACE);
  EXPECT_EQ(DirectInput8Create(nullptr, DIRECTINPUT_VERSION, IID_IDirectInput8, nullptr, nullptr),
            DIERR_INVALIDPARAM);

  ASSERT_EQ(DirectInput8Create(nullptr, DIRECTINPUT_VERSION, IID_IDirectInput8, &out, nullptr), DI_OK);
  auto* directInput = static_cast<IDirectInput8*>(out);
  // Same check for CreateDevice: an interface ID is no device, and the out pointer is cleared.
  IDirectInputDevice8* device = reinterpret_cast<IDirectInputDevice8*>(1);
  EXPECT_EQ(directInput->CreateDevice(IID_IDirectInput8, &device, nullptr), DIERR_DEVICENOTREG);
  EXPECT_EQ(device, nullptr);
  EXPECT_EQ(directInput->Release(), 0u);
}

class DeviceTest : public ::testing::Test {
 protected:
  // Cleared first so events fed by an earlier test are not seen here.
  void SetUp() override {
    platform::testing::ResetInputState();
    void* out = nullptr;
    ASSERT_EQ(DirectInput8Create(nullptr, DIRECTINPUT_VERSION, IID_IDirectInput8, &out, nullptr),
              DI_OK);
    directInput_ = static_cast<IDirectInput8*>(out);
    ASSERT_EQ(directInput_->CreateDevice(GUID_SysKeyboard, &keyboard_, nullptr), DI_OK);
    ASSERT_EQ(directInput_->CreateDevice(GUID_SysMouse, &mouse_, nullptr), DI_OK);
  }
  void TearDown() override {
    keyboard_->Release();
    mouse_->Release();
    directInput_->Release();
    platform::testing::ResetInputState();
  }

  // The header gives the full DIPROPDWORD size and the header size, and addresses the whole device
  // (object 0, DIPH_DEVICE).
  HRESULT SetBuffer(DWORD size) {
    DIPROPDWORD property{};
    property.diph = {sizeof(DIPROPDWORD), sizeof(DIPROPHEADER), 0, DIPH_DEVICE};
    property.dwData = size;
    return keyboard_->SetProperty(DIPROP_BUFFERSIZE, &property.diph);
  }

  // Format, level and buffer size are all refused once the device is acquired, so Acquire must
  // come last.
  void ReadyKeyboard(DWORD bufferSize) {
    ASSERT_EQ(keyboard_->SetDataFormat(&c_dfDIKeyboard), DI_OK);
    ASSERT_EQ(keyboard_->SetCooperativeLevel(nullptr, DISCL_NONEXCLUSIVE | DISCL_BACKGROUND), DI_OK);
    ASSERT_EQ(SetBuffer(bufferSize), DI_OK);
    ASSERT_EQ(keyboard_->Acquire(), DI_OK);
  }

  void ReadyMouse() {
    ASSERT_EQ(mouse_->SetDataFormat(&c_dfDIMouse2), DI_OK);
    ASSERT_EQ(mouse_->SetCooperativeLevel(nullptr, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND), DI_OK);
    ASSERT_EQ(mouse_->Acquire(), DI_OK);
  }

  // Codes and down flags of the buffered key events, as "30+ 30-".
  std::string ReadKeys(HRESULT expected = DI_OK) {
    // GetDeviceData lowers count to the number of events it returned, so the loop prints only
    // those.
    DIDEVICEOBJECTDATA events[16];
    DWORD count = 16;
    EXPECT_EQ(keyboard_->GetDeviceData(sizeof(DIDEVICEOBJECTDATA), events, &count, 0), expected);
    std::string keys;
    for (DWORD i = 0; i < count; ++i)
      keys += std::to_string(events[i].dwOfs) + (events[i].dwData & 0x80 ? "+ " : "- ");
    return keys;
  }

  // Starts from a zeroed state, so a failed read returns zeros and fails the expectation.
  DIMOUSESTATE2 ReadMouse() {
    DIMOUSESTATE2 state{};
    EXPECT_EQ(mouse_->GetDeviceState(sizeof state, &state), DI_OK);
    return state;
  }

  IDirectInput8* directInput_ = nullptr;
  IDirectInputDevice8* keyboard_ = nullptr;
  IDirectInputDevice8* mouse_ = nullptr;
};

TEST_F(DeviceTest, KeyboardBuffersKeyEventsWhileAcquired) {
  FeedKey(SDL_SCANCODE_A, true);  // before the acquire: not this device's
  // A buffer of 8 holds the four events fed below.
  ReadyKeyboard(8);
  FeedKey(SDL_SCANCODE_A, false);
  FeedKey(SDL_SCANCODE_F3, true);
  FeedKey(SDL_SCANCODE_F3, false);
  FeedKey(SDL_SCANCODE_NONUSHASH, true);  // no code of its own: shares Backslash's
  // The press of A came before the acquire and is absent. Only A's release (30), F3's press and
  // release (61) and NonUSHash as 43 are buffered.
  EXPECT_EQ(ReadKeys(), "30- 61+ 61- 43+ ");
  // A read empties the buffer.
  EXPECT_EQ(ReadKeys(), "");
  EXPECT_EQ(keyboard_->Unacquire(), DI_OK);
  FeedKey(SDL_SCANCODE_B, true);
  // While unacquired, reads fail and B's press is not buffered, so acquiring again shows nothing.
  EXPECT_EQ(ReadKeys(DIERR_NOTACQUIRED), "");
  EXPECT_EQ(keyboard_->Acquire(), DI_OK);
  EXPECT_EQ(ReadKeys(), "");
}

// Builds a bare key-down event with the repeat flag the caller chooses.
SDL_Event KeyDown(SDL_Scancode key, bool repeat) {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.state = SDL_PRESSED;
  event.key.repeat = repeat ? 1 : 0;
  event.key.keysym.scancode = key;
  return event;
}

TEST_F(DeviceTest, SdlKeyRepeatsAndUnknownKeysAreDropped) {
  ReadyKeyboard(8);
  // Neither a repeat nor a key without a DirectInput code adds an event.
  platform::testing::FeedInputEvent(KeyDown(SDL_SCANCODE_A, true));
  platform::testing::FeedInputEvent(KeyDown(SDL_SCANCODE_AC_BOOKMARKS, false));
  EXPECT_EQ(ReadKeys(), "");
}

TEST_F(DeviceTest, EventsFromTheSdlQueueArriveThroughTheRouter) {
  ReadyKeyboard(8);
  SDL_Event press = KeyDown(SDL_SCANCODE_ESCAPE, false);
  SDL_Event repeat = KeyDown(SDL_SCANCODE_ESCAPE, true);
  ASSERT_EQ(SDL_PushEvent(&press), 1);
  // Only the press reaches the buffer; the repeat is dropped.
  ASSERT_EQ(SDL_PushEvent(&repeat), 1);
  EXPECT_EQ(ReadKeys(), "1+ ");  // the read pumps the queue itself
}

TEST_F(DeviceTest, FullBufferKeepsTheOldestAndReportsTheOverflow) {
  // Keys 1, 2 and 3 would give codes 2, 3 and 4. With room for two, the third press is dropped and
  // the read reports DI_BUFFEROVERFLOW. The read after it returns DI_OK, so the flag lasts one
  // read.
  ReadyKeyboard(2);
  FeedKey(SDL_SCANCODE_1, true);
  FeedKey(SDL_SCANCODE_2, true);
  FeedKey(SDL_SCANCODE_3, true);
  EXPECT_EQ(ReadKeys(DI_BUFFEROVERFLOW), "2+ 3+ ");
  EXPECT_EQ(ReadKeys(DI_OK), "");
}

TEST_F(DeviceTest, SetUpIsCheckedAsTheInterfaceDoes) {
  EXPECT_EQ(keyboard_->Acquire(), DIERR_INVALIDPARAM);  // no data format yet
  // Each device accepts only its own data format.
  EXPECT_EQ(keyboard_->SetDataFormat(&c_dfDIMouse2), DIERR_INVALIDPARAM);
  EXPECT_EQ(mouse_->SetDataFormat(&c_dfDIKeyboard), DIERR_INVALIDPARAM);
  struct Level {
    DWORD flags;
    HRESULT result;
  };
  // Exactly one of exclusive and nonexclusive, plus exactly one of foreground and background, is
  // accepted. A lone flag or both flags of a pair is refused.
  const Level levels[] = {
      {DISCL_FOREGROUND, DIERR_INVALIDPARAM},
      {DISCL_NONEXCLUSIVE, DIERR_INVALIDPARAM},
      {DISCL_EXCLUSIVE | DISCL_NONEXCLUSIVE | DISCL_BACKGROUND, DIERR_INVALIDPARAM},
      {DISCL_NONEXCLUSIVE | DISCL_FOREGROUND | DISCL_BACKGROUND, DIERR_INVALIDPARAM},
      {DISCL_NONEXCLUSIVE | DISCL_FOREGROUND, DI_OK},
      {DISCL_EXCLUSIVE | DISCL_BACKGROUND, DI_OK},
  };
  for (const Level& level : levels)
    EXPECT_EQ(mouse_->SetCooperativeLevel(nullptr, level.flags), level.result) << level.flags;
  // A buffer of 1u << 20 (1,048,576) entries is refused.
  EXPECT_EQ(SetBuffer(1u << 20), DIERR_INVALIDPARAM);
  // dwSize covers only the header and leaves out the DWORD that carries the value.
  DIPROPHEADER shortHeader{sizeof(DIPROPHEADER), sizeof(DIPROPHEADER), 0, DIPH_DEVICE};
  EXPECT_EQ(keyboard_->SetProperty(DIPROP_BUFFERSIZE, &shortHeader), DIERR_INVALIDPARAM);

  ReadyKeyboard(4);
  // A second Acquire has no effect, and while acquired every setup call returns DIERR_ACQUIRED.
  EXPECT_EQ(keyboard_->Acquire(), DI_NOEFFECT);
  EXPECT_EQ(keyboard_->SetDataFormat(&c_dfDIKeyboard), DIERR_ACQUIRED);
  EXPECT_EQ(keyboard_->SetCooperativeLevel(nullptr, DISCL_NONEXCLUSIVE | DISCL_BACKGROUND),
            DIERR_ACQUIRED);
  EXPECT_EQ(SetBuffer(8), DIERR_ACQUIRED);
  DIMOUSESTATE2 state{};
  // The size given is a DIMOUSESTATE2's, not the keyboard format's, so the read is refused.
  EXPECT_EQ(keyboard_->GetDeviceState(sizeof state, &state), DIERR_INVALIDPARAM);
  EXPECT_EQ(keyboard_->Unacquire(), DI_OK);
  // A second Unacquire has no effect.
  EXPECT_EQ(keyboard_->Unacquire(), DI_NOEFFECT);
}

TEST_F(DeviceTest, MouseStateSumsMovementAndWheelSinceTheLastRead) {
  ReadyMouse();
  FeedMouseMotion(3, -2);
  FeedMouseMotion(4, 7);
  FeedMouseWheel(1);
  FeedMouseWheel(-3);
  // X sums to 3 + 4 = 7 and Y to -2 + 7 = 5. The wheel's 1 - 3 = -2 notches become -240.
  DIMOUSESTATE2 state = ReadMouse();
  EXPECT_EQ(state.lX, 7);
  EXPECT_EQ(state.lY, 5);
  EXPECT_EQ(state.lZ, -240);  // 120 a notch
  // Each read resets the sums to zero.
  state = ReadMouse();
  EXPECT_EQ(state.lX, 0);
  EXPECT_EQ(state.lY, 0);
  EXPECT_EQ(state.lZ, 0);
  // A buffer one byte short of DIMOUSESTATE2 is refused.
  EXPECT_EQ(mouse_->GetDeviceState(sizeof(DIMOUSESTATE2) - 1, &state), DIERR_INVALIDPARAM);
}

TEST_F(DeviceTest, MouseButtonsInDirectInputOrderAndTapsAndClicksAreNeverLost) {
  ReadyMouse();
  struct Case {
    uint8_t sdlButton;
    int index;
  };
  // SDL's left, right, middle, X1 and X2 buttons fill rgbButtons 0 to 4.
  const Case cases[] = {{SDL_BUTTON_LEFT, 0}, {SDL_BUTTON_RIGHT, 1}, {SDL_BUTTON_MIDDLE, 2},
                        {SDL_BUTTON_X1, 3},   {SDL_BUTTON_X2, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    FeedMouseButton(c.sdlButton, true);
    // A held button reads 0x80 on every read until it is released.
    EXPECT_EQ(ReadMouse().rgbButtons[c.index], 0x80);
    EXPECT_EQ(ReadMouse().rgbButtons[c.index], 0x80);
    FeedMouseButton(c.sdlButton, false);
    EXPECT_EQ(ReadMouse().rgbButtons[c.index], 0);
    // Down and up between two reads: down once, then up.
    FeedMouseButton(c.sdlButton, true);
    FeedMouseButton(c.sdlButton, false);
    EXPECT_EQ(ReadMouse().rgbButtons[c.index], 0x80);
    EXPECT_EQ(ReadMouse().rgbButtons[c.index], 0);
    // Shown down, then up and down again between two reads (the next click
    // right after the last): up once, then down while held.
    FeedMouseButton(c.sdlButton, true);
    EXPECT_EQ(ReadMouse().rgbButtons[c.index], 0x80);
    FeedMouseButton(c.sdlButton, false);
    FeedMouseButton(c.sdlButton, true);
    EXPECT_EQ(ReadMouse().rgbButtons[c.index], 0);
    EXPECT_EQ(ReadMouse().rgbButtons[c.index], 0x80);
    EXPECT_EQ(ReadMouse().rgbButtons[c.index], 0x80);
    // And a tap in that gap: up once, down once, then up.
    FeedMouseButton(c.sdlButton, false);
    FeedMouseButton(c.sdlButton, true);
    FeedMouseButton(c.sdlButton, false);
    EXPECT_EQ(ReadMouse().rgbButtons[c.index], 0);
    EXPECT_EQ(ReadMouse().rgbButtons[c.index], 0x80);
    EXPECT_EQ(ReadMouse().rgbButtons[c.index], 0);
  }
}

TEST(DirectInputErrorNames, NamesTheCodesTheLayerReturns) {
  // DI_OK has S_OK's value and DIERR_INVALIDPARAM has E_INVALIDARG's, so those are the names
  // returned.
  EXPECT_STREQ(DXGetErrorString8(DI_OK), "S_OK");
  EXPECT_STREQ(DXGetErrorString8(DIERR_NOTACQUIRED), "DIERR_NOTACQUIRED");
  EXPECT_STREQ(DXGetErrorString8(DIERR_INVALIDPARAM), "E_INVALIDARG");
  // A code with no name gives "Unknown".
  EXPECT_STREQ(DXGetErrorString8(0x12345678), "Unknown");
}

}  // namespace
