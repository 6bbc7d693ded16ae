// Expressions of the Vek compiler: the symbol and element readers, the expression translator
// and the statement rewriting that the compile driver applies to every line.
//
// The machine runs only plain operands, so an expression statement (an assignment a = b + c, a
// compound assignment x += 2, or any statement written with parentheses such as f(a, b+1) or
// if(a+1,==,b)) is replaced by register assembler: lines that compute each value into a
// temporary register ($d, $f or $a by the value's type, numbered from 1 within a statement) and
// the statement itself on the register that holds the value. Expressions are evaluated strictly
// from left to right, without precedence: b + c * 2 is (b + c) * 2; parentheses group.
//
// Symbols: words made of letters, digits and . _ $ @ : " ' (quoted parts belong to the word,
// blanks included), or single other characters; ";", "//" and "/*" end the text.
// Elements: a parenthesis or brace group (its symbols without the outer brackets), a word, a
// call form word{(arg),(arg)} for a word directly followed by a group, or a single symbol.
#pragma once

#include "engine/script/zt_vekrecord.hpp"

// Symbol or element n (from 0) of text into out (512 bytes): 0, or -1 and an empty out when
// there is none. An element reader that meets a group left open sets the compile error flag.
int zt_vek_lexicalgetsymbol(char* out, const char* text, int n);
int zt_vek_lexicalgetexpression(char* out, const char* text, int n);

// Translates expr, wanted as a value of type (0 int, 1 float, 2 void), appending its lines to
// the list of *linecount 512-byte cells at *lines, and leaves in out the operand that holds the
// value. More than 63 temporaries in one statement is an error: registers from 64 up hold locals.
void zt_vek_lexicalprocess(zt_tvek* vekclass, char* out, const char* expr, int type, int* linecount, char** lines);

// The rewriting of one statement line: -1 for an empty line and for the for and case forms it
// replaced, 1 when the line was replaced by the lines now pending, 0 when the driver compiles the
// line itself. The replacement lines are folded: a move into a temporary that the next line
// reads is forwarded into it, and not, neg and sqrt of a constant move are computed.
int zt_vek_lexical(zt_tvek* vekclass, char* line);
// object->method(arguments) becomes classtype_method(object, arguments) for an object bound to a
// class type; line is rewritten in place.
void zt_vek_precompileclasstype(char* line);

// Script bindings: destination (pointer), text (string), n (int); the reader's result.
int zt_gvek_lexicalgetsymbol();
int zt_gvek_lexicalgetexpression();
