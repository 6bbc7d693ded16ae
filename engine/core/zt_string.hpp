// String value class: one text buffer holding either an 8-bit text (512 bytes) or a 16-bit text
// (512 units), with a mode word saying which; at most 511 characters or units in either mode.
// A text of the other width entering a string is converted: 8-bit to 16-bit zero-extends each
// byte, 16-bit to 8-bit keeps each unit's low byte up to the first zero byte. A string never
// changes its mode except through converttounicode. Equality ignores ASCII case.
#pragma once
#include <cstddef>

#include "engine/core/zt_mem.hpp"

class zt_string
{
public:
    zt_string();
    zt_string(const zt_string* source);
    zt_string(const zt_string& source);
    zt_string(const char* text);
    zt_string(const unsigned short* text);
    zt_string(int value);
    ~zt_string() {}

    // Strings created with new live in engine memory.
    static void* operator new(std::size_t size)
    {
        return zt_mem_allocdebug(static_cast<unsigned int>(size), "zt_string.hpp", __LINE__);
    }
    static void operator delete(void* string) { zt_mem_deallocdebug(string, "zt_string.hpp", __LINE__); }

    // Copies keep this string's mode and convert the source when its width differs; a source
    // string whose mode is not 1 is read as 8-bit text.
    void copy(const zt_string* source);
    void copy(const zt_string& source);
    void copy(const char* text);
    void copy(const unsigned short* text);
    void copy(int value);
    zt_string& operator=(const zt_string& source);
    zt_string& operator=(const char* text);
    zt_string& operator=(int value);

    // Character or unit at index; 0 beyond the text's buffer.
    int getchar(int index) const;
    int operator[](int index) const { return getchar(index); }
    void clear();
    int getsize() const;
    char* getstrbuffer() { return text.str; }
    unsigned short* getunicodebuffer() { return text.unicode; }
    int isunicode() const { return mode == 1 ? 1 : 0; }
    // Widens an 8-bit text in place and switches to 16-bit mode; there is no way back.
    void converttounicode();

    // Appends cut the result at 511 characters or units.
    void append(const zt_string* source);
    void append(const zt_string& source);
    zt_string& operator+=(const zt_string& source);
    void append(const char* text);
    void append(const unsigned short* text);
    // The byte is taken as signed: in 16-bit mode 0xE9 becomes the unit 0xFFE9.
    void append(char c);
    void appendchar(int c);
    void append(int value);
    void appenddec(int value);
    void append(float value);
    void appendfloat(float value);

    // cmp gives 0 when equal, else -1; cmpcase ignores ASCII case and gives 1, 0 or -1; find gives
    // the index of the first exact occurrence or -1.
    int cmp(const zt_string* other) const;
    int cmpcase(const zt_string* other) const;
    int find(const zt_string* other) const;
    bool operator==(const zt_string& other) const;
    bool operator!=(const zt_string& other) const { return !(*this == other); }
    bool operator==(const char* other) const;
    bool operator!=(const char* other) const { return !(*this == other); }
    bool operator==(int other) const;
    bool operator!=(int other) const { return !(*this == other); }

    int dectoint() const;
    float dectofloat() const;

private:
    // The argument itself when it has this string's mode, else temporary holding its converted
    // copy.
    const zt_string* inmode(const zt_string* argument, zt_string& temporary) const;
    bool isvalid() const { return mode == 0 || mode == 1; }

    union
    {
        char str[1024];
        unsigned short unicode[512];
    } text;
    int mode; // 0 8-bit text, 1 16-bit text
};
