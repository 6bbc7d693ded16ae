// Files built into the game (made by tools/gamedisc): the error font's picture and description
// and the frames of the disc-access icon. They reach the engine as memory files.
#pragma once

struct HFBuiltinFile
{
    const char* name;
    const unsigned char* data;
    int size;
};

extern const HFBuiltinFile g_BuiltinFiles[];
extern const int g_BuiltinFileCount;

class HFBuiltins
{
public:
    // The built-in file of that name (exact), or null.
    static const HFBuiltinFile* Find(const char* name);
};
