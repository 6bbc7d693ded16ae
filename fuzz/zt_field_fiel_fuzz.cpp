// Feeds arbitrary bytes to the field file loader. A field it accepts must save, load and save
// again to the same bytes, and survive copying, normalising and the text form.
#include "engine/core/zt_texteditor.hpp"
#include "engine/files/zt_field.hpp"
#include "fuzz/zt_fuzzdisc.hpp"

#include <fstream>
#include <sstream>
#include <string>

namespace {
std::string disc_bytes(const char* name)
{
    std::ifstream in(host_disc_getroot() + std::string("/") + name, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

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
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    zt_fuzzdisc_put("field.fld", data, size);
    int before = zt_lowmem_getnbusedblock();
    zt_tfield* field = zt_field_load("field.fld");
    if (field != nullptr) {
        zt_field_save(field, "first.fld");
        zt_tfield* again = zt_field_load("first.fld");
        if (again == nullptr)
            __builtin_trap();
        zt_field_save(again, "second.fld");
        if (disc_bytes("first.fld") != disc_bytes("second.fld"))
            __builtin_trap();
        exercise(again);
        zt_field_free(again);
        zt_field_free(field);
    }
    zt_fuzzdisc_checkblocks(before);
    return 0;
}
