// The text editor's editing commands: typing, Enter, Backspace, Delete and Tab, the block with
// the clipboard, and the Format entries that indent and change case. Lines are 512-byte cells of
// at most 511 characters; every line inserted or deleted takes its attribute record with it.
#include "engine/core/zt_array.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/gui/zt_winboxtexteditorrun.hpp"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {
constexpr const char kFile[] = "zt_winboxtexteditoredit.cpp";
constexpr int kLast = ZT_TEXTEDITOR_LINESIZE - 1; // the longest line
using cell = char[ZT_TEXTEDITOR_LINESIZE];

int length(zt_texteditorrun& run, int line) { return zt_str_getsize(zt_texteditorrun_line(run, line)); }

// Removes count characters of a line from column at.
void erase(char* text, int at, int count)
{
    // The count is clamped to what follows the column, and the move carries the terminator along:
    // erasing 3 at column 2 of "abcdef" moves 2 bytes, "f" and the zero, and leaves "abf". A
    // column at or past the line's end changes nothing.
    const int size = zt_str_getsize(text);
    if (at >= size)
        return;
    count = std::min(count, size - at);
    std::memmove(text + at, text + at + count, static_cast<size_t>(size - at - count + 1));
}

// Inserts a character at the cursor: the line is first cut to 510 characters.
void insertchar(zt_texteditorrun& run, int c)
{
    if (run.cursorx >= kLast)
        return;
    char* text = zt_texteditorrun_line(run, run.cursory);
    // The cut leaves room for one more character and the terminator, so the shift below ends at
    // byte 511 at the latest.
    text[kLast - 1] = 0;
    const int size = zt_str_getsize(text);
    // A cursor beyond the text is pulled back to the line's end, so no gap arises between the text
    // and the new character.
    const int at = std::min(run.cursorx, size);
    std::memmove(text + at + 1, text + at, static_cast<size_t>(size - at + 1));
    text[at] = static_cast<char>(c);
    run.cursorx = at + 1;
}

// Line + 1 appended to line, whose record becomes a copy of the next one's, and deleted.
void join(zt_texteditorrun& run, int line)
{
    // Text and record are taken over before the deletion, which removes both from the document.
    zt_str_append(zt_texteditorrun_line(run, line), zt_texteditorrun_line(run, line + 1));
    zt_texteditorrun_attribute(run, line) = zt_texteditorrun_attribute(run, line + 1);
    zt_winbox_texteditordeleteline(run.document, line + 1);
}

void insertline(zt_texteditorrun& run, const char* text, zt_ttexteditorattribute attribute, int at)
{
    zt_winbox_texteditorinsertline(run.document, text, attribute.color, attribute.bitmap, at);
}

bool emptyblock(const zt_texteditorrun& run) { return run.anchorx == run.cursorx && run.anchory == run.cursory; }

// The block's text removed from the document: the cursor goes to its earlier end.
void deleteblock(zt_texteditorrun& run)
{
    if (zt_texteditorrun_hasblock(run) && !emptyblock(run)) {
        int x1, y1, x2, y2;
        zt_texteditorrun_blockbounds(run, &x1, &y1, &x2, &y2);
        if (y1 == y2) {
            erase(zt_texteditorrun_line(run, y1), x1, x2 - x1);
        } else {
            zt_texteditorrun_line(run, y1)[x1] = 0;
            erase(zt_texteditorrun_line(run, y2), 0, x2);
            if (y2 - y1 > 1)
                zt_winbox_texteditordeleteblock(run.document, y1 + 1, y2 - y1 - 1);
            join(run, y1);
        }
        // Set only now because the bounds are worked out from the cursor and the anchor.
        run.cursorx = x1;
        run.cursory = y1;
    }
    // An empty block is dropped here too, although it removes no text.
    run.anchory = -1;
    run.anchorx = -1;
}

// The block's text, one clipboard line per line it touches.
void copyblock(zt_texteditorrun& run)
{
    // The old clipboard goes even when the block turns out to be empty.
    zt_texteditorrun_clearclipboard();
    if (emptyblock(run))
        return;
    int x1, y1, x2, y2;
    zt_texteditorrun_blockbounds(run, &x1, &y1, &x2, &y2);
    for (int y = y1; y <= y2; y++) {
        const char* text = zt_texteditorrun_line(run, y);
        // Only the outer lines are partial: a block from column 3 of "hello" to column 2 of a
        // later line gives "lo", the lines between whole, and two characters of the last. The
        // maximum below yields an empty piece where the first line ends before the block's column.
        const int from = y == y1 ? x1 : 0;
        const int to = y == y2 ? x2 : zt_str_getsize(text);
        char* copy = zt_texteditorrun_addclipboard();
        std::copy(text + from, text + std::max(from, to), copy);
        copy[std::max(from, to) - from] = 0;
    }
}

// A clipboard of one empty line is no clipboard.
void dropemptyclipboard()
{
    if (ptr_twinbox.nbtexteditorbuffer == 1 && ptr_twinbox.texteditorbuffer[0][0] == 0)
        zt_texteditorrun_clearclipboard();
}

// Converts each line's share of the block in a zero-filled copy, since convert needs a terminated
// text, and writes the same number of characters back. The text around it keeps its place, so
// convert must not change the length. The block stays selected.
void changecase(zt_texteditorrun& run, void (*convert)(char*))
{
    if (!zt_texteditorrun_hasblock(run) || emptyblock(run))
        return;
    int x1, y1, x2, y2;
    zt_texteditorrun_blockbounds(run, &x1, &y1, &x2, &y2);
    for (int y = y1; y <= y2; y++) {
        char* text = zt_texteditorrun_line(run, y);
        const int from = y == y1 ? x1 : 0;
        const int to = y == y2 ? x2 : zt_str_getsize(text);
        cell part = "";
        std::copy(text + from, text + std::max(from, to), part);
        convert(part);
        std::copy(part, part + std::max(0, to - from), text + from);
    }
}
} // namespace

void zt_texteditorrun_clearclipboard()
{
    zt_array_free(&ptr_twinbox.nbtexteditorbuffer, &ptr_twinbox.texteditorbuffer, kFile, __LINE__);
}

char* zt_texteditorrun_addclipboard()
{
    int& count = ptr_twinbox.nbtexteditorbuffer;
    // Inserting at index count appends. Callers take a new pointer with each added line instead of
    // keeping an earlier one.
    char* text = *zt_array_insertcell(&count, &ptr_twinbox.texteditorbuffer, count, kFile, __LINE__);
    text[0] = 0;
    return text;
}

void zt_texteditorrun_type(zt_texteditorrun& run, int c)
{
    if (zt_texteditorrun_hasblock(run))
        deleteblock(run);
    // Overwriting replaces a character only inside the line; at its end typing lengthens the line
    // in overwrite mode as well.
    if (!run.insert && run.cursorx < length(run, run.cursory)) {
        zt_texteditorrun_line(run, run.cursory)[run.cursorx++] = static_cast<char>(c);
        return;
    }
    insertchar(run, c);
}

void zt_texteditorrun_newline(zt_texteditorrun& run)
{
    if (zt_texteditorrun_hasblock(run))
        deleteblock(run);
    const int previous = run.cursory;
    zt_ttexteditorattribute attribute = zt_texteditorrun_attribute(run, previous);
    // The new line inherits the colour but not the picture.
    attribute.bitmap = -1;
    insertline(run, "", attribute, previous + 1);
    // Fetched after the insertion, which changes the document's line array.
    const char* text = zt_texteditorrun_line(run, previous);
    int indent = 0;
    // The indentation is that of the line being left, counted before it is cut. From column 0
    // there is none, and the text moves down unchanged.
    while (run.cursorx != 0 && text[indent] == ' ')
        indent++;
    cell next = "";
    std::fill_n(next, indent, ' ');
    if (run.cursorx < zt_str_getsize(text)) {
        // Spaces at the break are skipped, as the indentation replaces them: Enter at column 5 of
        // "  foo bar" leaves "  foo" and starts the next line with "  bar", the cursor at column
        // 2. The new line is never longer than the old one.
        int from = run.cursorx;
        while (from != 0 && text[from] == ' ')
            from++;
        zt_str_append(next, text + from);
        zt_texteditorrun_line(run, previous)[run.cursorx] = 0;
    }
    zt_str_copy(zt_texteditorrun_line(run, previous + 1), next);
    run.cursory = previous + 1;
    run.cursorx = indent;
    run.viewx = 0;
}

void zt_texteditorrun_backspace(zt_texteditorrun& run)
{
    if (zt_texteditorrun_hasblock(run)) {
        deleteblock(run);
    } else if (run.cursorx > 0) {
        // With the cursor beyond the text, erase finds nothing and just the cursor moves left.
        erase(zt_texteditorrun_line(run, run.cursory), --run.cursorx, 1);
    } else if (run.cursory > 0) {
        // The upper line's length is read before the join, so the cursor lands on the seam.
        run.cursorx = length(run, run.cursory - 1);
        join(run, --run.cursory);
    }
}

// At the line's end the next line is pulled up; at the end of the last line nothing happens.
void zt_texteditorrun_delete(zt_texteditorrun& run)
{
    if (zt_texteditorrun_hasblock(run))
        deleteblock(run);
    else if (run.cursorx < length(run, run.cursory))
        erase(zt_texteditorrun_line(run, run.cursory), run.cursorx, 1);
    else if (run.cursory < zt_winbox_texteditorgetnbline(run.document) - 1)
        join(run, run.cursory);
}

void zt_texteditorrun_tab(zt_texteditorrun& run)
{
    if (zt_texteditorrun_hasblock(run)) {
        // The insert mode picks the direction: indent when inserting, unindent when overwriting.
        // Without a block, overwrite mode ignores Tab.
        run.insert ? zt_texteditorrun_indent(run) : zt_texteditorrun_unindent(run);
    } else if (run.insert) {
        insertchar(run, ' ');
        insertchar(run, ' ');
    }
}

void zt_texteditorrun_block(zt_texteditorrun& run)
{
    // A toggle: the first call anchors a block at the cursor, the next drops it and leaves the
    // text alone.
    const bool start = !zt_texteditorrun_hasblock(run);
    run.anchorx = start ? run.cursorx : -1;
    run.anchory = start ? run.cursory : -1;
}

void zt_texteditorrun_cut(zt_texteditorrun& run)
{
    if (zt_texteditorrun_hasblock(run)) {
        // Copying comes first because deleteblock removes the text and resets the anchor.
        copyblock(run);
        deleteblock(run);
    }
    dropemptyclipboard();
    run.anchorx = run.anchory = -1;
}

void zt_texteditorrun_copy(zt_texteditorrun& run)
{
    if (zt_texteditorrun_hasblock(run))
        copyblock(run);
    dropemptyclipboard();
    run.anchorx = run.anchory = -1;
}

void zt_texteditorrun_paste(zt_texteditorrun& run)
{
    if (zt_texteditorrun_hasblock(run))
        deleteblock(run);
    const int count = ptr_twinbox.nbtexteditorbuffer;
    // A selected block has already been removed by now, even if there is nothing to paste.
    if (count == 0)
        return;
    const zt_ttexteditorattribute plain{-1, -1};
    // The text right of the cursor waits on a line of its own below while the clipboard goes in
    // between. Pasting "X" and "Y" at column 2 of "abcd" parks "cd", makes "abX", inserts "Y" and
    // joins it with the parked line to "Ycd".
    cell moved = "";
    char* text = zt_texteditorrun_line(run, run.cursory);
    if (run.cursorx < zt_str_getsize(text))
        zt_str_copy(moved, text + run.cursorx);
    insertline(run, moved, plain, run.cursory + 1);
    text = zt_texteditorrun_line(run, run.cursory);
    text[std::min(run.cursorx, zt_str_getsize(text))] = 0;
    zt_str_append(text, ptr_twinbox.texteditorbuffer[0]);
    // Taken before the final join, so the cursor stays at the end of the pasted text and not
    // behind the parked rest.
    run.cursorx = zt_str_getsize(text);
    for (int i = 1; i < count; i++) {
        insertline(run, ptr_twinbox.texteditorbuffer[i], plain, ++run.cursory);
        run.cursorx = length(run, run.cursory);
    }
    join(run, run.cursory);
}

void zt_texteditorrun_deleteline(zt_texteditorrun& run)
{
    // The document keeps at least one line: the only one is emptied instead of deleted.
    if (zt_winbox_texteditorgetnbline(run.document) == 1)
        zt_texteditorrun_line(run, 0)[0] = 0;
    else
        zt_winbox_texteditordeleteline(run.document, run.cursory);
    run.anchorx = run.anchory = -1;
}

void zt_texteditorrun_selectall(zt_texteditorrun& run)
{
    run.cursorx = run.cursory = 0;
    // The queued F1 toggles the block, so an existing one must be dropped first. It anchors at the
    // start of the document before the queued cursor moves to the end of the last line.
    run.anchorx = run.anchory = -1;
    const int last = zt_winbox_texteditorgetnbline(run.document) - 1;
    zt_texteditorrun_queue(run, ZT_TEXTEDITORKEY_F1);
    zt_texteditorrun_queuecursor(run, length(run, last), last);
}

void zt_texteditorrun_indent(zt_texteditorrun& run)
{
    if (!zt_texteditorrun_hasblock(run))
        return;
    int first, last;
    zt_texteditorrun_blocklines(run, &first, &last);
    for (int y = first; y <= last; y++) {
        // Built in a separate cell because the line is both source and target. The anchor and
        // cursor columns stay as they are.
        cell text = "  ";
        zt_str_append(text, zt_texteditorrun_line(run, y));
        zt_str_copy(zt_texteditorrun_line(run, y), text);
    }
}

void zt_texteditorrun_unindent(zt_texteditorrun& run)
{
    if (!zt_texteditorrun_hasblock(run))
        return;
    int first, last;
    zt_texteditorrun_blocklines(run, &first, &last);
    for (int y = first; y <= last; y++) {
        char* text = zt_texteditorrun_line(run, y);
        // Takes off up to two leading spaces: "   x" loses two, " x" one, "x" and an empty line
        // none. The second character is read only when the first is a space, so the test stays
        // inside the text.
        erase(text, 0, text[0] != ' ' ? 0 : text[1] == ' ' ? 2 : 1);
    }
}

void zt_texteditorrun_uppercase(zt_texteditorrun& run) { changecase(run, zt_str_ucase); }
void zt_texteditorrun_lowercase(zt_texteditorrun& run) { changecase(run, zt_str_lcase); }
