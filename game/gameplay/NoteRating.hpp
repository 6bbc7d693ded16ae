// The rating of one note or one focus event, worst first; it indexes the score's weights.
#pragma once

enum NoteRating
{
    NoteRating_Fail = 0,
    NoteRating_OK = 1,
    NoteRating_Good = 2,
    NoteRating_Excellent = 3,
    NoteRating_Perfect = 4,
};
