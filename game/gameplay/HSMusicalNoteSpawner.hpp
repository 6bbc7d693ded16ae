// Makes the note of one description of the rhythm node: it places the note on its gameplay's
// grid (a given cell or a random free cell of a section), works out where the note starts, takes
// the cell and creates the note of the right kind. The gameplay owns the notes it returns.
#pragma once
#include "game/gameplay/HSGamePlayNodeRhythm.hpp"
#include "game/gameplay/HSMusicalNoteBase.hpp"

class HSGamePlayRhythm;

class HSMusicalNoteSpawner
{
public:
    explicit HSMusicalNoteSpawner(HSGamePlayRhythm* gameplay) : mGamePlay(gameplay) {}

    // A new note, or null when it cannot be placed or is of no kind that is made; a cell taken
    // for a note that is not made is freed again.
    HSMusicalNoteBase* GenerateNote(HSGamePlayNodeRhythm::HSRhythmNodeNoteDesc& noteDesc);
    // The given cell when it is free: 1, else 0.
    int SetNoteSpecificFinalPos(int column, int row, HSMusicalNoteBaseDesc& desc);
    // A random free cell of the section: 1, else 0.
    int SetNoteFinalPos(MusicalNoteFinalSection section, HSMusicalNoteBaseDesc& desc);
    // A point off the screen on the given side of the final position: 1, or 0 for no side.
    int SetNoteSpawningPos(MusicalNoteSpawningPos pos, HSMusicalNoteBaseDesc& desc);

    HSGamePlayRhythm* mGamePlay; // not owned

private:
    int PlaceNote(const HSGamePlayNodeRhythm::HSRhythmNodeNoteDesc& noteDesc, HSMusicalNoteBaseDesc& desc);
    int SetStartPosition(const HSGamePlayNodeRhythm::HSRhythmNodeNoteDesc& noteDesc, HSMusicalNoteBaseDesc& desc);
    // The note of the description's kind, initialised; null for a kind that is not made.
    static HSMusicalNoteBase* CreateNote(HSMusicalNoteBaseDesc& desc);
};
