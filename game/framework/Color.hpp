// Colour of the game's 2D items: red, green, blue and alpha, 0 to 255 by convention (not
// clamped). Opaque white by default.
#pragma once

class Color
{
public:
    int red = 255;
    int green = 255;
    int blue = 255;
    int alpha = 255;

    Color() = default;
    Color(int r, int g, int b) : red(r), green(g), blue(b) {}
    Color(int r, int g, int b, int a) : red(r), green(g), blue(b), alpha(a) {}
};
