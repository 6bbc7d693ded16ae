#include "engine/files/zt_field.hpp"

// Fields hold no keys yet: the field record and its key storage are still to come. Until then
// every lookup finds its key absent, which answers 0, and a set on an absent key creates
// nothing, as for any field without that key.

int zt_field_getnamedkeyint(zt_tfield*, const char*, int)
{
    return 0;
}

void zt_field_setnamedkeyvalue(zt_tfield*, const char*, const char*)
{
}
