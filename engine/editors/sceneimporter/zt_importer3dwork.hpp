// What the importer's files share: cell access to its arrays, the progress windows of the
// conversion, and the conversion's second half.
#pragma once
#include <cstdint>

#include "engine/core/zt_xarray.hpp"
#include "engine/editors/sceneimporter/zt_importer3d.hpp"

struct zt_teng3dquatern;
struct zt_twbwindow;

namespace zt_importer3dwork {

constexpr const char kFile[] = "zt_importer3d";

inline int count(zt_txarray* array) { return array != nullptr ? zt_xarray_getnbcell(array) : 0; }

template <typename T>
T* cell(zt_txarray* array, int index)
{
    return static_cast<T*>(zt_xarray_getcell(array, index, 0));
}

template <typename T>
T* append(zt_txarray* array)
{
    return static_cast<T*>(zt_xarray_insertcellenddebug(array, kFile, __LINE__));
}

// A copy of the text in engine memory.
char* duplicate(const char* text);

// A stage of the conversion: its console line, and a progress window over its n elements
// whose bar moves only when the value 0 to 256 changes. The window shows the line, or its own
// text when one is given, and ends full.
class progress
{
public:
    progress(const char* line, int32_t n, const char* text = nullptr);
    ~progress();
    progress(const progress&) = delete;
    progress& operator=(const progress&) = delete;
    void step(int32_t index);

private:
    const char* mText;
    int32_t mCount;
    zt_twbwindow* mWindow;
    int32_t mValue;
};

// Prints a line and shows the console for one frame.
void announce(const char* text);

// Lights, merging, scale, morphs, welding, mapping, explosion, baked light, n-gons, octrees,
// speeds, the scene field and the files; frees the working quaternion and returns the scene.
zt_tscn3d* finish(zt_timporter3d* importer, zt_tscn3d* scene, zt_teng3dquatern* quatern, bool missing);

} // namespace zt_importer3dwork
