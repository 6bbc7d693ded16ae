/*
 * Turns a rhythm node's note description into a note standing on the grid. GenerateNote copies the
 * timing and kind, settles the final cell, derives the start from it, reserves the cell and only
 * then creates the note. The helpers pass their results through the shared description and return
 * 0 to stop the chain, so their order matters.
 */
#include "game/gameplay/HSMusicalNoteSpawner.hpp"

#include "game/framework/HNUtils.hpp"
#include "game/gameplay/HSGamePlayRhythm.hpp"
#include "game/gameplay/HSMusicalNoteClassic.hpp"
#include "game/gameplay/HSMusicalNoteExploding.hpp"
#include "game/gameplay/HSMusicalNoteTracing.hpp"

namespace {
// Directions of the spawning sides 1 to 8, in engine angle units (y pointing down).
const int kSpawnAngles[] = {6144, 7168, 5120, 4096, 0, 2048, 3072, 1024};

// Far enough that a 64-pixel note starts wholly off the screen.
float SpawnDistance()
{
    // Width and height are converted separately, and the diagonal covers the note at any angle. A
    // converted size of 30 by 40 has length 50 and gives a distance of 306.
    const zt_vector2d note{HNUtils::GetLqdSizeFromRealWidth(64.0f), HNUtils::GetLqdSizeFromRealHeight(64.0f)};
    return 256.0f + note.Length();
}

GridPosition CellOf(const HSMusicalNoteBaseDesc& desc)
{
    // The cell travels as floats; whole numbers come back unchanged, column 3 as 3.0 and then 3.
    return {static_cast<int>(desc.mGridCell.x), static_cast<int>(desc.mGridCell.y)};
}

template <class Note>
HSMusicalNoteBase* MakeNote(HSMusicalNoteBaseDesc& desc)
{
    // Init is called on the concrete type so that the kind's own setup runs. The caller receives
    // the raw pointer and must see to its deletion.
    auto* note = new Note;
    note->Init(desc);
    return note;
}
} // namespace

HSMusicalNoteBase* HSMusicalNoteSpawner::GenerateNote(HSGamePlayNodeRhythm::HSRhythmNodeNoteDesc& noteDesc)
{
    HSMusicalNoteBaseDesc desc;
    desc.mSpawnTime = noteDesc.mSpawnTime;
    desc.mHitTime = noteDesc.mPerfectHitTime;
    desc.mDuration = noteDesc.mDuration;
    desc.mTrajectoryPattern = noteDesc.mTrajectory;
    desc.mNoteType = noteDesc.mNoteType;
    // PlaceNote comes first because it rejects a null gameplay and sets the final position that
    // SetStartPosition needs. The cell is taken last, so a failure before that leaves the grid as
    // it was.
    if (!PlaceNote(noteDesc, desc) || !SetStartPosition(noteDesc, desc) ||
        !mGamePlay->mGrid.AddMusicalNote(CellOf(desc)))
        return nullptr;
    if (desc.mNoteType == NOTE_TRACING) {
        desc.mTracingForm = noteDesc.mTracingForm;
        desc.mTracingSide = noteDesc.mTracingSide;
        desc.mEndChain = noteDesc.mEndChain;
        desc.mTracingDuration = noteDesc.mTracingDuration;
    }
    HSMusicalNoteBase* note = CreateNote(desc);
    // A note that is not made gives its cell back, so that the free counts stay true.
    if (note == nullptr)
        mGamePlay->mGrid.RemoveMusicalNote(CellOf(desc));
    return note;
}

// The one place where the kinds of note are made.
HSMusicalNoteBase* HSMusicalNoteSpawner::CreateNote(HSMusicalNoteBaseDesc& desc)
{
    switch (desc.mNoteType) {
    case NOTE_CLASSIC:
        return MakeNote<HSMusicalNoteClassic>(desc);
    case NOTE_EXPLODING:
        return MakeNote<HSMusicalNoteExploding>(desc);
    case NOTE_TRACING:
        return MakeNote<HSMusicalNoteTracing>(desc);
    default:
        return nullptr;
    }
}

int HSMusicalNoteSpawner::PlaceNote(const HSGamePlayNodeRhythm::HSRhythmNodeNoteDesc& noteDesc,
                                    HSMusicalNoteBaseDesc& desc)
{
    // Any section other than SECTION_CELL lets the grid choose the cell, and the given column and
    // row are not read.
    if (noteDesc.mFinalSection != SECTION_CELL)
        return SetNoteFinalPos(static_cast<MusicalNoteFinalSection>(noteDesc.mFinalSection), desc);
    if (!SetNoteSpecificFinalPos(noteDesc.mFinalGridX, noteDesc.mFinalGridY, desc))
        return 0;
    if (desc.mNoteType == NOTE_TRACING)
        desc.mTracingEndPosition =
            mGamePlay->mGrid.GetGridSpecificPosition(noteDesc.mFinalLastNoteGridX, noteDesc.mFinalLastNoteGridY);
    return 1;
}

int HSMusicalNoteSpawner::SetStartPosition(const HSGamePlayNodeRhythm::HSRhythmNodeNoteDesc& noteDesc,
                                           HSMusicalNoteBaseDesc& desc)
{
    // Start and end coincide, so the flight covers no distance; the spawning side is not needed
    // here or for the twirl below.
    if (noteDesc.mTrajectory == TRAJECTORY_FADEIN) {
        desc.mStartPosition = desc.mFinalPosition;
        return 1;
    }
    if (noteDesc.mTrajectory == TRAJECTORY_INVERTTWIRL) {
        desc.mStartPosition = mGamePlay->mGrid.GetGridSpecificPosition(noteDesc.mTwirlCenterX, noteDesc.mTwirlCenterY);
        return 1;
    }
    // The other trajectories need a valid side; without one GenerateNote returns null.
    return SetNoteSpawningPos(static_cast<MusicalNoteSpawningPos>(noteDesc.mSpawningPos), desc);
}

int HSMusicalNoteSpawner::SetNoteSpecificFinalPos(int column, int row, HSMusicalNoteBaseDesc& desc)
{
    // This only tests the cell; AddMusicalNote reserves it later in GenerateNote.
    if (mGamePlay == nullptr || !mGamePlay->mGrid.IsSquareAvailable(column, row))
        return 0;
    desc.mGridCell = {static_cast<float>(column), static_cast<float>(row)};
    desc.mFinalPosition = mGamePlay->mGrid.GetGridSpecificPosition(column, row);
    return 1;
}

int HSMusicalNoteSpawner::SetNoteFinalPos(MusicalNoteFinalSection section, HSMusicalNoteBaseDesc& desc)
{
    if (mGamePlay == nullptr || section == 0)
        return 0;
    const GridInfo cell = mGamePlay->mGrid.GetRandomPosition(section);
    if (!cell.mValid)
        return 0;
    desc.mFinalPosition = cell.mPosition;
    desc.mGridCell = {static_cast<float>(cell.mCell.mX), static_cast<float>(cell.mCell.mY)};
    return 1;
}

int HSMusicalNoteSpawner::SetNoteSpawningPos(MusicalNoteSpawningPos pos, HSMusicalNoteBaseDesc& desc)
{
    // The range check also guards the table index below: side 1 reads entry 0 and side 8 reads
    // entry 7.
    if (pos < SPAWN_TOP || pos > SPAWN_BOTTOMRIGHT)
        return 0;
    // A vector along the x axis is turned to the side's direction and added to the final position,
    // which must therefore be set already.
    desc.mStartPosition =
        desc.mFinalPosition + HNUtils::RotateVector2d({SpawnDistance(), 0.0f}, kSpawnAngles[pos - SPAWN_TOP]);
    return 1;
}
