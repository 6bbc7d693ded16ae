/*
 * Feeds sprites to the game through generated set files and reads back what the immediate renderer
 * holds after a draw. A test registers sets through the disc folder and the sprite-set manager,
 * then passes an object to the capture function, which clears the renderer's globals, draws and
 * copies them out. Timer, random seed and singletons are global, so set-up and tear-down bracket
 * each test.
 */
#include "tests/framework/zt_spritetest.hpp"

#include "engine/core/zt_sys.hpp"
#include "engine/files/zt_sysfield.hpp"
#include "engine/render3d/zt_eng3d.hpp"
#include "engine/render3d/zt_render.hpp"
#include "game/framework/HFApp.hpp"
#include "game/framework/HFCursor.hpp"
#include "game/framework/HFSpriteSetManager.hpp"
#include "game/framework/HNParticle2dManager.hpp"

std::string zt_fieldline(const std::string& key, const std::string& value)
{
    return "\"" + key + "\", \"" + value + "\", \"\"\n";
}

void ZtSpriteTest::SetUp()
{
    ZtGameTest::SetUp();
    zt_sys::forcetimer(100.0f);
    zt_sys::initrandom(1234);
    // Restarts the file numbering, so the first addsprite of a test writes set0.cfg, the next
    // set1.cfg.
    mSets = 0;
    output().clear();
}

void ZtSpriteTest::TearDown()
{
    HNParticle2dManager::release();
    HFCursor::release();
    HFSpriteSetManager::release();
    zt_sys::forcetimer(0.0f);
    ZtGameTest::TearDown();
}

void ZtSpriteTest::addspriteset(const std::string& path, const std::string& lines)
{
    disc.write(path, lines);
    // A fatal assertion returns from this helper only; the calling test runs on.
    ASSERT_NE(HFSpriteSetManager::getinstance()->LoadSpriteSet(path.c_str(), nullptr), nullptr) << path;
}

void ZtSpriteTest::addsprite(const std::string& name, float textureSize, float x, float y, float width, float height)
{
    const std::string rectangle =
        std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(width) + "," + std::to_string(height);
    addspriteset("set" + std::to_string(mSets++) + ".cfg",
                 zt_fieldline("SpriteCount", "1") + zt_fieldline("TextureSize", std::to_string(textureSize)) +
                     zt_fieldline("TextureName", "tex") + zt_fieldline("SpriteName0", name) +
                     zt_fieldline("Sprite0", rectangle));
}

zt_drawnquad ZtSpriteTest::drawn(void (*draw)(void*), void* object)
{
    const uint32_t flag = ptr_teng3d.flag;
    ptr_teng3d.flag &= ~ZT_ENG3D_CLIPPING;
    ptr_teng3d.nbfreevertex = 0;
    // If nothing is drawn, these -1 values come back in the result, with no vertices.
    ptr_trenderdirect.kind = -1;
    ptr_trenderdirect.shader[0] = {-1, -1, -1, -1, -1, -1};
    draw(object);
    // Puts back the whole saved word, which also undoes flag changes made by the draw itself.
    ptr_teng3d.flag = flag;
    const zt_trendershader& s = ptr_trenderdirect.shader[0];
    zt_drawnquad quad{s.material, s.alpha, s.red, s.green, s.blue, s.mode, ptr_trenderdirect.kind, {}};
    for (int i = 0; i < ptr_teng3d.nbfreevertex; i++) {
        const zt_teng3dpoint& p = ptr_teng3d.clipb[i];
        quad.vertices.push_back({p.x, p.y, p.z, p.u[0], p.v[0]});
    }
    return quad;
}

void ZtSpriteTest::pause(bool paused)
{
    g_pApp->mIsSoftPaused = paused ? 1 : 0;
    // Cleared in both cases, so only the soft pause is ever on.
    g_pApp->mIsHardPaused = 0;
}
