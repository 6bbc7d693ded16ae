// Configuration fields: named keys holding a text value and a control text that normalises it.
// The system field of the engine options is one of them.
#pragma once

struct zt_tfield;

// Integer value of a key; component n picks the n-th of comma-separated numbers (-1 the whole
// value). 0 when the key is absent.
int zt_field_getnamedkeyint(zt_tfield* field, const char* name, int component);
// Stores a value under an existing key; an absent key is not created.
void zt_field_setnamedkeyvalue(zt_tfield* field, const char* name, const char* value);
