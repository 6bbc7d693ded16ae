// What the level text and project text files share: the statement lines they are made of.
#pragma once

struct zt_ttexteditor;

namespace zt_baseedlevelwork {
// One statement: its keyword, then its arguments in parentheses separated by commas, texts in
// double quotes. A keyword alone has no parentheses.
class statement
{
public:
    explicit statement(const char* keyword);
    statement& text(const char* value);
    statement& dec(int value);
    statement& decs(int a, int b, int c);
    statement& number(float value);
    statement& numbers(float a, float b, float c);
    // An argument left empty.
    statement& empty();
    // Appends the statement as the document's last line.
    void to(zt_ttexteditor* document);

private:
    void separate();
    char line[512];
    bool open = false;
};

// Appends an empty line.
void emptyline(zt_ttexteditor* document);
} // namespace zt_baseedlevelwork
