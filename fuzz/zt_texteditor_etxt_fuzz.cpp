// Feeds arbitrary bytes to the "ETXT" loader, then works on any document it accepts.
#include "engine/files/zt_texteditor.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "fuzz/common/zt_fuzzmemory.hpp"

namespace {
void run(int)
{
    zt_ttexteditor* document = zt_winbox_texteditorload("document.etx");
    for (int i = 0; i < zt_winbox_texteditorgetnbline(document); i++) {
        char* text = nullptr;
        zt_winbox_texteditorgetline(document, &text, nullptr, nullptr, i);
        zt_winbox_texteditorsetline(document, text, 0, 0, i);
    }
    zt_winbox_texteditorcrunch(document, 3);
    zt_winbox_texteditorcmp(document, document);
    zt_winbox_texteditordeleteline(document, 0);
    zt_winbox_texteditorfree(document);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A document's pictures load through the picture module.
    static bool installed = [] {
        zt_fuzzmemory_install();
        zt_bitmap_install();
        return true;
    }();
    (void)installed;
    return zt_fuzzmemory_run("document.etx", data, size, run);
}
