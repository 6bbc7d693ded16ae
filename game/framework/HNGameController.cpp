/*
 * Both getters go through one remote pointer, looked up in the constructor and not refreshed
 * later. The pointer position averages dots 0 and 1 on each axis: x values 100 and 300 give 200.
 */
#include "game/framework/HNGameController.hpp"

#include "game/framework/HNInputManager.hpp"
#include "game/framework/HNWiimote.hpp"

HNGameController::HNGameController()
    : mWiimote(dynamic_cast<HNWiimote*>(
          HNInputManager::getinstance()->GetDefaultDevice(HNInputDevice::Device::WIIMOTE)))
{
}

zt_vector2d HNGameController::GetWiimoteAbsolutePosition() const
{
    const HNWiimote::IRDots& dots = mWiimote->GetIRDots();
    return zt_vector2d(0.5f * (dots[0].mX + dots[1].mX), 0.5f * (dots[0].mY + dots[1].mY));
}

zt_vector3d HNGameController::GetWiimoteAccel() const { return mWiimote->GetWiimoteAccel(); }
