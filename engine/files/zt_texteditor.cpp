#include "engine/files/zt_texteditor.hpp"

#include "engine/core/zt_array.hpp"
#include "engine/core/zt_console.hpp"
#include "engine/core/zt_dsp.hpp"
#include "engine/core/zt_lowmem.hpp"
#include "engine/core/zt_mem.hpp"
#include "engine/core/zt_plug.hpp"
#include "engine/core/zt_quindralversion.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/files/zt_crunch.hpp"
#include "engine/files/zt_file.hpp"
#include "engine/files/zt_filechunck.hpp"
#include "engine/files/zt_filereplace.hpp"
#include "engine/files/zt_vekline.hpp"

namespace {
constexpr const char kFile[] = "zt_texteditor.cpp";
constexpr int kLine = ZT_TEXTEDITOR_LINESIZE;
constexpr int kAttribute = sizeof(zt_ttexteditorattribute);
// Stored form of one line's attributes, in files and in packed blocks: the colour and the
// picture index as little-endian words.
constexpr int kAttributeRecord = 8;
// The cipher turns the printable codes 32 to 126 among themselves.
constexpr int kCipherFirst = 32;
constexpr int kCipherRange = 95;
// The pictures of a packed or saved document are held at this crunch level.
constexpr int kPictureCrunch = 6;

char* line_at(zt_ttexteditor* document, int index)
{
    return static_cast<char*>(document->line) + static_cast<long>(index) * kLine;
}

zt_ttexteditorattribute* attribute_at(zt_ttexteditor* document, int index)
{
    return static_cast<zt_ttexteditorattribute*>(document->attribute) + index;
}

// The sizes of unpacked data follow the counts.
void sync_sizes(zt_ttexteditor* document)
{
    document->nbattribute = document->nbline;
    document->packtextsize = document->nbline * kLine;
    document->packattributesize = document->nbattribute * kAttributeRecord;
}

void unpack(zt_ttexteditor* document) { zt_winbox_texteditorcrunch(document, 0); }

zt_plug<zt_ttexteditorpictures> g_pictures("zt_winbox_texteditorsetpictures");

// The picture module, asked for only where there is a picture to handle: an empty slot needs none.
const zt_ttexteditorpictures* pictures_for(const zt_tbitmap* bitmap)
{
    return bitmap != nullptr ? g_pictures.get() : nullptr;
}

// Pictures of one name, compared without regard to case; a picture without a name has none.
bool samename(zt_tbitmap* a, zt_tbitmap* b)
{
    const zt_ttexteditorpictures* pictures = pictures_for(a);
    if (pictures == nullptr)
        return false;
    const char* first = pictures->getname(a);
    const char* second = pictures->getname(b);
    return first != nullptr && second != nullptr && zt_str_cmpcase(first, second) == 0;
}

int append_bitmap(zt_ttexteditor* document, zt_tbitmap* bitmap)
{
    void* bitmaps = document->bitmap;
    auto* slot = static_cast<zt_tbitmap**>(zt_array_insertcelldebug(&document->nbbitmap, &bitmaps, sizeof(zt_tbitmap*),
                                                                    document->nbbitmap, kFile, __LINE__));
    document->bitmap = static_cast<zt_tbitmap**>(bitmaps);
    *slot = bitmap;
    return document->nbbitmap - 1;
}

void crunch_bitmaps(zt_ttexteditor* document)
{
    for (int i = 0; i < document->nbbitmap; i++)
        if (const zt_ttexteditorpictures* pictures = pictures_for(document->bitmap[i]))
            pictures->crunch(document->bitmap[i], kPictureCrunch);
}

// The kept chunk stands for the pictures as they were loaded. Once the user adds or removes a
// picture it no longer matches the slots the lines point at: written back, it would undo the
// user's change or show lines with other pictures. So the edit gives it up and the document is
// saved as it is held, the slots it stood for staying empty, so that each line keeps its
// picture's index.
void forget_kept(zt_ttexteditor* document) { zt_filechunck_freekept(&document->keptbitmap); }

int valid_bitmap(zt_ttexteditor* document, int bitmap)
{
    return bitmap >= 0 && bitmap < document->nbbitmap ? bitmap : -1;
}

// Zero-fills every line cell after its terminator; a cell without one is cut at 511 characters.
void clear_tails(zt_ttexteditor* document)
{
    for (int i = 0; i < document->nbline; i++) {
        char* cell = line_at(document, i);
        cell[kLine - 1] = 0;
        int length = zt_str_getsize(cell);
        zt_dsp_fill(cell + length, 0, kLine - length);
    }
}

void free_lines(zt_ttexteditor* document)
{
    if (document->pack != 0) {
        zt_mem_deallocdebug(document->line, kFile, __LINE__);
        zt_mem_deallocdebug(document->attribute, kFile, __LINE__);
    } else {
        int count = document->nbline;
        zt_array_freedebug(&count, &document->line, kFile, __LINE__);
        count = document->nbattribute;
        zt_array_freedebug(&count, &document->attribute, kFile, __LINE__);
    }
    document->line = document->attribute = nullptr;
    document->nbline = document->pack = 0;
    sync_sizes(document);
}

// Unpacks the packed attribute records into the attribute array; -1 when the stream does not
// unpack to the document's count (the attributes are then zero).
int unpack_attributes(zt_ttexteditor* document, zt_ttexteditorattribute* attributes)
{
    int size = document->nbattribute * kAttributeRecord;
    auto* records = static_cast<unsigned char*>(zt_mem_allocdebug(size > 0 ? size : 1, kFile, __LINE__));
    int result = zt_crunch_unpackcheck(document->attribute, document->packattributesize, records, size, document->pack);
    for (int i = 0; i < document->nbattribute; i++) {
        attributes[i].color = static_cast<int32_t>(zt_sys_readle32(records + i * kAttributeRecord));
        attributes[i].bitmap = static_cast<int32_t>(zt_sys_readle32(records + i * kAttributeRecord + 4));
    }
    zt_mem_deallocdebug(records, kFile, __LINE__);
    return result;
}

// Unpacks the packed lines and attributes into new arrays; -1 when a stream does not unpack
// to the document's counts (the arrays are then zero-filled).
int unpack_into(zt_ttexteditor* document, void** lines, void** attributes)
{
    int count = 0;
    zt_array_createdebug(&count, lines, kLine, document->nbline, kFile, __LINE__);
    zt_array_createdebug(&count, attributes, kAttribute, document->nbattribute, kFile, __LINE__);
    int text =
        zt_crunch_unpackcheck(document->line, document->packtextsize, *lines, document->nbline * kLine, document->pack);
    int attribute = unpack_attributes(document, static_cast<zt_ttexteditorattribute*>(*attributes));
    return text == 0 && attribute == 0 ? 0 : -1;
}

void unpack_blocks(zt_ttexteditor* document)
{
    void* lines = nullptr;
    void* attributes = nullptr;
    unpack_into(document, &lines, &attributes);
    zt_mem_deallocdebug(document->line, kFile, __LINE__);
    zt_mem_deallocdebug(document->attribute, kFile, __LINE__);
    document->line = lines;
    document->attribute = attributes;
    document->pack = 0;
    sync_sizes(document);
}

// Packs size bytes of source with method into a new block of the packed size, whose size goes
// to *stored.
void* pack_bytes(const void* source, int size, int method, int* stored)
{
    auto* packed = static_cast<unsigned char*>(zt_mem_allocdebug(zt_crunch_getsize(size), kFile, __LINE__));
    *stored = size;
    zt_crunch_pack(source, nullptr, packed, 0, stored, method);
    return zt_mem_reallocdebug(packed, *stored, kFile, __LINE__);
}

// Packs the line cells with method into a block that replaces their array; returns its size.
int pack_lines(zt_ttexteditor* document, int method)
{
    int stored = 0;
    void* packed = pack_bytes(document->line, document->nbline * kLine, method, &stored);
    int count = document->nbline;
    zt_array_freedebug(&count, &document->line, kFile, __LINE__);
    document->line = packed;
    return stored;
}

// Packs the attributes in their stored form (little-endian words, whatever the processor) with
// method into a block that replaces their array; returns its size.
int pack_attributes(zt_ttexteditor* document, int method)
{
    int size = document->nbattribute * kAttributeRecord;
    auto* records = static_cast<unsigned char*>(zt_mem_allocdebug(size, kFile, __LINE__));
    for (int i = 0; i < document->nbattribute; i++) {
        zt_sys_writele32(records + i * kAttributeRecord, static_cast<uint32_t>(attribute_at(document, i)->color));
        zt_sys_writele32(records + i * kAttributeRecord + 4, static_cast<uint32_t>(attribute_at(document, i)->bitmap));
    }
    int stored = 0;
    void* packed = pack_bytes(records, size, method, &stored);
    zt_mem_deallocdebug(records, kFile, __LINE__);
    int count = document->nbattribute;
    zt_array_freedebug(&count, &document->attribute, kFile, __LINE__);
    document->attribute = packed;
    return stored;
}

void append_line(zt_ttexteditor* document)
{
    zt_array_insertcelldebug(&document->nbline, &document->line, kLine, document->nbline, kFile, __LINE__);
    auto* attribute = static_cast<zt_ttexteditorattribute*>(zt_array_insertcelldebug(
        &document->nbattribute, &document->attribute, kAttribute, document->nbattribute, kFile, __LINE__));
    *attribute = {-1, -1};
}

// Splits text into lines at line feeds, dropping carriage returns; a line keeps at most 511
// characters. A buffer's longer line is cut and a byte 0 ends it; a plain text file (filename)
// puts two spaces in front of every tab, and a line of it that would pass 511 characters or that
// holds a byte 0 (which would end its text unseen) refuses the file: null, the console naming the
// line. A document's line holds its text as written, blanks and all, as the editor shows it and
// saves it back.
zt_ttexteditor* parse_text(const char* text, int size, const char* filename)
{
    zt_ttexteditor* document = zt_winbox_texteditornew();
    append_line(document);
    int length = 0;
    for (int i = 0; i < size && (filename != nullptr || text[i] != 0); i++) {
        char c = text[i];
        if (c == '\n') {
            append_line(document);
            length = 0;
            continue;
        }
        if (c == '\r')
            continue;
        const int spaces = (c == '\t' && filename != nullptr) ? 2 : 0;
        if (filename != nullptr && (length + spaces >= ZT_STR_MAXLENGTH || c == 0)) {
            zt_vek_reportline(c == 0 ? ZT_VEK_LINEHOLDSNULTEXT : ZT_VEK_LINETOOLONGTEXT, document->nbline, filename);
            zt_winbox_texteditorfree(document);
            return nullptr;
        }
        char* cell = line_at(document, document->nbline - 1);
        for (int space = spaces; space > 0 && length < ZT_STR_MAXLENGTH; space--)
            cell[length++] = ' ';
        if (length < ZT_STR_MAXLENGTH)
            cell[length++] = c;
    }
    sync_sizes(document);
    return document;
}

void cipher(zt_ttexteditor* document, const char* password, int direction)
{
    if (document == nullptr || password == nullptr || password[0] == 0)
        return;
    unpack(document);
    int passwordsize = zt_str_getsize(password);
    uint32_t sum = 0;
    int index = 0;
    for (int i = 0; i < document->nbline; i++) {
        unsigned char* cell = reinterpret_cast<unsigned char*>(line_at(document, i));
        for (int k = 0; k < kLine && cell[k] != 0; k++) {
            int c = cell[k] - kCipherFirst;
            if (c < 0 || c >= kCipherRange)
                continue;
            sum += static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(password[index])));
            int r = static_cast<int>(static_cast<int32_t>(sum) % kCipherRange + kCipherRange) % kCipherRange;
            cell[k] = static_cast<unsigned char>(kCipherFirst + (c + direction * r + kCipherRange) % kCipherRange);
            index = (index + 1) % passwordsize;
        }
    }
}

int compare(zt_ttexteditor* a, zt_ttexteditor* b, int (*textcmp)(const char*, const char*))
{
    if (a == nullptr || b == nullptr || textcmp(a->name, b->name) != 0 || a->nbline != b->nbline ||
        a->nbbitmap != b->nbbitmap)
        return -1;
    unpack(a);
    unpack(b);
    for (int i = 0; i < a->nbline; i++) {
        zt_ttexteditorattribute* x = attribute_at(a, i);
        zt_ttexteditorattribute* y = attribute_at(b, i);
        if (textcmp(line_at(a, i), line_at(b, i)) != 0 || x->color != y->color || x->bitmap != y->bitmap)
            return -1;
    }
    return 0;
}
} // namespace

void zt_winbox_texteditorsetpictures(const zt_ttexteditorpictures* pictures) { g_pictures.settable(pictures); }

zt_ttexteditor* zt_winbox_texteditornew()
{
    return static_cast<zt_ttexteditor*>(zt_mem_clearallocdebug(sizeof(zt_ttexteditor), kFile, __LINE__));
}

void zt_winbox_texteditorfree(zt_ttexteditor* document)
{
    if (document == nullptr)
        return;
    free_lines(document);
    for (int i = 0; i < document->nbbitmap; i++)
        if (const zt_ttexteditorpictures* pictures = pictures_for(document->bitmap[i]))
            pictures->free(document->bitmap[i]);
    forget_kept(document);
    void* bitmaps = document->bitmap;
    zt_array_freedebug(&document->nbbitmap, &bitmaps, kFile, __LINE__);
    zt_mem_deallocdebug(document, kFile, __LINE__);
}

zt_ttexteditor* zt_winbox_texteditorcopy(zt_ttexteditor* document)
{
    if (document == nullptr)
        return nullptr;
    unpack(document);
    zt_ttexteditor* copy = zt_winbox_texteditornew();
    zt_str_copy(copy->name, document->name);
    zt_array_copydebug(&copy->nbline, &copy->line, kLine, document->nbline, document->line, kFile, __LINE__);
    zt_array_copydebug(&copy->nbattribute, &copy->attribute, kAttribute, document->nbattribute, document->attribute,
                       kFile, __LINE__);
    for (int i = 0; i < document->nbbitmap; i++) {
        const zt_ttexteditorpictures* pictures = pictures_for(document->bitmap[i]);
        append_bitmap(copy, pictures != nullptr ? pictures->copy(document->bitmap[i]) : nullptr);
    }
    copy->keptbitmap = zt_filechunck_copykept(document->keptbitmap);
    sync_sizes(copy);
    return copy;
}

zt_ttexteditor* zt_winbox_texteditorcreatefrombuffer(const char* buffer, int size)
{
    if (buffer == nullptr || size <= 0)
        return zt_winbox_texteditornew();
    return parse_text(buffer, size, nullptr);
}

zt_ttexteditor* zt_winbox_texteditorloadtxt(const char* filename)
{
    int size = zt_file_getsize(filename);
    int handle = -1;
    if (size > 0)
        zt_file_open(filename, &handle, 1);
    if (size <= 0 || zt_file_error != 0)
        return zt_winbox_texteditornew();
    auto* text = static_cast<char*>(zt_mem_allocdebug(size, kFile, __LINE__));
    int read = zt_file_read(handle, text, size);
    zt_file_close(handle);
    zt_ttexteditor* document = parse_text(text, read, filename);
    zt_mem_deallocdebug(text, kFile, __LINE__);
    return document;
}

void zt_winbox_texteditorconverttobuffer(zt_ttexteditor* document, char** buffer, int* size)
{
    *buffer = nullptr;
    *size = 0;
    if (document == nullptr || document->nbline == 0)
        return;
    unpack(document);
    int total = 0;
    for (int i = 0; i < document->nbline; i++)
        total += zt_str_getsize(line_at(document, i)) + 1;
    *buffer = static_cast<char*>(zt_mem_allocdebug(total, kFile, __LINE__));
    for (int i = 0; i < document->nbline; i++) {
        int length = zt_str_getsize(line_at(document, i));
        zt_dsp_move(line_at(document, i), *buffer + *size, length);
        (*buffer)[*size + length] = '\n';
        *size += length + 1;
    }
}

int zt_winbox_texteditorsavetxt(zt_ttexteditor* document, const char* filename)
{
    if (document == nullptr)
        return -1;
    char* text = nullptr;
    int size = 0;
    zt_winbox_texteditorconverttobuffer(document, &text, &size);
    int handle = -1;
    int result = -1;
    zt_filereplace_open(filename, &handle, false);
    if (handle >= 0) {
        // Every line but the last ends with a line feed.
        if (size > 1)
            zt_file_write(handle, text, size - 1);
        result = zt_filereplace_close(filename, handle);
    }
    zt_mem_deallocdebug(text, kFile, __LINE__);
    return result;
}

int zt_winbox_texteditorgetnbline(zt_ttexteditor* document) { return document ? document->nbline : 0; }

int zt_winbox_texteditorgetnbbitmap(zt_ttexteditor* document) { return document ? document->nbbitmap : 0; }

void zt_winbox_texteditorgetline(zt_ttexteditor* document, char** text, int* color, int* bitmap, int index)
{
    bool valid = document != nullptr && index >= 0 && index < document->nbline;
    if (valid)
        unpack(document);
    if (text)
        *text = valid ? line_at(document, index) : nullptr;
    if (color)
        *color = valid ? attribute_at(document, index)->color : 0;
    if (bitmap)
        *bitmap = valid ? attribute_at(document, index)->bitmap : 0;
}

void zt_winbox_texteditorinsertline(zt_ttexteditor* document, const char* text, int color, int bitmap, int position)
{
    if (document == nullptr)
        return;
    if (position == -1)
        position = document->nbline;
    if (position < 0 || position > document->nbline)
        return;
    zt_winbox_texteditorinsertblock(document, position, 1);
    zt_winbox_texteditorsetline(document, text, color, bitmap, position);
}

void zt_winbox_texteditorsetline(zt_ttexteditor* document, const char* text, int color, int bitmap, int index)
{
    if (document == nullptr || index < 0 || index >= document->nbline)
        return;
    unpack(document);
    zt_str_copy(line_at(document, index), text);
    *attribute_at(document, index) = {color, valid_bitmap(document, bitmap)};
}

void zt_winbox_texteditordeleteline(zt_ttexteditor* document, int index)
{
    zt_winbox_texteditordeleteblock(document, index, 1);
}

void zt_winbox_texteditorinsertblock(zt_ttexteditor* document, int position, int count)
{
    if (document == nullptr)
        return;
    unpack(document);
    zt_array_insertblockdebug(&document->nbline, &document->line, kLine, position, count, kFile, __LINE__);
    zt_array_insertblockdebug(&document->nbattribute, &document->attribute, kAttribute, position, count, kFile,
                              __LINE__);
    sync_sizes(document);
}

void zt_winbox_texteditordeleteblock(zt_ttexteditor* document, int position, int count)
{
    if (document == nullptr)
        return;
    unpack(document);
    zt_array_deleteblockdebug(&document->nbline, &document->line, kLine, position, count, kFile, __LINE__);
    zt_array_deleteblockdebug(&document->nbattribute, &document->attribute, kAttribute, position, count, kFile,
                              __LINE__);
    sync_sizes(document);
}

void zt_winbox_texteditordeleteallline(zt_ttexteditor* document)
{
    if (document == nullptr)
        return;
    unpack(document);
    free_lines(document);
}

void zt_winbox_texteditordeletebitmap(zt_ttexteditor* document, int index)
{
    if (document == nullptr || index < 0 || index >= document->nbbitmap)
        return;
    unpack(document);
    forget_kept(document);
    void* bitmaps = document->bitmap;
    zt_array_deletecelldebug(&document->nbbitmap, &bitmaps, sizeof(zt_tbitmap*), index, kFile, __LINE__);
    document->bitmap = static_cast<zt_tbitmap**>(bitmaps);
    for (int i = 0; i < document->nbline; i++) {
        int32_t& shown = attribute_at(document, i)->bitmap;
        if (shown == index)
            shown = -1;
        else if (shown > index)
            shown--;
    }
}

int zt_winbox_texteditorinsertbitmap(zt_ttexteditor* document, zt_tbitmap* bitmap)
{
    if (document == nullptr || bitmap == nullptr)
        return -1;
    forget_kept(document);
    for (int i = 0; i < document->nbbitmap; i++) {
        zt_tbitmap*& held = document->bitmap[i];
        if (held == bitmap)
            return i;
        if (samename(held, bitmap)) {
            pictures_for(held)->free(held);
            held = bitmap;
            return i;
        }
    }
    return append_bitmap(document, bitmap);
}

zt_tbitmap* zt_winbox_texteditorgetptrbitmap(zt_ttexteditor* document, int index)
{
    if (document == nullptr || index < 0 || index >= document->nbbitmap)
        return nullptr;
    return document->bitmap[index];
}

char* zt_winbox_texteditorgetname(zt_ttexteditor* document) { return document ? document->name : nullptr; }

void zt_winbox_texteditorsetname(zt_ttexteditor* document, const char* name)
{
    if (document)
        zt_str_copy(document->name, name);
}

int zt_winbox_texteditorcmp(zt_ttexteditor* a, zt_ttexteditor* b) { return compare(a, b, zt_str_cmp); }

int zt_winbox_texteditorcmpcase(zt_ttexteditor* a, zt_ttexteditor* b) { return compare(a, b, zt_str_cmpcase); }

void zt_winbox_texteditorcrunch(zt_ttexteditor* document, int level)
{
    if (document == nullptr)
        return;
    if (document->nbline == 0)
        level = 0;
    if (level == document->pack || level < 0 || level > ZT_CRUNCH_MAXMETHOD)
        return;
    if (document->pack != 0)
        unpack_blocks(document);
    clear_tails(document);
    if (level == 0)
        return;
    crunch_bitmaps(document);
    document->pack = level;
    document->packtextsize = pack_lines(document, level);
    document->packattributesize = pack_attributes(document, level);
}

void zt_winbox_texteditorencrypt(zt_ttexteditor* document, const char* password) { cipher(document, password, 1); }

void zt_winbox_texteditordecrypt(zt_ttexteditor* document, const char* password) { cipher(document, password, -1); }

namespace {
// Dark red (red 128, green 0, blue 0 in RGB565): the colour of loader errors on the console.
constexpr int kErrorColour = 0x8000;
// Layouts of older files, by the version that wrote them.
constexpr int kVersionName = 258;    // NAME child from here on
constexpr int kVersionOldest = 2052; // older files are refused
// XLIN with its packed size field from here on. Packed lines of older files are unpacked while
// reading, as their attributes never are packed (before 4437 TEXT is packed whatever PACK says
// of the rest, and PACK 0 means stored).
constexpr int kVersionPackedXlin = 5457;
constexpr int kVersionPackedName = 6227; // NAME as a packed string, before as a 512-byte field
constexpr int kLatestPack = 5;

// State of one ETXT read: the version and pack method of the file, and the pack level at which
// the document is held once read.
struct etxt_reader
{
    int handle;
    int limit;
    int version;
    int pack;
    zt_ttexteditor* document;
};

int chunck_left(int handle) { return zt_filechunck_getcurrentend(handle) - zt_file_getpos(handle); }

bool open_child(const etxt_reader& r, const char* tag)
{
    return zt_filechunck_openread(r.handle, r.limit, tag, 0) >= 0;
}

// An int child; false when it is missing.
bool read_intchild(const etxt_reader& r, const char* tag, int* value)
{
    if (!open_child(r, tag))
        return false;
    zt_filechunck_readint(r.handle, value);
    zt_filechunck_close(r.handle);
    return true;
}

bool read_name(etxt_reader& r)
{
    if (r.version < kVersionName)
        return true;
    if (!open_child(r, "NAME"))
        return false;
    if (r.version >= kVersionPackedName)
        zt_filechunck_readpackedstring(r.handle, r.document->name);
    else
        zt_filechunck_readstring(r.handle, r.document->name);
    zt_filechunck_close(r.handle);
    return true;
}

// Reads size bytes of the chunk into a new block; null when the chunk holds fewer.
void* read_block(const etxt_reader& r, int size)
{
    if (size <= 0 || size > chunck_left(r.handle))
        return nullptr;
    void* block = zt_mem_allocdebug(size, kFile, __LINE__);
    zt_filechunck_read(r.handle, block, size);
    return block;
}

// Cells that stored packed bytes can unpack to, and that the heaps can hold beside them.
bool unpacked_fits(int64_t count, int cellsize, int64_t stored)
{
    return count * cellsize <= stored * ZT_CRUNCH_MAXRATIO && zt_lowmem_canalloc(count * cellsize + stored);
}

// Line cells held as they are, each cut at 511 characters.
bool read_plainlines(etxt_reader& r, int count)
{
    zt_ttexteditor* d = r.document;
    if (static_cast<int64_t>(count) * kLine > chunck_left(r.handle))
        return false;
    zt_array_createdebug(&d->nbline, &d->line, kLine, count, kFile, __LINE__);
    zt_filechunck_read(r.handle, d->line, count * kLine);
    for (int i = 0; i < count; i++)
        line_at(d, i)[kLine - 1] = 0;
    return true;
}

// Line data packed with the file's method: kept packed (packed documents of current layouts)
// or unpacked while reading (older layouts, whose attributes are never packed).
bool read_packedlines(etxt_reader& r, int count, bool keep)
{
    zt_ttexteditor* d = r.document;
    int stored = chunck_left(r.handle);
    if (!unpacked_fits(count, kLine, stored))
        return false;
    void* block = read_block(r, stored);
    if (keep) {
        d->pack = r.pack;
        d->nbline = count;
        d->line = block;
        d->packtextsize = stored;
        return true;
    }
    zt_array_createdebug(&d->nbline, &d->line, kLine, count, kFile, __LINE__);
    int result = zt_crunch_unpackcheck(block, stored, d->line, count * kLine, r.pack);
    zt_mem_deallocdebug(block, kFile, __LINE__);
    clear_tails(d);
    return result == 0;
}

bool read_lines(etxt_reader& r, bool keeppacked)
{
    if (!open_child(r, "TEXT"))
        return false;
    int count = -1;
    zt_filechunck_readint(r.handle, &count);
    bool sound = false;
    if (count >= 0 && r.pack == 0)
        sound = read_plainlines(r, count);
    else if (count >= 0)
        sound = read_packedlines(r, count, keeppacked);
    zt_filechunck_close(r.handle);
    return sound;
}

bool read_plainattributes(etxt_reader& r)
{
    zt_ttexteditor* d = r.document;
    if (static_cast<int64_t>(d->nbattribute) * kAttributeRecord > chunck_left(r.handle))
        return false;
    int count = d->nbattribute;
    zt_array_createdebug(&count, &d->attribute, kAttribute, count, kFile, __LINE__);
    for (int i = 0; i < count; i++) {
        zt_filechunck_readint(r.handle, &attribute_at(d, i)->color);
        zt_filechunck_readint(r.handle, &attribute_at(d, i)->bitmap);
    }
    return true;
}

// Attributes: one per line, packed only in packed documents of current layouts.
bool read_attributes(etxt_reader& r, bool packed)
{
    zt_ttexteditor* d = r.document;
    if (!open_child(r, "XLIN"))
        return false;
    int stored = -1;
    if (r.version >= kVersionPackedXlin)
        zt_filechunck_readint(r.handle, &stored);
    d->nbattribute = -1;
    zt_filechunck_readint(r.handle, &d->nbattribute);
    bool sound = d->nbattribute == d->nbline;
    if (sound && packed) {
        sound =
            stored >= 0 && stored <= chunck_left(r.handle) && unpacked_fits(d->nbattribute, kAttributeRecord, stored);
        d->attribute = sound ? read_block(r, stored) : nullptr;
        d->packattributesize = stored;
    } else if (sound) {
        sound = read_plainattributes(r);
    }
    if (!sound)
        d->nbattribute = 0;
    zt_filechunck_close(r.handle);
    return sound;
}

// The count pictures of the open BITM chunk, one picture chunk each. A chunk that is not found,
// or that does not load, leaves its slot null. Without the picture module every slot stays
// null and the whole chunk is kept, to be written back unchanged (a chunk that cannot be kept
// is lost, and said so).
void load_bitmaps(const etxt_reader& r, int count)
{
    const zt_ttexteditorpictures* pictures = g_pictures.get();
    if (pictures == nullptr && !zt_filechunck_keep(r.handle, &r.document->keptbitmap))
        zt_winbox_printcolorconsol("zt_winbox_texteditorloadchunck() error: [BITM] not kept!", kErrorColour);
    for (int i = 0, start = 4; i < count; i++) {
        zt_tbitmap* bitmap = nullptr;
        if (pictures != nullptr && zt_filechunck_openread(r.handle, r.limit, "PKRD", start) >= 0) {
            const int next = zt_filechunck_close(r.handle);
            bitmap = pictures->loadchunck(r.handle, r.limit, start);
            start = next;
        }
        append_bitmap(r.document, bitmap);
    }
}

// The pictures: a count, then one picture chunk each; a count the chunk cannot hold is refused.
bool read_bitmaps(const etxt_reader& r)
{
    if (!open_child(r, "BITM"))
        return false;
    int count = -1;
    zt_filechunck_readint(r.handle, &count);
    const bool sound = count >= 0 && count <= chunck_left(r.handle) / ZT_FILECHUNCK_HEADER;
    if (sound && count > 0)
        load_bitmaps(r, count);
    zt_filechunck_close(r.handle);
    return sound;
}

// Reads the children of an open ETXT chunk into r.document; false when a required child is
// missing or the content is not sound.
bool read_children(etxt_reader& r)
{
    zt_ttexteditor* d = r.document;
    if (!read_intchild(r, "PACK", &r.pack) || !read_name(r) || r.version < kVersionOldest)
        return false;
    if (r.pack < 0 || r.pack > kLatestPack)
        return false;
    bool held = r.pack != 0 && r.version >= kVersionPackedXlin;
    if (!read_lines(r, held) || !read_attributes(r, held) || !read_bitmaps(r))
        return false;
    if (!held) {
        sync_sizes(d);
        return true;
    }
    void* lines = nullptr;
    void* attributes = nullptr;
    int result = unpack_into(d, &lines, &attributes);
    int count = d->nbline;
    zt_array_freedebug(&count, &lines, kFile, __LINE__);
    count = d->nbattribute;
    zt_array_freedebug(&count, &attributes, kFile, __LINE__);
    return result == 0;
}

void write_intchild(int file, const char* tag, int value)
{
    zt_filechunck_openwrite(file, tag);
    zt_filechunck_writeint(file, value);
    zt_filechunck_close(file);
}

void write_lines(zt_ttexteditor* d, int file)
{
    zt_filechunck_openwrite(file, "TEXT");
    zt_filechunck_writeint(file, d->nbline);
    zt_filechunck_write(file, d->line, d->packtextsize);
    zt_filechunck_close(file);
}

// One picture chunk: the picture module writes a picture; an empty slot, or a picture that no
// module is plugged in to write, is an empty chunk, as the module writes none. So the count
// always has its chunks.
void write_bitmap(zt_tbitmap* bitmap, int file)
{
    if (const zt_ttexteditorpictures* pictures = pictures_for(bitmap))
        pictures->savechunck(bitmap, file);
    else
        zt_filechunck_writeemptychunck(file, "PKRD");
}

// The pictures kept unread go back as they came; else the count and one chunk per slot.
void write_bitmaps(zt_ttexteditor* d, int file)
{
    if (d->keptbitmap.bytes != nullptr) {
        zt_filechunck_writekept(file, d->keptbitmap);
        return;
    }
    zt_filechunck_openwrite(file, "BITM");
    zt_filechunck_writeint(file, d->nbbitmap);
    for (int i = 0; i < d->nbbitmap; i++)
        write_bitmap(d->bitmap[i], file);
    zt_filechunck_close(file);
}

void write_attributes(zt_ttexteditor* d, int file)
{
    zt_filechunck_openwrite(file, "XLIN");
    zt_filechunck_writeint(file, d->packattributesize);
    zt_filechunck_writeint(file, d->nbattribute);
    if (d->pack != 0) {
        zt_filechunck_write(file, d->attribute, d->packattributesize);
    } else {
        for (int i = 0; i < d->nbattribute; i++) {
            zt_filechunck_writeint(file, attribute_at(d, i)->color);
            zt_filechunck_writeint(file, attribute_at(d, i)->bitmap);
        }
    }
    zt_filechunck_close(file);
}
} // namespace

zt_ttexteditor* zt_winbox_texteditorloadchunck(int file, int end, int start)
{
    if (zt_filechunck_openread(file, end, "ETXT", start) < 0) {
        zt_winbox_printcolorconsol("zt_winbox_texteditorloadchunck() error: [ETXT] not found!", kErrorColour);
        return nullptr;
    }
    etxt_reader r{file, end, 0, 0, nullptr};
    if (!read_intchild(r, "VERS", &r.version)) {
        zt_filechunck_close(file);
        return nullptr;
    }
    r.document = zt_winbox_texteditornew();
    bool sound = read_children(r);
    zt_filechunck_close(file);
    if (sound)
        return r.document;
    zt_winbox_texteditorfree(r.document);
    return nullptr;
}

void zt_winbox_texteditorsavechunck(zt_ttexteditor* document, int file)
{
    zt_filechunck_openwrite(file, "ETXT");
    if (document != nullptr) {
        crunch_bitmaps(document);
        write_intchild(file, "VERS", zt_quindral_getversion());
        write_intchild(file, "PACK", document->pack);
        zt_filechunck_openwrite(file, "NAME");
        zt_filechunck_writepackedstring(file, document->name);
        zt_filechunck_close(file);
        write_lines(document, file);
        write_attributes(document, file);
        write_bitmaps(document, file);
    }
    zt_filechunck_close(file);
}

zt_ttexteditor* zt_winbox_texteditorload(const char* filename)
{
    if (zt_file_getsize(filename) <= 0)
        return zt_winbox_texteditornew();
    return zt_filechunck_loadfile(filename, zt_winbox_texteditorloadchunck);
}

int zt_winbox_texteditorsave(zt_ttexteditor* document, const char* filename)
{
    if (document == nullptr)
        return -1;
    int handle = -1;
    zt_filereplace_open(filename, &handle, false);
    if (handle < 0)
        return -1;
    zt_winbox_texteditorsavechunck(document, handle);
    return zt_filereplace_close(filename, handle);
}
