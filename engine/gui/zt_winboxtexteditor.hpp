// The text editor window: a modal window of the toolkit over one text document, showing its
// lines in the monospaced font with the cursor line marked, the block, line colours or syntax
// colouring and the lines' pictures, two scrollers on the cursor, a status field and the menus
// File, Edit, Find, Format, Bitmap, Vek and Plugin; function keys repeat the most used entries.
// The cursor and the first visible column and line are cells of the toolkit state that outlive a
// run, as does the clipboard: the editor opens at the start-up cursor and leaves the cursor where
// the user ended. A read-only run (flags bit 0) ignores every command that changes the text. In
// select mode (flags bit 1, which implies read-only) the cursor follows the pointer and a click
// on the text closes the window with the result 1, the clicked cell left in the cursor cells as
// it is, even beyond the document.
#pragma once

struct zt_ttexteditor;

constexpr int ZT_TEXTEDITOR_READONLY = 1;
constexpr int ZT_TEXTEDITOR_SELECT = 2;

// document holds the caller's document, unpacked during the run and packed with method 2 at its
// end. columns and rows size the text area, -1 for what suits the screen. 1 when the user pointed
// at a cell in select mode, else 0; 0 without a document. A host hook "zt_winbox_texteditorcb"
// runs in its place with slots 0 name, 1 document, 2 x, 3 y, 4 columns, 5 rows, 6 flags and hands
// back the document in slot 1.
int zt_winbox_texteditor(const char* name, zt_ttexteditor** document, int x, int y, int columns, int rows, int flags);

// The cursor the window opens at; after a run, where the user left it.
void zt_winbox_texteditorgetstartupcursor(int* x, int* y);
void zt_winbox_texteditorsetstartupcursor(int x, int y);

int zt_gwinbox_texteditor();
// Writes x and y into arguments 0 and 1.
int zt_gwinbox_texteditorgetstartupcursor();
int zt_gwinbox_texteditorsetstartupcursor();
