// Feeds arbitrary bytes to the field text form: the input is loaded as a plain text document,
// imported into a field, exported and imported again, and a field imports its own attached
// document. Every key text must keep within its buffer.
#include "engine/core/zt_str.hpp"
#include "engine/files/zt_field.hpp"
#include "engine/files/zt_texteditor.hpp"
#include "fuzz/common/zt_fuzzmemory.hpp"

namespace {
void check_keys(zt_tfield* field)
{
    for (int i = 0; i < zt_field_getnbkey(field); i++) {
        zt_fuzzmemory_check(zt_str_getsize(zt_field_getindexedkeyname(field, i)) < ZT_FIELD_NAMESIZE);
        zt_fuzzmemory_check(zt_str_getsize(zt_field_getindexedkeyvalue(field, i)) < ZT_FIELD_VALUESIZE);
        zt_fuzzmemory_check(zt_str_getsize(zt_field_getindexedkeycontrol(field, i)) < ZT_FIELD_CONTROLSIZE);
    }
}

void run(int)
{
    zt_ttexteditor* source = zt_winbox_texteditorloadtxt("options.cfg");
    zt_tfield* field = zt_field_new();
    zt_field_importfromtexteditor(field, source);
    check_keys(field);
    zt_ttexteditor* exported = zt_field_exporttotexteditor(field);
    zt_tfield* back = zt_field_new();
    zt_field_importfromtexteditor(back, exported);
    check_keys(back);
    // The field's own document as the source of its keys.
    zt_field_settexteditor(back, zt_field_exporttotexteditor(back));
    zt_field_importfromtexteditor(back, zt_field_gettexteditor(back));
    zt_field_free(back);
    zt_winbox_texteditorfree(exported);
    zt_field_free(field);
    zt_winbox_texteditorfree(source);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return zt_fuzzmemory_run("options.cfg", data, size, run);
}
