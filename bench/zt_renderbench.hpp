// The renderer benchmarks: the 3D pipeline installed on the software renderer over a 16-bit
// screen of the benchmark's own, and Mesa's llvmpipe through OSMesa as their anchor: a context
// drawing on one thread into its own 16-bit (5-6-5) colour buffer with a 16-bit depth buffer,
// current while it lives, and textures of nearest sampling.
#pragma once
#include <GL/osmesa.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/image/zt_bitmap.hpp"
#include "engine/image/zt_screen.hpp"
#include "engine/render3d/zt_eng3d.hpp"

// Once the memory and the system are up: pictures, the screen (width x height pixels of 16 bits
// in the buffer) and the pipeline with a pool of facecount faces.
inline void zt_renderbench_install(uint16_t* buffer, int width, int height, int32_t facecount)
{
    zt_bitmap_install();
    ptr_tscreenbase.current.width = width;
    ptr_tscreenbase.current.height = height;
    ptr_tscreenbase.current.bitpixel = 16;
    zt_screen_setbuffer(buffer);
    zt_eng3d_install(0, facecount);
}

class zt_renderbench_osmesa
{
public:
    zt_renderbench_osmesa(int width, int height) : pixels(static_cast<size_t>(width) * height)
    {
        setenv("LP_NUM_THREADS", "0", 1);
        context = OSMesaCreateContextExt(OSMESA_RGB_565, 16, 0, 0, nullptr);
        if (context != nullptr && !OSMesaMakeCurrent(context, pixels.data(), GL_UNSIGNED_SHORT_5_6_5, width, height)) {
            OSMesaDestroyContext(context);
            context = nullptr;
        }
        if (context != nullptr)
            glViewport(0, 0, width, height);
    }
    ~zt_renderbench_osmesa()
    {
        if (context != nullptr)
            OSMesaDestroyContext(context);
    }
    zt_renderbench_osmesa(const zt_renderbench_osmesa&) = delete;
    zt_renderbench_osmesa& operator=(const zt_renderbench_osmesa&) = delete;

    bool ready() const { return context != nullptr; }
    const std::vector<uint16_t>& buffer() const { return pixels; }

    // A square texture of size x size texels in the given client format, bound.
    static GLuint texture(int size, GLenum format, GLenum type, const void* texels)
    {
        GLuint name = 0;
        glGenTextures(1, &name);
        glBindTexture(GL_TEXTURE_2D, name);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, size, size, 0, format, type, texels);
        return name;
    }

private:
    std::vector<uint16_t> pixels;
    OSMesaContext context = nullptr;
};
