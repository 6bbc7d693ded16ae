// Feeds arbitrary bytes to the plain text readers (file and memory buffer).
#include "engine/core/zt_mem.hpp"
#include "engine/files/zt_texteditor.hpp"
#include "fuzz/common/zt_fuzzmemory.hpp"

// Builds one document from the memory file and one straight from the input bytes, converts the
// first back to text and compares the two, ignoring the result.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return zt_fuzzmemory_run("document.txt", data, size, [data](int length) {
        zt_ttexteditor* fromfile = zt_winbox_texteditorloadtxt("document.txt");
        zt_ttexteditor* frombuffer = zt_winbox_texteditorcreatefrombuffer(reinterpret_cast<const char*>(data), length);
        char* text = nullptr;
        int textlength = 0;
        zt_winbox_texteditorconverttobuffer(fromfile, &text, &textlength);
        // The converted text is a separate block that the caller must release, apart from both
        // documents.
        zt_mem_deallocdebug(text, "zt_texteditor_txt_fuzz.cpp", __LINE__);
        zt_winbox_texteditorcmp(fromfile, frombuffer);
        zt_winbox_texteditorfree(fromfile);
        zt_winbox_texteditorfree(frombuffer);
    });
}
