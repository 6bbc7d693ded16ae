// Base of the effect objects the effect manager keeps: it updates them once a frame and draws
// them with the mini-game.
#pragma once
#include "game/framework/HFUtils.hpp"

class HFEffect : public HFObject
{
public:
    virtual ~HFEffect();
    virtual void Update() = 0;
    virtual void Render() = 0;
};
