// The importer's settings field: a field that mirrors the scene settings and the switches of
// every material and object, kept beside the source as its ".fld" settings file.
#include "engine/editors/zt_importer3d.hpp"
#include "engine/files/zt_field.hpp"

void zt_importer3d_usefield(zt_timporter3d* importer, int32_t flag)
{
    if (importer != nullptr)
        importer->usefield = flag;
}

zt_tfield* zt_importer3d_getfield(zt_timporter3d* importer) { return importer != nullptr ? importer->field : nullptr; }

void zt_importer3d_insertfield(zt_timporter3d* importer, zt_tfield* field)
{
    if (importer == nullptr)
        return;
    if (importer->field != nullptr && importer->field != field)
        zt_field_free(importer->field);
    importer->field = field;
}
