// The debug text printer: its prints show nothing in this game. It lives while one mini-game is
// installed, as the font table does.
#pragma once
#include "engine/core/zt_singleton.hpp"
#include "game/framework/HFUtils.hpp"

class HFDebug : public zt_singleton<HFDebug>, public HFObject
{
public:
    void Print(const char* format, ...);
    void PrintTime(float seconds, const char* format, ...);
    void Update();
};
