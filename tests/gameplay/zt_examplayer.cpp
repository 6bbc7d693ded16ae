#include "tests/gameplay/zt_examplayer.hpp"

#include <cmath>
#include <cstdio>
#include <string>
#include <utility>

#include "game/career/HSExamManager.hpp"
#include "game/career/HSMemory.hpp"
#include "game/career/HSPlaceGame.hpp"
#include "game/career/HSScrambled.hpp"
#include "game/framework/HFApp.hpp"
#include "game/framework/HFCursor.hpp"
#include "game/framework/HFMiniGame.hpp"

namespace {

// How far ahead of a flying picture the pointer is aimed: the cursor trails the remote's pointer.
constexpr float kLead = 0.1f; // seconds
// A flying picture is chased only well inside the screen.
constexpr float kMargin = 12.0f;
// Retraces A stays down over a piece before the player takes it that the pick failed: the game
// sees a line a retrace or two after it.
constexpr uint32_t kPickWait = 10;
// A carried piece is let go once it is this near upright.
constexpr float kUpright = 0.04f; // radians

zt_vector2d cursor() { return HFCursor::getinstance()->GetPosition(); }

// The first item from that index on, among those the player accepts, whose pictures hold the
// cursor; -1 for none.
template <class F>
int itemunder(std::vector<GraphicItem>& items, size_t from, F accepts)
{
    const zt_vector2d point = cursor();
    for (size_t i = from; i < items.size(); i++)
        if (accepts(items[i]) && items[i].IsPositionInsidePicture(point))
            return static_cast<int>(i);
    return -1;
}

// The other card of the pair of that card.
int partner(const std::vector<GraphicItem>& cards, int card)
{
    for (size_t i = 0; i < cards.size(); i++)
        if (static_cast<int>(i) != card && cards[i].mKey == cards[card].mKey)
            return static_cast<int>(i);
    return -1;
}

class tplayer
{
public:
    explicit tplayer(std::shared_ptr<zt_examresult> result) : mResult(std::move(result)) {}

    std::vector<std::string> answer(uint32_t retrace)
    {
        std::vector<std::string> lines;
        mA.step(retrace, lines);
        auto* manager = dynamic_cast<HSExamManager*>(g_pMiniGame);
        if (manager == nullptr || mResult->debriefed || g_pApp == nullptr || g_pApp->IsPaused())
            return lines;
        HSMiniGameState* state = manager->mCurrentState;
        if (dynamic_cast<ExamManager::Debriefing*>(state) != nullptr)
            note(*manager);
        else if (dynamic_cast<ExamManager::StatePlay*>(state) != nullptr)
            play(manager->GetCurrentExam(), retrace, lines);
        else if (state != nullptr)
            tap(retrace, lines);
        return lines;
    }

private:
    void note(HSExamManager& manager)
    {
        mResult->debriefed = true;
        mResult->passed = manager.mPassed;
        for (const std::unique_ptr<HSExam>& exam : manager.mExams)
            mResult->succeeded.push_back(exam->HasSucceeded());
    }

    // A pressed and let go, unless it is down already.
    void tap(uint32_t retrace, std::vector<std::string>& lines)
    {
        if (!mHeld && mA.idle(retrace))
            mA.press(retrace, lines);
    }

    // Remote 0's pointer on the point of the screen.
    void aim(zt_vector2d point, std::vector<std::string>& lines)
    {
        int x = 0;
        int y = 0;
        zt_pointerpixel(point, &x, &y);
        zt_aimpointer(x, y, mAimed, lines);
    }

    void play(HSExam* exam, uint32_t retrace, std::vector<std::string>& lines)
    {
        if (exam == nullptr || exam->mDone)
            return;
        const BottomZoneState help =
            exam->mBottomZoneText != nullptr ? exam->mBottomZoneText->mState : BOTTOMZONE_HIDDEN;
        if (help == BOTTOMZONE_SHOWN)
            tap(retrace, lines);
        if (help != BOTTOMZONE_HIDDEN)
            return;
        if (auto* memory = dynamic_cast<HSMemory*>(exam))
            turncards(*memory, retrace, lines);
        else if (auto* scrambled = dynamic_cast<HSScrambled*>(exam))
            catchgoal(*scrambled, retrace, lines);
        else if (auto* place = dynamic_cast<HSPlaceGame*>(exam))
            placepieces(*place, retrace, lines);
    }

    // The first face-down card whose partner is face down too, then that partner.
    void turncards(HSMemory& memory, uint32_t retrace, std::vector<std::string>& lines)
    {
        if (memory.mPairComplete || !mA.idle(retrace))
            return;
        std::vector<GraphicItem>& cards = memory.mItems;
        int card = memory.mFirstPick != -1 ? partner(cards, memory.mFirstPick) : -1;
        for (size_t i = 0; i < cards.size() && memory.mFirstPick == -1 && card == -1; i++) {
            const int other = partner(cards, static_cast<int>(i));
            if (cards[i].mFlag && other != -1 && cards[other].mFlag)
                card = static_cast<int>(i);
        }
        if (card == -1 || !cards[card].mFlag)
            return;
        aim(cards[card].mSecondPicture.GetCenterPosition(), lines);
        if (itemunder(cards, 0, [](const GraphicItem&) { return true; }) == card)
            tap(retrace, lines);
    }

    // A flying picture of the goal's pose and colour, the pointer a little ahead of it; A once
    // it is the first flying picture under the cursor.
    void catchgoal(HSScrambled& scrambled, uint32_t retrace, std::vector<std::string>& lines)
    {
        if (!mA.idle(retrace))
            return;
        std::vector<GraphicItem>& items = scrambled.mItems;
        for (size_t i = 1; i < items.size(); i++) {
            const GraphicItem& item = items[i];
            if (!item.mFlag || item.mKey != items[0].mKey || item.mColor != items[0].mColor)
                continue;
            const zt_vector2d centre = item.mMainPicture.GetCenterPosition();
            const float ahead = item.mFlightTimeLeft > kLead ? kLead / item.mFlightTimeLeft : 1.0f;
            const zt_vector2d lead = centre + (item.mTarget - centre) * ahead;
            if (lead.x < kMargin || lead.x > 256.0f - kMargin || lead.y < kMargin || lead.y > 256.0f - kMargin)
                continue;
            aim(lead, lines);
            if (itemunder(items, 1, [](const GraphicItem& flying) { return flying.mFlag; }) == static_cast<int>(i))
                tap(retrace, lines);
            return;
        }
    }

    // The drawer opened, the first piece in it picked with A held, carried upright onto its own
    // target and let go there.
    void placepieces(HSPlaceGame& place, uint32_t retrace, std::vector<std::string>& lines)
    {
        if (place.mDragged != -1) {
            carry(place, lines);
            return;
        }
        // A held that picked nothing (or a drop the game has not seen yet) is let go after a while.
        if (mHeld) {
            if (retrace < mHeldAt + kPickWait)
                return;
            lines.push_back("remote0 release a");
            mHeld = false;
            return;
        }
        if (place.mReturning != -1 || !mA.idle(retrace))
            return;
        if (place.mDrawerState == HSPlaceGame::DRAWER_CLOSED) {
            aim(place.mDrawerButton.GetCenterPosition(), lines);
            if (place.mDrawerButton.IsPositionInsidePicture(cursor()) != 0)
                tap(retrace, lines);
            return;
        }
        if (place.mDrawerState != HSPlaceGame::DRAWER_OPEN)
            return;
        int first = -1;
        for (size_t i = size_t(place.mPoseCount); i < place.mItems.size() && first == -1; i++)
            if (place.mItems[i].mFlag)
                first = static_cast<int>(i);
        if (first == -1)
            return;
        aim(place.mItems[first].mMainPicture.GetCenterPosition(), lines);
        auto indrawer = [](const GraphicItem& piece) { return piece.mFlag; };
        if (itemunder(place.mItems, size_t(place.mPoseCount), indrawer) == first &&
            place.mDrawerButton.IsPositionInsidePicture(cursor()) == 0) {
            lines.push_back("remote0 press a");
            mHeld = true;
            mHeldAt = retrace;
        }
    }

    // The remote rolled so that the piece turns upright, the pointer on the piece's target; A let
    // go once the piece is upright over its own drop zone.
    void carry(HSPlaceGame& place, std::vector<std::string>& lines)
    {
        const int target = place.mDragged - place.mPoseCount;
        const float roll = place.mRollAtPick + HSPlaceGame::NormalizeAngle(place.mAngleAtPick) / 2.0f;
        char accel[64];
        std::snprintf(accel, sizeof(accel), "remote0 accel %.5f %.5f 0", std::sin(roll), std::cos(roll));
        if (mAccel != accel)
            lines.push_back(mAccel = accel);
        const zt_vector2d zone = place.mDropZones[target].GetCenterPosition();
        aim(zone, lines);
        const float angle = HSPlaceGame::NormalizeAngle(place.mItems[place.mDragged].GetAngle());
        int under = -1;
        for (size_t k = 0; k < place.mDropZones.size() && under == -1; k++)
            if (place.mDropZones[k].IsPositionInsidePicture(cursor()) != 0)
                under = static_cast<int>(k);
        if (mHeld && std::fabs(angle) < kUpright && under == target) {
            lines.push_back("remote0 release a");
            mHeld = false;
        }
    }

    std::shared_ptr<zt_examresult> mResult;
    zt_runbutton mA{"a"};
    bool mHeld = false;
    uint32_t mHeldAt = 0;
    std::string mAimed;
    std::string mAccel;
};
} // namespace

zt_runcontroller zt_examplayer(std::shared_ptr<zt_examresult> result)
{
    auto player = std::make_shared<tplayer>(std::move(result));
    return [player](uint32_t retrace) { return player->answer(retrace); };
}
