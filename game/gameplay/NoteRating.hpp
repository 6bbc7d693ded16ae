// The rating of one note or one focus event, worst first; it indexes the score's weights. Its
// type is int, so that a rating read from outside (a file, a script) holds any value until it
// is checked.
#pragma once

enum NoteRating : int
{
    NoteRating_Fail = 0,
    NoteRating_OK = 1,
    NoteRating_Good = 2,
    NoteRating_Excellent = 3,
    NoteRating_Perfect = 4,
};
