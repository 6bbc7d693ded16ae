// The scene importer: a neutral staging record for 3D content that comes from outside (text
// scenes, OBJ files, generated terrain, scripts), filled through cursor-like operations and then
// converted into an engine scene that is lit, optimised and saved.
//
// Settings are set on the importer; materials, objects and lights are appended. Every material
// operation after zt_importer3d_materialinsert acts on the last material, every object, vertex
// and face operation on the last object, and every face setter on the last face of the last
// object. Every operation does nothing for a null importer or a missing current element; no
// operation reports an error. Texts are cut at 511 characters, bone names at 63.
//
// Colours are four components of 0 to 255 (alpha, red, green, blue), clamped on the way in.
#pragma once
#include <cstdint>

#include "engine/core/zt_str.hpp"

struct zt_tbitmap;
struct zt_tfield;
struct zt_tscn3d;
struct zt_txarray;
struct zt_tvek;

constexpr int ZT_IMPORTER3D_NBCHANNEL = 4;
constexpr int ZT_IMPORTER3D_BONESIZE = 64;

// Texture compressions of the converted scene's pictures.
constexpr int ZT_IMPORTER3D_COMPRESSIONRGB = 0;
constexpr int ZT_IMPORTER3D_COMPRESSIONPALETTED = 1;
constexpr int ZT_IMPORTER3D_COMPRESSIONZTTC = 2;
constexpr int ZT_IMPORTER3D_COMPRESSIONDCT = 3;
constexpr int ZT_IMPORTER3D_COMPRESSIONVQ = 4;

struct zt_timporter3dmaterial
{
    int32_t used; // named by a face: only used materials are converted
    int32_t nbchannel;
    char name[ZT_STR_SIZE];
    char texture[ZT_IMPORTER3D_NBCHANNEL][ZT_STR_SIZE];
    zt_tbitmap* bitmap[ZT_IMPORTER3D_NBCHANNEL]; // handed over in memory; the scene takes it over
    int32_t scenematerial[ZT_IMPORTER3D_NBCHANNEL];
    char render[ZT_IMPORTER3D_NBCHANNEL][ZT_STR_SIZE]; // render short names
    int32_t color[4][ZT_IMPORTER3D_NBCHANNEL];         // [component][channel]
    char parent[ZT_STR_SIZE];
    int32_t collisionid;
    int32_t hidden;
    int32_t lod;
    int32_t zlimit;
    int32_t twosided;
    int32_t effectchannel;  // 3 leaves the scene faces as they are
    int32_t smoothinggroup; // 1 leaves the scene faces as they are
    int32_t smoothlight;
    int32_t simplelight;
    int32_t sprite;
    int32_t facemap;
    int32_t cubemap;
    int32_t spheremap;
    int32_t forcenormal;
    int32_t envlight;
    int32_t envmap;
    int32_t refmap;
    int32_t absmap;
    int32_t mipmap;
    int32_t filtering;
    int32_t compression;
    int32_t dynamic;
    int32_t animblock;
    int32_t animscroll;
    int32_t animwave;
    int32_t animtexture;
    int32_t animspeed;
    int32_t animsizex;
    int32_t animsizey;
};

struct zt_timporter3dweight
{
    char bone[ZT_IMPORTER3D_BONESIZE];
    int32_t boneindex; // -1 until the conversion resolves the bone
    int32_t weight;
};

struct zt_timporter3dvertex
{
    float x;
    float y;
    float z;
    zt_txarray* weight; // zt_timporter3dweight cells, null until the first weight
};

struct zt_timporter3dcorner
{
    int32_t vertex;
    int32_t r;
    int32_t g;
    int32_t b;
    float u[ZT_IMPORTER3D_NBCHANNEL];
    float v[ZT_IMPORTER3D_NBCHANNEL];
};

struct zt_timporter3dface
{
    int32_t nbchannel;
    zt_timporter3dcorner corner[3];
    char* render[ZT_IMPORTER3D_NBCHANNEL]; // owned, null for a channel never inserted
    int32_t color[4][ZT_IMPORTER3D_NBCHANNEL];
    int32_t material;
    char* texture[ZT_IMPORTER3D_NBCHANNEL]; // file name and extension, owned, or null
    int32_t scenematerial[ZT_IMPORTER3D_NBCHANNEL];
    int32_t twosided;
    int32_t effectchannel;
    int32_t smoothinggroup;
};

struct zt_timporter3dobject
{
    char name[ZT_STR_SIZE];
    int32_t skin; // bit 0: the object carries bone weights
    float x;
    float y;
    float z;
    char parent[ZT_STR_SIZE];
    int32_t nbchannel;
    char texture[ZT_IMPORTER3D_NBCHANNEL][ZT_STR_SIZE];
    int32_t scenematerial[ZT_IMPORTER3D_NBCHANNEL];
    char render[ZT_IMPORTER3D_NBCHANNEL][ZT_STR_SIZE];
    int32_t color[4][ZT_IMPORTER3D_NBCHANNEL];
    int32_t collisionid;
    int32_t empty;
    int32_t hidden;
    int32_t lod;
    int32_t zlimit;
    int32_t explode;
    int32_t twosided;
    int32_t effectchannel;
    int32_t smoothlight;
    int32_t simplelight;
    int32_t sprite;
    int32_t facemap;
    int32_t cubemap;
    int32_t spheremap;
    int32_t forcenormal;
    int32_t envlight;
    int32_t envmap;
    int32_t refmap;
    int32_t absmap;
    zt_txarray* vertex; // zt_timporter3dvertex cells
    zt_txarray* face;   // zt_timporter3dface cells
    zt_txarray* anim;   // zt_teng3dquatern cells: position and rotation keys
};

struct zt_timporter3dlight
{
    char name[ZT_STR_SIZE];
    float x;
    float y;
    float z;
    float radius;
    int32_t r;
    int32_t g;
    int32_t b;
};

struct zt_timporter3dcamerakey
{
    float x;
    float y;
    float z;
    float a1; // integer angles, 8192 to a turn
    float a2;
    float a3;
    float a4; // always 0.0
};

struct zt_timporter3d
{
    void* parentclass;
    void (*deleteclass)(void*);
    int32_t usefield;
    zt_tfield* field; // the settings field; not freed with the importer
    char scenename[ZT_STR_SIZE];
    char fieldpath[ZT_STR_SIZE]; // the source path given to scenesetname: names the settings file
    char targetfile[ZT_STR_SIZE];
    char targetworld3dfile[ZT_STR_SIZE];
    zt_tfield* scenefield; // owned; a copy goes with the converted scene
    int32_t optimizationlevel;
    int32_t welding;
    int32_t ngonify;
    int32_t octree;
    int32_t weldingsize; // in 1/256 of a world unit
    int32_t xyzcenter;
    int32_t ycenter;
    int32_t pivotcenter;
    int32_t texturecompression;
    int32_t lightraytracing;
    int32_t lightradiosity;
    int32_t fastradiosity;
    int32_t scale; // in 1/256: 256 leaves the scene's size
    int32_t radiosityiteration;
    int32_t radiosityradius;
    int32_t radiosityattenuation; // in 1/256
    int32_t cameraspeed;
    int32_t quaternspeed;
    int32_t morphspeed;
    int32_t ambientr;
    int32_t ambientg;
    int32_t ambientb;
    int32_t releaselight;
    int32_t smoothlight;
    int32_t forcenormal;
    int32_t preserveemptyobject;
    int32_t releasefirstframe;
    int32_t crunch;
    int32_t hierarchisedanimation;
    zt_txarray* mergescene; // zt_tscn3d pointers, owned
    zt_txarray* material;   // zt_timporter3dmaterial cells
    zt_txarray* obj;        // zt_timporter3dobject cells
    zt_txarray* light;      // zt_timporter3dlight cells
    zt_txarray* camera;     // zt_timporter3dcamerakey cells
};

// ---------------------------------------------------------------------------------------------
// Life. new reads the settings from the engine configuration ("importer_" keys) and the pack
// level; free frees all content, the merge scenes and the scene field, but not the settings field.
zt_timporter3d* zt_importer3d_new();
void zt_importer3d_free(zt_timporter3d* importer);
void* zt_importer3d_getparentclass(zt_timporter3d* importer);
void zt_importer3d_setparentclass(zt_timporter3d* importer, void* parentclass, void (*deleteclass)(void*));

// Empty an object: its faces with their texts; its vertices with their weight lists.
void zt_importer3d_objclearfaces(zt_timporter3dobject* obj);
void zt_importer3d_objclearvertices(zt_timporter3dobject* obj);

// ---------------------------------------------------------------------------------------------
// Scene settings.
// Names the scene; with the settings file in use and a path, loads the settings file that
// belongs to the path (its directory and "/" when it has one, its name without extension, ".fld").
void zt_importer3d_scenesetname(zt_timporter3d* importer, const char* name, const char* path);
// The settings file of a source path into out.
void zt_importer3d_getfieldfilename(char* out, const char* path);
void zt_importer3d_scenesettargetfile(zt_timporter3d* importer, const char* file);
void zt_importer3d_scenesettargetworld3dfile(zt_timporter3d* importer, const char* file);
// Stored unchecked.
void zt_importer3d_scenesetoptimizationlevel(zt_timporter3d* importer, int32_t value);
void zt_importer3d_scenesetwelding(zt_timporter3d* importer, int32_t value);
void zt_importer3d_scenesetngonify(zt_timporter3d* importer, int32_t value);
void zt_importer3d_scenesetoctree(zt_timporter3d* importer, int32_t value);
void zt_importer3d_scenesetweldingsize(zt_timporter3d* importer, int32_t value);
void zt_importer3d_scenesetxyzcenter(zt_timporter3d* importer, int32_t value);
void zt_importer3d_scenesetycenter(zt_timporter3d* importer, int32_t value);
void zt_importer3d_scenesetpivotcenter(zt_timporter3d* importer, int32_t value);
void zt_importer3d_scenesettexturecompression(zt_timporter3d* importer, int32_t value);
void zt_importer3d_scenesetlightraytracing(zt_timporter3d* importer, int32_t value);
void zt_importer3d_scenesetlightradiosity(zt_timporter3d* importer, int32_t value);
void zt_importer3d_scenesetfastradiosity(zt_timporter3d* importer, int32_t value);
void zt_importer3d_scenesetscale(zt_timporter3d* importer, int32_t value);
void zt_importer3d_scenesetradiosityiteration(zt_timporter3d* importer, int32_t value);
void zt_importer3d_scenesetradiosityradius(zt_timporter3d* importer, int32_t value);
void zt_importer3d_scenesetradiosityattenuation(zt_timporter3d* importer, int32_t value);
void zt_importer3d_scenesetcameraspeed(zt_timporter3d* importer, int32_t value);
void zt_importer3d_scenesetquaternspeed(zt_timporter3d* importer, int32_t value);
void zt_importer3d_scenesetmorphspeed(zt_timporter3d* importer, int32_t value);
void zt_importer3d_scenesetreleaselight(zt_timporter3d* importer, int32_t value);
void zt_importer3d_scenesetsmoothlight(zt_timporter3d* importer, int32_t value);
void zt_importer3d_scenesetforcenormal(zt_timporter3d* importer, int32_t value);
void zt_importer3d_scenesetpreserveemptyobject(zt_timporter3d* importer, int32_t value);
void zt_importer3d_scenesetreleasefirstframe(zt_timporter3d* importer, int32_t value);
void zt_importer3d_scenesethierarchisedanimation(zt_timporter3d* importer, int32_t value);
// Clamped to 0 to 5.
void zt_importer3d_scenesetcrunch(zt_timporter3d* importer, int32_t level);
// Each component clamped to 0 to 255.
void zt_importer3d_scenesetambientlight(zt_timporter3d* importer, int32_t r, int32_t g, int32_t b);
// The importer takes the scene over (a null one is ignored) and merges it into the result.
void zt_importer3d_scenemergescene(zt_timporter3d* importer, zt_tscn3d* scene);
// The scene field goes with the converted scene as a copy; the importer owns it and frees it. The
// previous one is not freed.
void zt_importer3d_scenesetfield(zt_timporter3d* importer, zt_tfield* field);

// Camera keys, appended: by angles (8192 to a turn), by a target point and a roll, by a
// quaternion.
void zt_importer3d_sceneinsertcameraangle(zt_timporter3d* importer, int32_t a1, int32_t a2, int32_t a3, float x,
                                          float y, float z);
void zt_importer3d_sceneinsertcameratarget(zt_timporter3d* importer, int32_t roll, float x, float y, float z, float tx,
                                           float ty, float tz);
void zt_importer3d_sceneinsertcameraquatern(zt_timporter3d* importer, float x, float y, float z, float qx, float qy,
                                            float qz, float qw);

// ---------------------------------------------------------------------------------------------
// Materials. insert appends one (effect channel 3, smoothing group 1, mipmap, filtering and
// compression 1); the others act on the last material. A fifth channel is ignored.
void zt_importer3d_materialinsert(zt_timporter3d* importer, const char* name);
void zt_importer3d_materialinsertchannel(zt_timporter3d* importer, zt_tbitmap* bitmap, const char* texturefile,
                                         const char* render, int32_t c0, int32_t c1, int32_t c2, int32_t c3);
void zt_importer3d_materialsetparent(zt_timporter3d* importer, const char* name);
void zt_importer3d_materialsetcollisionid(zt_timporter3d* importer, int32_t value);
void zt_importer3d_materialsethidden(zt_timporter3d* importer, int32_t value);
void zt_importer3d_materialsetlod(zt_timporter3d* importer, int32_t value);
void zt_importer3d_materialsetzlimit(zt_timporter3d* importer, int32_t value);
void zt_importer3d_materialsettwosided(zt_timporter3d* importer, int32_t value);
void zt_importer3d_materialseteffectchannel(zt_timporter3d* importer, int32_t value);
void zt_importer3d_materialsetsmoothinggroup(zt_timporter3d* importer, int32_t value);
void zt_importer3d_materialsetsmoothlight(zt_timporter3d* importer, int32_t value);
void zt_importer3d_materialsetsimplelight(zt_timporter3d* importer, int32_t value);
void zt_importer3d_materialsetsprite(zt_timporter3d* importer, int32_t value);
void zt_importer3d_materialsetfacemap(zt_timporter3d* importer, int32_t value);
void zt_importer3d_materialsetcubemap(zt_timporter3d* importer, int32_t value);
void zt_importer3d_materialsetspheremap(zt_timporter3d* importer, int32_t value);
void zt_importer3d_materialsetforcenormal(zt_timporter3d* importer, int32_t value);
void zt_importer3d_materialsetenvlight(zt_timporter3d* importer, int32_t value);
void zt_importer3d_materialsetenvmap(zt_timporter3d* importer, int32_t value);
void zt_importer3d_materialsetrefmap(zt_timporter3d* importer, int32_t value);
void zt_importer3d_materialsetabsmap(zt_timporter3d* importer, int32_t value);
void zt_importer3d_materialsetmipmap(zt_timporter3d* importer, int32_t value);
void zt_importer3d_materialsetfiltering(zt_timporter3d* importer, int32_t value);
void zt_importer3d_materialsetcompression(zt_timporter3d* importer, int32_t value);
void zt_importer3d_materialsetdynamic(zt_timporter3d* importer, int32_t value);
// Each sets its own texture-animation switch and the three parameters the switches share.
void zt_importer3d_materialsetanimblock(zt_timporter3d* importer, int32_t speed, int32_t sizex, int32_t sizey);
void zt_importer3d_materialsetanimscroll(zt_timporter3d* importer, int32_t speed, int32_t sizex, int32_t sizey);
void zt_importer3d_materialsetanimwave(zt_timporter3d* importer, int32_t speed, int32_t sizex, int32_t sizey);
void zt_importer3d_materialsetanimtexture(zt_timporter3d* importer, int32_t speed, int32_t sizex, int32_t sizey);

// ---------------------------------------------------------------------------------------------
// Objects: insert appends one at its pivot; the others act on the last object.
void zt_importer3d_objinsert(zt_timporter3d* importer, const char* name, float x, float y, float z);
void zt_importer3d_objinsertchannel(zt_timporter3d* importer, const char* texturefile, const char* render, int32_t c0,
                                    int32_t c1, int32_t c2, int32_t c3);
void zt_importer3d_objsetparent(zt_timporter3d* importer, const char* name);
void zt_importer3d_objsetcollisionid(zt_timporter3d* importer, int32_t value);
void zt_importer3d_objsetempty(zt_timporter3d* importer, int32_t value);
void zt_importer3d_objsethidden(zt_timporter3d* importer, int32_t value);
void zt_importer3d_objsetlod(zt_timporter3d* importer, int32_t value);
void zt_importer3d_objsetzlimit(zt_timporter3d* importer, int32_t value);
void zt_importer3d_objsetexplode(zt_timporter3d* importer, int32_t value);
void zt_importer3d_objsettwosided(zt_timporter3d* importer, int32_t value);
void zt_importer3d_objseteffectchannel(zt_timporter3d* importer, int32_t value);
void zt_importer3d_objsetsmoothlight(zt_timporter3d* importer, int32_t value);
void zt_importer3d_objsetsimplelight(zt_timporter3d* importer, int32_t value);
void zt_importer3d_objsetsprite(zt_timporter3d* importer, int32_t value);
void zt_importer3d_objsetfacemap(zt_timporter3d* importer, int32_t value);
void zt_importer3d_objsetcubemap(zt_timporter3d* importer, int32_t value);
void zt_importer3d_objsetspheremap(zt_timporter3d* importer, int32_t value);
void zt_importer3d_objsetforcenormal(zt_timporter3d* importer, int32_t value);
void zt_importer3d_objsetenvlight(zt_timporter3d* importer, int32_t value);
void zt_importer3d_objsetenvmap(zt_timporter3d* importer, int32_t value);
void zt_importer3d_objsetrefmap(zt_timporter3d* importer, int32_t value);
void zt_importer3d_objsetabsmap(zt_timporter3d* importer, int32_t value);
// Animation keys: a quaternion, a 3x3 matrix (cells row by row) or three angles, at a position.
void zt_importer3d_objinsertanimquatern(zt_timporter3d* importer, float x, float y, float z, float qx, float qy,
                                        float qz, float qw);
void zt_importer3d_objinsertanimmatrix(zt_timporter3d* importer, float x, float y, float z, float m0, float m1,
                                       float m2, float m3, float m4, float m5, float m6, float m7, float m8);
void zt_importer3d_objinsertanimangle(zt_timporter3d* importer, int32_t a1, int32_t a2, int32_t a3, float x, float y,
                                      float z);

// ---------------------------------------------------------------------------------------------
// Vertices and faces of the last object. A vertex is relative to the object's pivot.
void zt_importer3d_vertexinsert(zt_timporter3d* importer, float x, float y, float z);
// A bone weight on the last vertex; marks the object as skinned.
void zt_importer3d_vertexweight(zt_timporter3d* importer, int32_t weight, const char* bone);
// A face over three new vertices; the material is named (case ignored; 0 when no material has
// the name) and marked used.
void zt_importer3d_faceinsert(zt_timporter3d* importer, const char* material, float x1, float y1, float z1, float x2,
                              float y2, float z2, float x3, float y3, float z3);
// A face over existing vertices; nothing unless all three indices are vertices of the object.
void zt_importer3d_faceinsertindexed(zt_timporter3d* importer, int32_t i1, int32_t i2, int32_t i3,
                                     const char* material);
// The rest act on the last face.
void zt_importer3d_faceweight(zt_timporter3d* importer, int32_t w1, const char* bone1, int32_t w2, const char* bone2,
                              int32_t w3, const char* bone3);
void zt_importer3d_facesetcolor(zt_timporter3d* importer, int32_t r1, int32_t g1, int32_t b1, int32_t r2, int32_t g2,
                                int32_t b2, int32_t r3, int32_t g3, int32_t b3);
// u, v of corners 1, 2 and 3; the texture keeps its file name and extension only.
void zt_importer3d_faceinsertchannel(zt_timporter3d* importer, int32_t c0, int32_t c1, int32_t c2, int32_t c3,
                                     const char* texturefile, const char* render, float u1, float v1, float u2,
                                     float v2, float u3, float v3);
void zt_importer3d_facesettwosided(zt_timporter3d* importer, int32_t value);
void zt_importer3d_faceseteffectchannel(zt_timporter3d* importer, int32_t value);
void zt_importer3d_facesetsmoothinggroup(zt_timporter3d* importer, int32_t value);

// ---------------------------------------------------------------------------------------------
// Lights: nothing for a radius of 0 or less.
void zt_importer3d_lightinsert(zt_timporter3d* importer, const char* name, int32_t r, int32_t g, int32_t b, float x,
                               float y, float z, float radius);

// ---------------------------------------------------------------------------------------------
// Settings field: a field that mirrors the settings and the switches of every material and
// object, saved beside the source as its ".fld" settings file.
void zt_importer3d_usefield(zt_timporter3d* importer, int32_t flag);
zt_tfield* zt_importer3d_getfield(zt_timporter3d* importer);
// Frees the current settings field and installs the given one.
void zt_importer3d_insertfield(zt_timporter3d* importer, zt_tfield* field);
// Values present in the field win; missing keys are filled from the importer.
void zt_importer3d_updatefield(zt_timporter3d* importer);
// The settings menu (edit, update, rebuild, quit and import); nothing without the settings file
// in use. On leaving, the field is saved as the settings file of the source.
void zt_importer3d_editfield(zt_timporter3d* importer);

// ---------------------------------------------------------------------------------------------
// Conversion: a new scene owned by the caller, null for a null importer. The importer is changed
// on the way and is then only fit to be freed.
zt_tscn3d* zt_importer3d_convert(zt_timporter3d* importer);
// The picture at path, else the file name and extension alone in the current directory; null
// when both fail.
zt_tbitmap* zt_importer3d_loadbitmap(const char* path);

// Registers the script bindings of the importer in the class.
int zt_importer3d_ginstall(zt_tvek* vekclass);
