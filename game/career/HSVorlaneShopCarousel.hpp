// The 3D side of the outfit shop: where its models stand and where its camera goes. The eight
// outfits on sale stand on a circle round the turning stand; with the rotation r (counted in
// slots, 1.0 an eighth of a turn) the outfit of slot i stands at the angle 2 pi (i + r) / 8 on
// the circle, and the carousel's front is the angle pi. Positions are world units, angles engine
// units (8192 to a turn). The constants have internal linkage: they are the shop's own.
#pragma once
#include "engine/render3d/zt_vector3d.hpp"

// Model files of the stand outfits and the stand, and of the dancers wearing them.
constexpr const char kShopModelFolder[] = "./config/Vorlane/modelconfig/";
constexpr const char kDancerModelFolder[] = "./config/HomeModels/";

const zt_vector3d kCarouselCentre{180.0f, -40.0f, -50.0f};
constexpr float kCarouselRadius = 100.0f;
constexpr int kStandOutfitAngle = -2048; // each stand outfit's own turn, kept as it moves
const zt_vector3d kStandPosition{180.0f, 0.0f, -50.0f};
constexpr int kStandStartAngle = 4096;
// The rotation that brings slot 0 to the front.
constexpr float kStartRotation = 4.0f;
constexpr int kSlotsPerTurn = 8;
// The dancer of the try page.
const zt_vector3d kDancerPosition{130.0f, 0.0f, 250.0f};
constexpr int kDancerAngle = -1024;

// A place of the camera: its position and its angles about x (tilt) and y (turn).
struct ShopCameraPlace
{
    zt_vector3d mPosition;
    int mAngleX;
    int mAngleY;
};

const ShopCameraPlace kCameraEntrance{{-390.0f, -222.0f, -254.0f}, -320, -5640};
const ShopCameraPlace kCameraCarousel{{-55.0f, -174.0f, 0.0f}, -773, -6960};
const ShopCameraPlace kCameraDancer{{-40.0f, -132.0f, 75.0f}, -150, -5100};
// A move that ends on the camera's angles is over once both are this close.
constexpr int kCameraAngleTolerance = 50;
