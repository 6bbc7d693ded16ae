#include "game/framework/HFSpriteSet.hpp"

#include "engine/core/zt_driver.hpp"

HFSpriteSet::HFSpriteSet() : mSprites(zt_xarraytemplate<HFSprite*>::newarray()) {}

HFSpriteSet::~HFSpriteSet()
{
    for (int i = 0; i < GetSpriteCount(); i++)
        delete GetSpriteAt(i);
    mSprites->free();
}

int HFSpriteSet::LoadSpriteSet(const char* path, zt_tbase* base)
{
    mPath = path;
    // A missing or empty file has been reported by the reader.
    zt_tfield* field = HFUtils::CreateFieldFromFile(path);
    if (field == nullptr)
        return 0;
    const int count = HFUtils::GetIntFromField(field, "SpriteCount", -1);
    const float textureSize = HFUtils::GetFloatFromField(field, "TextureSize", -1);
    mTextureName = HFUtils::GetStringFromField(field, "TextureName");
    const int compressed = HFUtils::GetIntFromField(field, "Compressed", -1);
    // Rectangles are stored in 1/256 of the texture; a set without a texture size keeps the
    // file's numbers.
    const float scale = textureSize == 0.0f ? 1.0f : 256.0f / textureSize;
    for (int i = 0; i < count; i++)
        ReadSprite(field, i, scale, textureSize);
    zt_field_free(field);
    if (base != nullptr)
        LoadTexture(base, compressed);
    return 1;
}

// Slot i of the file: a slot without a name is left out.
void HFSpriteSet::ReadSprite(zt_tfield* field, int slot, float scale, float textureSize)
{
    zt_string nameKey("SpriteName");
    nameKey.append(slot);
    const char* name = HFUtils::GetStringFromField(field, nameKey.getstrbuffer());
    if (name == nullptr || name[0] == 0)
        return;
    zt_string rectangleKey("Sprite");
    rectangleKey.append(slot);
    char* key = rectangleKey.getstrbuffer();
    HFSprite* sprite = new HFSprite;
    sprite->SetName(name);
    sprite->SetTextureName(mTextureName);
    sprite->SetX(HFUtils::GetFloatFromField(field, key, 0) * scale);
    sprite->SetY(HFUtils::GetFloatFromField(field, key, 1) * scale);
    sprite->SetWidth(HFUtils::GetFloatFromField(field, key, 2) * scale);
    sprite->SetHeight(HFUtils::GetFloatFromField(field, key, 3) * scale);
    sprite->SetTextureSize(textureSize);
    *static_cast<HFSprite**>(mSprites->insertcellend()) = sprite;
}

void HFSpriteSet::LoadTexture(zt_tbase* base, int compressed)
{
    zt_string picture("bitmaps/");
    picture.append(mTextureName);
    picture.append(".pkd");
    if (HFUtils::LoadBitmap(picture.getstrbuffer(), base, compressed) != nullptr)
        return;
    // The set's path on a line of its own, above the report.
    zt_string message(mPath);
    message.append("\n");
    message.append("Bitmap not loaded.\n -> Check config file");
    zt_driver::messagebox(message.getstrbuffer());
}

HFSprite* HFSpriteSet::GetSprite(const char* name)
{
    const zt_string wanted(name);
    for (int i = 0; i < GetSpriteCount(); i++)
        if (GetSpriteAt(i)->HasName(wanted))
            return GetSpriteAt(i);
    return nullptr;
}
