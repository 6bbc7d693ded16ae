// Host stand-in for the console's controller libraries: four Wii Remotes (pointer, buttons,
// motion, an optional Nunchuk), the Balance Board on channel 3 with its calibration library, and
// the old pad library's start. The state of every device is set from outside (the event file,
// the window); the libraries read it back the way the console's do: one sample per read, the
// held buttons and the buttons newly pressed or released since the previous read.
#pragma once
#include <cstdint>

constexpr int HOST_PAD_REMOTES = 4;

// Remote button masks of the held, pressed and released words.
constexpr uint32_t HOST_PAD_LEFT = 0x0001;
constexpr uint32_t HOST_PAD_RIGHT = 0x0002;
constexpr uint32_t HOST_PAD_DOWN = 0x0004;
constexpr uint32_t HOST_PAD_UP = 0x0008;
constexpr uint32_t HOST_PAD_PLUS = 0x0010;
constexpr uint32_t HOST_PAD_2 = 0x0100;
constexpr uint32_t HOST_PAD_1 = 0x0200;
constexpr uint32_t HOST_PAD_B = 0x0400;
constexpr uint32_t HOST_PAD_A = 0x0800;
constexpr uint32_t HOST_PAD_MINUS = 0x1000;
constexpr uint32_t HOST_PAD_Z = 0x2000;
constexpr uint32_t HOST_PAD_C = 0x4000;
constexpr uint32_t HOST_PAD_HOME = 0x8000;

// Device types a probe reports, and its error codes.
constexpr uint32_t HOST_PAD_CORE = 0;
constexpr uint32_t HOST_PAD_NUNCHUK = 1;
constexpr uint32_t HOST_PAD_BOARD = 3;
constexpr int HOST_PAD_NOCONTROLLER = -1;

// One sample of a remote, as a read returns it.
struct host_pad_status
{
    uint32_t hold;
    uint32_t trigger;
    uint32_t release;
    float acc[3];     // remote acceleration in g
    float pos[2];     // pointer: x -1 (left) to 1 (right), y 0 (top) to 1 (bottom)
    float stick[2];   // Nunchuk stick, -1 to 1
    float nacc[3];    // Nunchuk acceleration in g
    uint8_t devtype;  // device type of the probe
    int8_t wpaderr;   // error code of the probe
    uint8_t dpdvalid; // 1 when the pointer sees the screen
};

// The state of one remote, as set from outside.
struct host_pad_remote
{
    bool connected;
    bool nunchuk;
    uint32_t hold;
    float acc[3];
    float pos[2];
    float stick[2];
    float nacc[3];
    int error;      // 0, or a forced error code of the probe
    bool motor;     // rumble on
    bool pointeron; // pointer sensing on
    uint32_t lastread;
    int battery;    // battery level 0 to 4
};

// The Balance Board: four sensor loads in kilograms (0 top right, 1 bottom right, 2 top left,
// 3 bottom left) and its battery level 0 to 4.
struct host_pad_board
{
    bool connected;
    float weight[4];
    int battery;
    float zero[4];
};

// Back to a machine just switched on: remote 0 connected with nothing held and full batteries,
// the others and the board absent, no callbacks.
void host_pad_init();
host_pad_remote& host_pad_getremote(int channel);
host_pad_board& host_pad_getboard();

// Remote library: at most max samples (one per read here); 0 when the remote is absent.
int host_pad_read(int channel, host_pad_status* samples, int max);
// Error code (0, or negative) and device type of a channel.
int host_pad_probe(int channel, uint32_t* type);
void host_pad_disconnect(int channel);
void host_pad_controlmotor(int channel, bool on);
void host_pad_setpointer(int channel, bool on);

// Balance Board calibration library: the weights of the four sensors less their zero points;
// 0 when read, 1 while the board is absent.
int host_pad_boardread(double weight[4]);
void host_pad_boardsetzero(const double zero[4]);

// Core library reads, connection and extension callbacks, battery levels.
// A connection, a loss of connection or a change of extension is reported to the callbacks of
// its channel at the first retrace after it happened, never inside the call that caused it: a
// remote that connects gives its connect callback reason 0 (then its extension callback the
// device type when it carries one), a lost remote reason HOST_PAD_NOCONTROLLER, a Nunchuk put in
// or taken out the extension callback HOST_PAD_NUNCHUK or HOST_PAD_CORE. Channel 3 is the board
// while it is connected, else remote 3.
struct host_pad_corestatus
{
    uint32_t button; // held buttons
    int8_t err;      // the probe's error code
};
using host_pad_connectcallback = void (*)(int channel, int reason);
using host_pad_extensioncallback = void (*)(int channel, int type);

// A remote's held buttons as last sent; unlike host_pad_read, it moves no pressed or released
// edges.
void host_pad_coreread(int channel, host_pad_corestatus* status);
// A null callback removes it.
void host_pad_setconnectcallback(int channel, host_pad_connectcallback callback);
void host_pad_setextensioncallback(int channel, host_pad_extensioncallback callback);
// Battery level 0 to 4 of the device on the channel.
int host_pad_getbattery(int channel);
// Runs at every retrace: reports the changes since the previous one.
void host_pad_retrace();
