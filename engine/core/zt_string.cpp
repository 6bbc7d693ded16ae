/*
 * Holds one text either as 8-bit characters (mode 0) or as 16-bit units (mode 1) and hands the
 * work to the zt_str or zt_unicode function of that width. Incoming content is converted to the
 * mode the object already has, so copying and assigning leave the mode alone; converttounicode is
 * what moves an existing string from 0 to 1. Operations on two strings pass their argument through
 * inmode, which supplies a converted copy when the modes differ. In any other mode, writes do
 * nothing and reads give a fixed result.
 */
#include "engine/core/zt_string.hpp"

#include "engine/core/zt_str.hpp"
#include "engine/core/zt_unicode.hpp"

zt_string::zt_string() : mode(0) { text.str[0] = 0; }

zt_string::zt_string(const zt_string* source) : zt_string(*source) {}

// The new string takes the source's width, and a mode other than 1 becomes 0. The mode must be set
// before copy runs, because copy chooses the destination buffer by it.
zt_string::zt_string(const zt_string& source) : mode(source.mode == 1 ? 1 : 0) { copy(source); }

zt_string::zt_string(const char* value) : zt_string() { copy(value); }

// The delegated constructor sets mode 0, so 16-bit text is narrowed here. To keep 16-bit units,
// call converttounicode on an empty string and copy into it.
zt_string::zt_string(const unsigned short* value) : zt_string() { copy(value); }

zt_string::zt_string(int value) : zt_string() { copy(value); }

void zt_string::copy(const zt_string* source) { copy(*source); }

void zt_string::copy(const zt_string& source)
{
    // This test looks at the source's mode only; the overload it calls then converts to the mode
    // of this object.
    if (source.mode == 1)
        copy(source.text.unicode);
    else
        copy(source.text.str);
}

void zt_string::copy(const char* value)
{
    if (mode == 0)
        zt_str_copy(text.str, value);
    else if (mode == 1)
        zt_str_convertunicode(text.unicode, value);
}

void zt_string::copy(const unsigned short* value)
{
    if (mode == 0)
        zt_unicode_convertstr(text.str, value);
    else if (mode == 1)
        zt_unicode_copy(text.unicode, value);
}

void zt_string::copy(int value)
{
    if (mode == 0)
        zt_str_inttodec(text.str, value);
    else if (mode == 1)
        zt_unicode_inttodec(text.unicode, value);
}

zt_string& zt_string::operator=(const zt_string& source)
{
    // Skipping self-assignment keeps one buffer from being passed as both source and destination.
    if (this != &source)
        copy(source);
    return *this;
}

zt_string& zt_string::operator=(const char* value)
{
    copy(value);
    return *this;
}

zt_string& zt_string::operator=(int value)
{
    copy(value);
    return *this;
}

int zt_string::getchar(int index) const
{
    if (mode == 0)
        return zt_str_getchar(text.str, index);
    if (mode == 1)
        return zt_unicode_getchar(text.unicode, index);
    return 0;
}

void zt_string::clear()
{
    if (mode == 0)
        zt_str_clear(text.str);
    else if (mode == 1)
        zt_unicode_clear(text.unicode);
}

int zt_string::getsize() const
{
    if (mode == 0)
        return zt_str_getsize(text.str);
    if (mode == 1)
        return zt_unicode_getsize(text.unicode);
    return 0;
}

void zt_string::converttounicode()
{
    if (mode != 0)
        return;
    // The text is widened into a local buffer, so text.str has been read in full before
    // text.unicode is written. The mode changes last, once the 16-bit text is in place.
    unsigned short widened[ZT_STR_SIZE];
    zt_str_convertunicode(widened, text.str);
    zt_unicode_copy(text.unicode, widened);
    mode = 1;
}

// Returns the argument itself when the modes agree, otherwise temporary filled with the converted
// text. The caller must pass a fresh mode 0 string as temporary and keep it alive as long as the
// result is used. Callers check isvalid() first, so mode is 0 or 1 here.
const zt_string* zt_string::inmode(const zt_string* argument, zt_string& temporary) const
{
    if (argument->mode == mode)
        return argument;
    // The temporary is switched while still empty, so that the copy below converts straight to
    // 16-bit units.
    if (mode == 1)
        temporary.converttounicode();
    temporary.copy(*argument);
    return &temporary;
}

void zt_string::append(const zt_string* source)
{
    if (!isvalid())
        return;
    zt_string temporary;
    const zt_string* same = inmode(source, temporary);
    if (mode == 0)
        zt_str_append(text.str, same->text.str);
    else
        zt_unicode_append(text.unicode, same->text.unicode);
}

void zt_string::append(const zt_string& source) { append(&source); }

zt_string& zt_string::operator+=(const zt_string& source)
{
    append(&source);
    return *this;
}

void zt_string::append(const char* value)
{
    if (mode == 0) {
        zt_str_append(text.str, value);
    } else if (mode == 1) {
        // The append functions take text of their own width only, so the other width goes through
        // a local buffer first.
        unsigned short widened[ZT_STR_SIZE];
        zt_str_convertunicode(widened, value);
        zt_unicode_append(text.unicode, widened);
    }
}

void zt_string::append(const unsigned short* value)
{
    if (mode == 1) {
        zt_unicode_append(text.unicode, value);
    } else if (mode == 0) {
        char narrowed[ZT_STR_SIZE];
        zt_unicode_convertstr(narrowed, value);
        zt_str_append(text.str, narrowed);
    }
}

// Going through signed char gives the same number whether or not the platform's char is signed:
// byte 0xE9 is passed as -23. In mode 0 the cast in zt_str_appendchar turns it back into 0xE9.
void zt_string::append(char c) { appendchar(static_cast<signed char>(c)); }

void zt_string::appendchar(int c)
{
    if (mode == 0)
        zt_str_appendchar(text.str, c);
    else if (mode == 1)
        zt_unicode_appendchar(text.unicode, c);
}

void zt_string::append(int value) { appenddec(value); }

void zt_string::appenddec(int value)
{
    if (mode == 0)
        zt_str_appenddec(text.str, value);
    else if (mode == 1)
        zt_unicode_appenddec(text.unicode, value);
}

void zt_string::append(float value) { appendfloat(value); }

void zt_string::appendfloat(float value)
{
    if (mode == 0)
        zt_str_appendfloat(text.str, value);
    else if (mode == 1)
        zt_unicode_appendfloat(text.unicode, value);
}

int zt_string::cmp(const zt_string* other) const
{
    // An invalid mode gives 0, the same answer as for equal texts; cmpcase does likewise, and
    // operator== then gives true.
    if (!isvalid())
        return 0;
    zt_string temporary;
    const zt_string* same = inmode(other, temporary);
    if (mode == 0)
        return zt_str_cmp(text.str, same->text.str);
    return zt_unicode_cmp(text.unicode, same->text.unicode);
}

int zt_string::cmpcase(const zt_string* other) const
{
    if (!isvalid())
        return 0;
    zt_string temporary;
    const zt_string* same = inmode(other, temporary);
    if (mode == 0)
        return zt_str_cmpcase(text.str, same->text.str);
    return zt_unicode_cmpcase(text.unicode, same->text.unicode);
}

int zt_string::find(const zt_string* other) const
{
    // Here the fixed answer is -1, "not found", as 0 would mean a match at the start.
    if (!isvalid())
        return -1;
    zt_string temporary;
    const zt_string* same = inmode(other, temporary);
    if (mode == 0)
        return zt_str_find(text.str, same->text.str);
    return zt_unicode_find(text.unicode, same->text.unicode);
}

// Equality ignores case, so "Abc" equals "ABC"; use cmp for an exact test.
bool zt_string::operator==(const zt_string& other) const { return cmpcase(&other) == 0; }

bool zt_string::operator==(const char* other) const
{
    zt_string temporary(other);
    return *this == temporary;
}

bool zt_string::operator==(int other) const
{
    // The number is compared as decimal text, not by value: a string holding "007" does not equal
    // 7, although dectoint may read it as a number.
    zt_string temporary(other);
    return *this == temporary;
}

int zt_string::dectoint() const
{
    if (mode == 0)
        return zt_str_dectoint(text.str);
    if (mode == 1)
        return zt_unicode_dectoint(text.unicode);
    return 0;
}

float zt_string::dectofloat() const
{
    if (mode == 0)
        return zt_str_dectofloat(text.str);
    if (mode == 1)
        return zt_unicode_dectofloat(text.unicode);
    return 0.0f;
}
