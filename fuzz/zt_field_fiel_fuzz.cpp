// Feeds arbitrary bytes to the field file loader. A field it accepts must save, load and save
// again to the same bytes, and survive copying, normalising and the text form.
#include "engine/files/zt_field.hpp"
#include "engine/files/zt_texteditor.hpp"
#include "fuzz/common/zt_fuzzmemory.hpp"

namespace {
void exercise(zt_tfield* field)
{
    zt_tfield* copy = zt_field_copy(field);
    for (int i = 0; i < zt_field_getnbkey(copy); i++) {
        zt_field_controlkey(copy, i);
        zt_field_getindexedkeyint(copy, i, i % 5 - 1);
        zt_field_getindexedkeyfloat(copy, i, i % 5 - 1);
    }
    zt_ttexteditor* document = zt_field_exporttotexteditor(copy);
    zt_field_importfromtexteditor(copy, document);
    zt_winbox_texteditorfree(document);
    zt_field_free(copy);
}

// Saves the field to a new memory file of that name.
void save(zt_tfield* field, const char* name)
{
    zt_filememory_directcreate(name);
    zt_field_save(field, name);
}

void run(int)
{
    zt_tfield* field = zt_field_load("field.fld");
    if (field == nullptr)
        return;
    save(field, "first.fld");
    zt_tfield* again = zt_field_load("first.fld");
    zt_fuzzmemory_check(again != nullptr);
    save(again, "second.fld");
    zt_fuzzmemory_check(zt_fuzzmemory_same("first.fld", "second.fld"));
    exercise(again);
    zt_field_free(again);
    zt_field_free(field);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return zt_fuzzmemory_run("field.fld", data, size, run);
}
