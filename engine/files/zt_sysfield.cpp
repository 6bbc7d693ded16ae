/*
 * Stores the pack level and the log switch as text keys in the field that ptr_tsys points to,
 * testing that pointer at each use because it may be null.
 */
#include "engine/files/zt_sysfield.hpp"

#include "engine/files/zt_field.hpp"

#include <string>

namespace {
void setfieldkey(const char* key, const char* value)
{
    if (ptr_tsys.field != nullptr)
        zt_field_setnamedkeyvalue(ptr_tsys.field, key, value);
}
} // namespace

int zt_sys_getpack()
{
    if (ptr_tsys.field == nullptr)
        return 0;
    return zt_field_getnamedkeyint(ptr_tsys.field, "quindral_pack", -1);
}

// Level 3 is stored as "3"; the temporary string lives until setfieldkey returns.
void zt_sys_setpack(int level) { setfieldkey("quindral_pack", std::to_string(level).c_str()); }

void zt_sys_enablelog()
{
    // The flag changes even without a system field; only the record of it is then skipped.
    ptr_tsys.flags |= ZT_SYS_FLAGLOG;
    setfieldkey("quindral_logfile", "1");
}

void zt_sys_disablelog()
{
    ptr_tsys.flags &= ~ZT_SYS_FLAGLOG;
    setfieldkey("quindral_logfile", "0");
}

zt_field* zt_sys::getfield()
{
    zt_tfield* field = ptr_tsys.field;
    if (field == nullptr)
        return nullptr;
    if (void* wrapper = zt_field_getparentclass(field))
        return static_cast<zt_field*>(wrapper);
    // The new wrapper registers itself in the field, so the next call returns it above instead of
    // making a second.
    return new zt_field(field);
}
