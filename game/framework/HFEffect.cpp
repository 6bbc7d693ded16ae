/*
 * Defines the virtual destructor through which derived effects are deleted.
 */
#include "game/framework/HFEffect.hpp"

HFEffect::~HFEffect() = default;
