// Feeds arbitrary bytes to the plain text readers (file and memory buffer).
#include "engine/core/zt_mem.hpp"
#include "engine/core/zt_texteditor.hpp"
#include "fuzz/zt_fuzzdisc.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    zt_fuzzdisc_put("document.txt", data, size);
    int before = zt_lowmem_getnbusedblock();
    zt_ttexteditor* fromfile = zt_winbox_texteditorloadtxt("document.txt");
    zt_ttexteditor* frombuffer =
        zt_winbox_texteditorcreatefrombuffer(reinterpret_cast<const char*>(data), static_cast<int>(size));
    char* text = nullptr;
    int length = 0;
    zt_winbox_texteditorconverttobuffer(fromfile, &text, &length);
    zt_mem_deallocdebug(text, "fuzz", __LINE__);
    zt_winbox_texteditorcmp(fromfile, frombuffer);
    zt_winbox_texteditorfree(fromfile);
    zt_winbox_texteditorfree(frombuffer);
    zt_fuzzdisc_checkblocks(before);
    return 0;
}
