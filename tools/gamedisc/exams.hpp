// The exams' files on the game's sample disc.
#pragma once

class tglyphs;

// The folders the writer below needs under the disc's root.
extern const char* const g_ExamFolders[7];

// The exam manager's configuration config/MiniGames/Exam.cfg and its folder
// config/MiniGames/Exam/ (sprite sets, font, sounds), the career's first exam Exam_1.cfg (a
// memory, a scrambled and an association game), each game's folder with its Level.cfg (three
// practice levels), layouts and pools; the sprite sets of the exams' pictures, of the chapter-1
// puzzle (config/SpriteSets/ExamPuzzle1.cfg) and of the games' backgrounds, and the exams'
// sounds. The pages are drawn over the citation page's level. False when a sound cannot be
// written.
bool exams_write(const tglyphs& glyphs);
