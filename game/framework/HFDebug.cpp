/*
 * Gives the debug printer empty bodies, so its arguments are ignored.
 */
#include "game/framework/HFDebug.hpp"

void HFDebug::Print(const char*, ...) {}

void HFDebug::PrintTime(float, const char*, ...) {}

void HFDebug::Update() {}
