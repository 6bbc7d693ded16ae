#include "game/framework/ParticleDesc.hpp"

#include "engine/core/zt_driver.hpp"

// Particles lie at the platform's near limit unless their description says otherwise.
ParticleDesc::ParticleDesc() : mZOrder(zt_driver::getznearlimit()) {}
