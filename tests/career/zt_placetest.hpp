// Fixture of the place games (the association and the puzzle): the exam fixture with every help
// seen, the angle pool file, and the player's moves: the drawer opened by its button, a piece
// picked and carried with A held, and let go.
#pragma once
#include <string>

#include "game/career/HSPlaceGame.hpp"
#include "tests/career/zt_examtest.hpp"

class ZtPlaceTest : public ZtExamTest
{
protected:
    void SetUp() override
    {
        ZtExamTest::SetUp();
        seenallhelp();
    }
    // The angle pool of the game's folder: level 1 is that start angle (radians) every time.
    void writeangles(const std::string& folder, const std::string& radians)
    {
        writefield(folder + "Angles.cfg",
                   {{"NbOfLevels", "1"}, {"NbOfElements", "1"}, {"Level1_Element1", "100"}, {"Element1", radians}});
    }
    HSPlaceGame* place() { return static_cast<HSPlaceGame*>(game.get()); }
    // Once the drawer has shut, the button pressed, then frames until the drawer rests open.
    bool opendrawer()
    {
        if (!frames([&] { return place()->mDrawerState == HSPlaceGame::DRAWER_CLOSED; }))
            return false;
        click(place()->mDrawerButton.GetCenterPosition());
        return frames([&] { return place()->mDrawerState == HSPlaceGame::DRAWER_OPEN; });
    }
    // A point of the item's picture away from the drawer button (the test sprites are small, so
    // an open drawer's button may cover a piece's centre).
    zt_vector2d grip(int item)
    {
        const HNPicture& picture = place()->mItems[item].mMainPicture;
        const zt_vector2d centre = picture.GetCenterPosition();
        const float dx = picture.GetWidth() / 2.0f - 0.5f;
        const float dy = picture.GetHeight() / 2.0f - 0.5f;
        for (const zt_vector2d& p : {centre, centre + zt_vector2d(-dx, -dy), centre + zt_vector2d(dx, -dy),
                                     centre + zt_vector2d(-dx, dy), centre + zt_vector2d(dx, dy)})
            if (place()->mDrawerButton.IsPositionInsidePicture(p) == 0)
                return p;
        return centre;
    }
    // A pressed over the item and held.
    void press(int item)
    {
        point(grip(item));
        zt_testremote::abutton("press");
        step();
    }
    // The carried piece follows the pointer there.
    void carry(zt_vector2d to)
    {
        point(to);
        step();
    }
    void letgo()
    {
        zt_testremote::abutton("release");
        step();
    }
    // The piece picked from the open drawer, carried there and let go.
    void dropat(int item, zt_vector2d to)
    {
        press(item);
        carry(to);
        letgo();
    }
    static float degrees(float radians) { return radians * 180.0f / 3.14159265f; }
};
