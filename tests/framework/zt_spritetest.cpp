#include "tests/framework/zt_spritetest.hpp"

#include "engine/core/zt_sys.hpp"
#include "game/framework/HFSpriteSetManager.hpp"

std::string zt_fieldline(const std::string& key, const std::string& value)
{
    return "\"" + key + "\", \"" + value + "\", \"\"\n";
}

void ZtSpriteTest::SetUp()
{
    ZtGameTest::SetUp();
    zt_sys::forcetimer(100.0f);
    zt_sys::initrandom(1234);
    mSets = 0;
    output().clear();
}

void ZtSpriteTest::TearDown()
{
    HFSpriteSetManager::release();
    zt_sys::forcetimer(0.0f);
    ZtGameTest::TearDown();
}

void ZtSpriteTest::addspriteset(const std::string& path, const std::string& lines)
{
    disc.write(path, lines);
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
