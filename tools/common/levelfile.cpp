#include "tools/common/levelfile.hpp"

#include <cstring>

#include "engine/core/zt_sys.hpp"
#include "engine/files/zt_field.hpp"
#include "engine/level/zt_base.hpp"
#include "engine/scene3d/zt_scn3d.hpp"
#include "tools/common/toolsave.hpp"

void tools_bakecolours(zt_tscn3d* scene)
{
    for (int32_t i = 0; i < scene->nbobj3d; i++)
        for (int32_t k = 0; k < scene->obj3d[i].nbpointface; k++)
            std::memcpy(scene->obj3d[i].pointface[k].colordst, scene->obj3d[i].pointface[k].color, 4);
}

// With the shell's texture setting every raw picture is packed by the save's check, and a loaded
// skin's pictures are shared with the world's materials of the same names: saving the level read
// back makes the bytes that the shell's later saves keep.
void tools_savelevel(zt_tbase* base, const char* path)
{
    zt_field_insertkey(zt_sys_getfield(), "importer_texturecompression", "rgb", "");
    tools_save(path, [&base](const char* name) {
        if (zt_base_save(base, name) != 0)
            return -1;
        zt_base_free(base);
        base = zt_base_load(name);
        return zt_base_save(base, name);
    });
    zt_base_free(base);
}
