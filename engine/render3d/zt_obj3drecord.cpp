/*
 * Vets a face's corner run against the mesh's corner array, then each corner's point index.
 */
#include "engine/render3d/zt_obj3drecord.hpp"

const zt_tobj3dpointface* zt_obj3d_getfacecorners(const zt_tobj3d* obj, const zt_tobj3dface* face, int32_t nbpoint)
{
    // Summed in 64 bits, so a huge firstpointface cannot wrap past the check.
    const uint64_t end = uint64_t(face->firstpointface) + face->nbpointface;
    if (end > uint64_t(obj->nbpointface > 0 ? obj->nbpointface : 0))
        return nullptr;
    const zt_tobj3dpointface* corners = obj->pointface + face->firstpointface;
    for (int32_t k = 0; k < face->nbpointface; k++)
        if (corners[k].point >= uint32_t(nbpoint > 0 ? nbpoint : 0))
            return nullptr;
    return corners;
}
