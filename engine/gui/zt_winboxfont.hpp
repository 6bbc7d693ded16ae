// The toolkit's fonts: pictures of the characters 32 to 127 in equal cells (state fields font
// and nbfont of ptr_twinbox), measured, printed on the 2D screen (plain, coloured as Vek source,
// masked, with shadow and relief effects) and edited in place by a line input, either in a loop
// of its own or one frame at a time inside a caller's loop. Colours are RGB565 values; the codes
// -1 to -4 colour the text as Vek source starting in code, comment, string or character constant.
#pragma once

struct zt_tbitmap;

// Appends a font made from the picture (which the font then owns); its index, -1 for no picture.
int zt_winbox_insertfont(zt_tbitmap* picture, int sizex, int sizey, int type);
void zt_winbox_freefont();
// A font of another type or an index outside the table refuses the picture and frees it.
void zt_winbox_replacefont(zt_tbitmap* picture, int sizex, int sizey, int index, int type);
int zt_winbox_getnamedfont(const char* name);
char* zt_winbox_getfontname(int index);
int zt_winbox_getfontsizex(int index);
int zt_winbox_getfontsizey(int index);
int zt_winbox_getfonttype(int index);
// The advance of a character; codes outside 32 to 127 advance as ".".
int zt_winbox_getfontcellsize(int index, int character);
int zt_winbox_getfonttextsize(int index, const char* text);

// The Vek colouring state after character index of the text: 0 code, 1 comment, 2 string, 3
// character constant.
int zt_winbox_syntaxstep(int state, const char* text, int index);

void zt_winbox_printfont(const char* text, int x, int y, int font, int colour);
// flags: 1 underline, 2 bold, 4 engraved, 8 shadow, 16 relief (the first of 2 to 16 alone);
// -1 as darkcolour is color0, -1 as lightcolour color3.
void zt_winbox_printfontextended(const char* text, int x, int y, int font, int colour, int darkcolour, int lightcolour,
                                 int flags);
void zt_winbox_printpasswordfont(const char* text, int x, int y, int font, int colour);

// Edits the 512-byte buffer in a field of length + 2 cells until Enter, Escape or a left click.
void zt_winbox_inputfont(char* buffer, int length, int x, int y, int bgcolour, int font, int colour);
void zt_winbox_inputpasswordfont(char* buffer, int length, int x, int y, int bgcolour, int font, int colour);
// One frame of input at the end of the text; 1 when Enter was read in this frame.
int zt_winbox_inputfontdynamic(char* buffer, int length, int x, int y, int bgcolour, int font, int colour);

int zt_gwinbox_insertfont();
int zt_gwinbox_freefont();
int zt_gwinbox_getnamedfont();
void* zt_gwinbox_getfontname();
int zt_gwinbox_replacefont();
int zt_gwinbox_getfontsizex();
int zt_gwinbox_getfontsizey();
int zt_gwinbox_getfonttype();
int zt_gwinbox_getfontcellsize();
int zt_gwinbox_getfonttextsize();
int zt_gwinbox_printfont();
int zt_gwinbox_printfontextended();
int zt_gwinbox_inputfont();
int zt_gwinbox_inputfontdynamic();
int zt_gwinbox_printpasswordfont();
int zt_gwinbox_inputpasswordfont();
