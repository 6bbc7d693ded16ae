// The values of the paint tool's "Create video" dialog and the rules they follow, apart from
// the dialog so that they can be checked on their own.
#pragma once
#include <cstdint>

struct zt_tskenovideo
{
    int32_t crunch;         // video crunch level of the output, 0 to 10
    int32_t lostfactor;     // quantization of the lossy levels
    int32_t framepersecond; // of input and output
    int32_t komaxperframe;  // budget per frame in units of 1024 bytes; 0 no limit
    int32_t sizex, sizey;   // output size; 0 in either: the input's
    int32_t soundfrequency; // 0: the input's
    int32_t startframe, endframe;
    char input[512];
    char output[512];
};

// The values of a new dialog.
void zt_skeno_videodefaults(zt_tskenovideo* v);
// The budget of a CD-Rom preset of that speed: speed x 100 / frame rate; without a frame rate
// the budget stays as it is.
int zt_skeno_videobudget(int speed, int framepersecond, int budget);
// A typed sound frequency snapped down to 44100, 22050, 16000, 11025 or 8000, or 0 below 8000.
int zt_skeno_videosnapfrequency(int frequency);
// Keeps start <= end by pulling the field that changed back to the other.
void zt_skeno_videoorderframes(zt_tskenovideo* v, bool startchanged);
// Frames start to end are converted; both 0 convert them all.
bool zt_skeno_videoframewanted(const zt_tskenovideo* v, int frame);
