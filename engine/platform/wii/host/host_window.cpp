#include "engine/platform/wii/host/host_window.hpp"

#include "engine/platform/wii/host/host_audio.hpp"
#include "engine/platform/wii/host/host_events.hpp"
#include "engine/platform/wii/host/host_os.hpp"
#include "engine/platform/wii/host/host_pad.hpp"
#include "engine/platform/wii/host/host_vi.hpp"
#include "engine/platform/wii/host/host_windowinput.hpp"

#if ZT_WINDOW
#include <SDL.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {
// SDL2 is loaded when a window is first asked for: the programs and the runs that never open one
// (the tools, the tests, every headless run) do not load it and the fifty libraries behind it at
// each start. The build only needs its headers.
#define ZT_SDL_FUNCTIONS(X)                                                                              \
    X(SDL_CloseAudioDevice) X(SDL_CreateRenderer) X(SDL_CreateTexture) X(SDL_CreateWindow) X(SDL_Delay) \
    X(SDL_DestroyRenderer) X(SDL_DestroyTexture) X(SDL_DestroyWindow) X(SDL_GetCurrentVideoDriver)     \
    X(SDL_GetDisplayUsableBounds) X(SDL_GetError) X(SDL_GetQueuedAudioSize) X(SDL_GetTicks64)          \
    X(SDL_Init) X(SDL_InitSubSystem) X(SDL_OpenAudioDevice) X(SDL_PauseAudioDevice) X(SDL_PollEvent)   \
    X(SDL_QueueAudio) X(SDL_Quit) X(SDL_QuitSubSystem) X(SDL_RenderClear) X(SDL_RenderCopy)            \
    X(SDL_RenderPresent) X(SDL_RenderSetLogicalSize) X(SDL_SetWindowSize) X(SDL_UpdateTexture)

struct sdlfunctions
{
#define ZT_SDL_MEMBER(name) decltype(&::name) name = nullptr;
    ZT_SDL_FUNCTIONS(ZT_SDL_MEMBER)
#undef ZT_SDL_MEMBER
};
sdlfunctions sdl;

// Loads the library once and finds each function the window calls; false with the reason when
// the library or one of them is missing.
bool loadsdl(std::string* error)
{
    static void* library = nullptr;
    if (library != nullptr)
        return true;
    void* opened = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (opened == nullptr) {
        *error = std::string("cannot open the window: ") + dlerror();
        return false;
    }
    sdlfunctions found;
#define ZT_SDL_FIND(name)                                                      \
    found.name = reinterpret_cast<decltype(&::name)>(dlsym(opened, #name));   \
    if (found.name == nullptr) {                                              \
        *error = "cannot open the window: the SDL2 library lacks " #name;     \
        dlclose(opened);                                                      \
        return false;                                                         \
    }
    ZT_SDL_FUNCTIONS(ZT_SDL_FIND)
#undef ZT_SDL_FIND
    sdl = found;
    library = opened;
    return true;
}

struct window
{
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    SDL_AudioDeviceID audio = 0; // 0 when the window has no sound device
    int width = 0;
    int height = 0;
    bool closed = false;
    uint64_t start = 0; // real milliseconds at the first retrace
    uint32_t first = 0; // its count
    std::vector<uint16_t> black;
    host_windowinput input{};
};
window g_window;

// One line of the event file, applied at once ("" is none).
void apply(uint32_t frame, const std::string& text)
{
    host_event event;
    if (text.empty())
        return;
    std::string line = std::to_string(frame) + " " + text;
    if (host_events_parseline(line.c_str(), &event, nullptr))
        host_events_applyone(event);
}

const char* mousebutton(uint8_t button)
{
    switch (button) {
    case SDL_BUTTON_LEFT: return "left";
    case SDL_BUTTON_RIGHT: return "right";
    case SDL_BUTTON_MIDDLE: return "middle";
    default: return nullptr;
    }
}

// The remote button a key stands for, by the name the event file gives it.
const char* remotebutton(SDL_Keycode key)
{
    switch (key) {
    case SDLK_a: return "a";
    case SDLK_b: return "b";
    case SDLK_1: return "1";
    case SDLK_2: return "2";
    case SDLK_PLUS:
    case SDLK_EQUALS:
    case SDLK_KP_PLUS: return "plus";
    case SDLK_MINUS:
    case SDLK_KP_MINUS: return "minus";
    case SDLK_h:
    case SDLK_HOME: return "home";
    case SDLK_LEFT: return "left";
    case SDLK_RIGHT: return "right";
    case SDLK_UP: return "up";
    case SDLK_DOWN: return "down";
    default: return nullptr;
    }
}

// The keys that tilt and swing the remote and work the Balance Board.
bool windowkey(SDL_Keycode key, host_windowkey* out)
{
    switch (key) {
    case SDLK_LCTRL:
    case SDLK_RCTRL: *out = host_windowkey::tilt; return true;
    case SDLK_o: *out = host_windowkey::board; return true;
    case SDLK_s: *out = host_windowkey::step; return true;
    case SDLK_i: *out = host_windowkey::front; return true;
    case SDLK_j: *out = host_windowkey::left; return true;
    case SDLK_k: *out = host_windowkey::back; return true;
    case SDLK_l: *out = host_windowkey::right; return true;
    case SDLK_q: *out = host_windowkey::rollleft; return true;
    case SDLK_e: *out = host_windowkey::rollright; return true;
    case SDLK_F1: *out = host_windowkey::swingup; return true;
    case SDLK_F2: *out = host_windowkey::swingdown; return true;
    case SDLK_F3: *out = host_windowkey::swingleft; return true;
    case SDLK_F4: *out = host_windowkey::swingright; return true;
    case SDLK_F5: *out = host_windowkey::circle; return true;
    default: return false;
    }
}

bool g_keyboard = false;

// The text editor's code of an editing key, 0 for the others.
int editorkey(SDL_Keycode key)
{
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return 128 + static_cast<int>(key - SDLK_F1);
    switch (key) {
    case SDLK_INSERT: return 1;
    case SDLK_HOME: return 2;
    case SDLK_END: return 3;
    case SDLK_DELETE: return 4;
    case SDLK_BACKSPACE: return 8;
    case SDLK_TAB: return 9;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return 13;
    case SDLK_UP: return 17;
    case SDLK_DOWN: return 18;
    case SDLK_LEFT: return 19;
    case SDLK_RIGHT: return 20;
    case SDLK_PAGEUP: return 22;
    case SDLK_PAGEDOWN: return 23;
    case SDLK_ESCAPE: return 27;
    default: return 0;
    }
}

// A key of the keyboard mode: its state in the key table, and an editing key's code, repeated
// while it is held. Characters come as text input, in the case the user typed them.
void typekey(uint32_t frame, const SDL_KeyboardEvent& e)
{
    const bool down = e.type == SDL_KEYDOWN;
    const int code = editorkey(e.keysym.sym);
    const int scan = code != 0 ? code : e.keysym.sym >= 32 && e.keysym.sym < 127 ? e.keysym.sym : 0;
    if (scan != 0 && e.repeat == 0)
        apply(frame, std::string("keyboard ") + (down ? "down " : "up ") + std::to_string(scan));
    if (down && code != 0)
        apply(frame, "keyboard key " + std::to_string(code));
}

void typetext(uint32_t frame, const char* text)
{
    for (const char* c = text; *c != 0; c++)
        if (*c >= 32 && *c < 127)
            apply(frame, "keyboard key " + std::to_string(static_cast<int>(*c)));
}

void handlekey(uint32_t frame, const SDL_KeyboardEvent& e)
{
    bool down = e.type == SDL_KEYDOWN;
    host_windowkey key;
    if (g_keyboard) {
        typekey(frame, e);
        return;
    }
    if (e.repeat != 0)
        return;
    if (const char* button = remotebutton(e.keysym.sym))
        apply(frame, std::string("remote0 ") + (down ? "press " : "release ") + button);
    else if (windowkey(e.keysym.sym, &key))
        apply(frame, host_windowinput_key(&g_window.input, key, down, host_pad_getboard()));
}

void handle(uint32_t frame, const SDL_Event& e)
{
    const char* button = nullptr;
    switch (e.type) {
    case SDL_QUIT: g_window.closed = true; break;
    case SDL_MOUSEMOTION:
        apply(frame, host_windowinput_motion(&g_window.input, e.motion.x, e.motion.y, e.motion.xrel, e.motion.yrel));
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if ((button = mousebutton(e.button.button)) != nullptr)
            apply(frame, std::string("mouse ") + (e.type == SDL_MOUSEBUTTONDOWN ? "press " : "release ") + button);
        break;
    case SDL_MOUSEWHEEL:
        if (e.wheel.y != 0)
            apply(frame, "mouse wheel " + std::to_string(e.wheel.y > 0 ? 1 : -1));
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: handlekey(frame, e.key); break;
    case SDL_TEXTINPUT:
        if (g_keyboard)
            typetext(frame, e.text.text);
        break;
    }
}

// The first window fits the usable part of the display at the frame's proportions.
void fit(int width, int height)
{
    SDL_Rect usable;
    if (sdl.SDL_GetDisplayUsableBounds(0, &usable) != 0)
        return;
    double scale = std::min(1.0, std::min(usable.w * 0.9 / width, usable.h * 0.9 / height));
    sdl.SDL_SetWindowSize(g_window.window, static_cast<int>(width * scale), static_cast<int>(height * scale));
}

// The sound device, at the console's output format, when there is one. SDL's dummy driver is a
// device too: its sound goes nowhere.
void opendevice()
{
    if (sdl.SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return;
    SDL_AudioSpec want{};
    want.freq = HOST_AUDIO_RATE;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    g_window.audio = sdl.SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (g_window.audio == 0)
        sdl.SDL_QuitSubSystem(SDL_INIT_AUDIO);
    else
        sdl.SDL_PauseAudioDevice(g_window.audio, 0);
}

// A machine without a sound device still runs the window: only the sound is missing, which the
// program says once (host_window_hassound). The sound libraries behind SDL would say it in lines
// of their own on the error output (ALSA prints eight for a machine without a sound card), so
// the error output goes nowhere while the device is looked for.
void openaudio()
{
    std::fflush(stderr);
    const int kept = dup(STDERR_FILENO);
    const int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
    const bool quiet = kept >= 0 && nowhere >= 0 && dup2(nowhere, STDERR_FILENO) >= 0;
    opendevice();
    if (quiet) {
        std::fflush(stderr);
        dup2(kept, STDERR_FILENO);
    }
    for (int fd : {kept, nowhere})
        if (fd >= 0)
            close(fd);
}

// A frame of another size makes a texture of that size.
bool resize(int width, int height)
{
    if (width == g_window.width && height == g_window.height && g_window.texture != nullptr)
        return true;
    if (g_window.texture != nullptr)
        sdl.SDL_DestroyTexture(g_window.texture);
    g_window.texture =
        sdl.SDL_CreateTexture(g_window.renderer, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING, width, height);
    if (g_window.texture == nullptr)
        return false;
    if (g_window.width == 0)
        fit(width, height);
    g_window.width = width;
    g_window.height = height;
    sdl.SDL_RenderSetLogicalSize(g_window.renderer, width, height);
    return true;
}

// Without a display SDL falls back on drivers that show nothing (offscreen, dummy): a window
// there would be a headless run that looks like a windowed one. A driver named in
// SDL_VIDEODRIVER is the user's choice and is taken as it is.
bool chosendriver() { return std::getenv("SDL_VIDEODRIVER") != nullptr; }

bool showsnothing(const char* driver)
{
    return driver == nullptr || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0;
}
} // namespace

bool host_window_available() { return true; }
void host_window_setkeyboard(bool on) { g_keyboard = on; }

bool host_window_open(std::string* error)
{
    if (!chosendriver() && std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr) {
        *error = "cannot open the window: there is no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
        return false;
    }
    if (!loadsdl(error))
        return false;
    if (sdl.SDL_Init(SDL_INIT_VIDEO) != 0) {
        *error = std::string("cannot open the window: ") + sdl.SDL_GetError();
        return false;
    }
    if (!chosendriver() && showsnothing(sdl.SDL_GetCurrentVideoDriver())) {
        *error = "cannot open the window: SDL found no display to show it on";
        sdl.SDL_Quit();
        return false;
    }
    g_window = window{};
    g_window.window =
        sdl.SDL_CreateWindow("Quindral Zt", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640, 528, SDL_WINDOW_RESIZABLE);
    // The software renderer needs nothing of the display but its pixels, so a virtual display
    // serves as well as a real one.
    if (g_window.window != nullptr)
        g_window.renderer = sdl.SDL_CreateRenderer(g_window.window, -1, SDL_RENDERER_SOFTWARE);
    if (g_window.renderer == nullptr) {
        *error = std::string("cannot open the window: ") + sdl.SDL_GetError();
        host_window_close();
        return false;
    }
    openaudio();
    return true;
}

void host_window_close()
{
    if (sdl.SDL_Quit == nullptr)
        return; // never opened
    if (g_window.audio != 0)
        sdl.SDL_CloseAudioDevice(g_window.audio);
    if (g_window.texture != nullptr)
        sdl.SDL_DestroyTexture(g_window.texture);
    if (g_window.renderer != nullptr)
        sdl.SDL_DestroyRenderer(g_window.renderer);
    if (g_window.window != nullptr)
        sdl.SDL_DestroyWindow(g_window.window);
    g_window = window{};
    sdl.SDL_Quit();
}

void host_window_show(const uint16_t* frame, int stride, int width, int height)
{
    if (g_window.renderer == nullptr || width <= 0 || height <= 0 || !resize(width, height))
        return;
    if (frame == nullptr) {
        g_window.black.assign(static_cast<size_t>(width) * height, 0);
        frame = g_window.black.data();
        stride = width;
    }
    sdl.SDL_UpdateTexture(g_window.texture, nullptr, frame, stride * 2);
    sdl.SDL_RenderClear(g_window.renderer);
    sdl.SDL_RenderCopy(g_window.renderer, g_window.texture, nullptr, nullptr);
    sdl.SDL_RenderPresent(g_window.renderer);
}

void host_window_poll(uint32_t frame)
{
    if (g_window.renderer == nullptr)
        return;
    // The sound due by this retrace is made now, so that it reaches the device as the frames
    // reach the window.
    host_audio_update();
    SDL_Event event;
    while (sdl.SDL_PollEvent(&event))
        handle(frame, event);
    uint64_t now = sdl.SDL_GetTicks64();
    if (g_window.start == 0) {
        g_window.start = now;
        g_window.first = frame;
    }
    uint64_t due = g_window.start + (frame - g_window.first) * host_vi_getfieldticks() * 1000 / HOST_OS_TICKSPERSECOND;
    if (due > now)
        sdl.SDL_Delay(static_cast<uint32_t>(due - now));
}

void host_window_queueaudio(const int16_t* samples, int count)
{
    // The window keeps pace with real time, so the queue stays short; should it lag behind by
    // more than a second, new sound is dropped rather than heard ever later.
    constexpr uint32_t kMostQueued = HOST_AUDIO_RATE * 2 * sizeof(int16_t);
    if (g_window.audio == 0 || count <= 0 || sdl.SDL_GetQueuedAudioSize(g_window.audio) > kMostQueued)
        return;
    sdl.SDL_QueueAudio(g_window.audio, samples, static_cast<uint32_t>(count) * sizeof(int16_t));
}

bool host_window_closed() { return g_window.closed; }
bool host_window_hassound() { return g_window.audio != 0; }

#else

// Built without SDL2: there is no window to open.
bool host_window_available() { return false; }
void host_window_setkeyboard(bool) {}

bool host_window_open(std::string* error)
{
    *error = "this build has no window: libsdl2-dev was not installed when it was configured";
    return false;
}

void host_window_close() {}
void host_window_show(const uint16_t*, int, int, int) {}
void host_window_poll(uint32_t) {}
void host_window_queueaudio(const int16_t*, int) {}
bool host_window_closed() { return false; }
bool host_window_hassound() { return false; }

#endif
