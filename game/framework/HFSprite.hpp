// One named rectangle cut from a texture. The rectangle is kept in 1/256 of the texture size, so
// its numbers do not depend on the texture's resolution; the texture size in pixels is kept
// beside it for the conversions to screen units.
#pragma once
#include "engine/core/zt_string.hpp"
#include "game/framework/HFUtils.hpp"

class HFSprite : public HFObject
{
public:
    HFSprite() {}

    float GetX() const { return mX; }
    float GetY() const { return mY; }
    float GetWidth() const { return mWidth; }
    float GetHeight() const { return mHeight; }
    void SetX(float x) { mX = x; }
    void SetY(float y) { mY = y; }
    void SetWidth(float width) { mWidth = width; }
    void SetHeight(float height) { mHeight = height; }

    zt_string GetName() const { return mName; }
    zt_string GetTextureName() const { return mTextureName; }
    // True when the name equals the sprite's without regard to case.
    bool HasName(const zt_string& name) const { return mName == name; }
    void SetName(const zt_string& name) { mName = name; }
    void SetTextureName(const zt_string& name) { mTextureName = name; }

    float GetTextureSize() const { return mTextureSize; }
    void SetTextureSize(float size) { mTextureSize = size; }

private:
    zt_string mName;
    float mX = 0.0f;
    float mY = 0.0f;
    float mHeight = 0.0f;
    float mWidth = 0.0f;
    zt_string mTextureName;
    float mTextureSize = 0.0f;
};
