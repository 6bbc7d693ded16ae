#include "game/framework/HFCursor.hpp"

#include "game/framework/HNUtils.hpp"

HFCursor::HFCursor() : mDimension(HNUtils::GetLqdSizeFromSprite("Pointer")) {}

void HFCursor::ForcePosition(zt_vector2d position) { mPosition = position; }

zt_vector2d HFCursor::GetCenterPosition() const
{
    if (!mEnabled || mVisible != 1)
        return zt_vector2d(kNoPointer, kNoPointer);
    return mPosition + mDimension * 0.5f;
}
