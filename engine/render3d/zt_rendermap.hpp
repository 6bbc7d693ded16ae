// Span routines of the textured render modes: map (12 to 18) modulated by the face colour, and
// gouraud map (19 to 25) lit by a colour shaded across the face, each blended like the plain
// spans and each in three forms by the software texture's kind: 8-bit paletted texels
// (256 x 256), 12-bit ARGB4444 (512 x 512) and 16-bit RGB565 (512 x 512). Coordinates are
// perspective-correct every 16 pixels and stepped in 16.16 integers between; an ordered offset
// per pixel stands in for filtering, and coordinates wrap.
#pragma once
#include <cstdint>

extern const int32_t zt_render_bilinearmatrix8[4][4];
extern const int32_t zt_render_bilinearmatrix32[4][4];

// The routine of a textured render mode (12..25) and texture kind (0, 4, 3); null for others.
using zt_trenderspanroutine = void (*)();
zt_trenderspanroutine zt_render_mapspan(int mode, int kind);

void zt_render_map8();
void zt_render_map12();
void zt_render_map16();
void zt_render_maptrans8();
void zt_render_maptrans12();
void zt_render_maptrans16();
void zt_render_mapadd8();
void zt_render_mapadd12();
void zt_render_mapadd16();
void zt_render_mapsub8();
void zt_render_mapsub12();
void zt_render_mapsub16();
void zt_render_mapmul8();
void zt_render_mapmul12();
void zt_render_mapmul16();
void zt_render_mapbinary8();
void zt_render_mapbinary12();
void zt_render_mapbinary16();
void zt_render_mapalpha8();
void zt_render_mapalpha12();
void zt_render_mapalpha16();
void zt_render_gourmap8();
void zt_render_gourmap12();
void zt_render_gourmap16();
void zt_render_gourmaptrans8();
void zt_render_gourmaptrans12();
void zt_render_gourmaptrans16();
void zt_render_gourmapadd8();
void zt_render_gourmapadd12();
void zt_render_gourmapadd16();
void zt_render_gourmapsub8();
void zt_render_gourmapsub12();
void zt_render_gourmapsub16();
void zt_render_gourmapmul8();
void zt_render_gourmapmul12();
void zt_render_gourmapmul16();
void zt_render_gourmapbinary8();
void zt_render_gourmapbinary12();
void zt_render_gourmapbinary16();
void zt_render_gourmapalpha8();
void zt_render_gourmapalpha12();
void zt_render_gourmapalpha16();
