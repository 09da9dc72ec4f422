#pragma once
// The values that the developer programs take on their command lines, each read whole:
// a number that overflows or has junk after it is no value, never a wrapped or
// shortened one.
#include <string>
#include <vector>

// Parses "WxH" into `width` and `height`, each a whole decimal number from 1 to the
// largest int (blanks and a sign before each number are taken, as strtol takes them).
bool parseSize(const char* text, int* width, int* height);

// Parses a whole decimal number from 1 to the largest int, as parseSize reads each side.
bool parseWholeNumber(const char* text, int* count);

// Parses a finite number of seconds as strtod reads it, the whole text.
bool parseSeconds(const char* text, double* seconds);

// What the frame tool is asked to draw.
struct FrameArgs {
    double time = 0.0;  // seconds since the start
    int width = 0;
    int height = 0;
    int frames = 0;    // 0: one picture to `out`; else that many into `outDir`
    double fps = 0.0;  // the sequence's frames a second; 0 when not given
    std::string out;
    std::string outDir;
};

enum class FrameArgsVerdict {
    Draw,     // `args` says what to draw
    Usage,    // an option it does not know, one without its value, or no complete form
    Refused,  // a value its option cannot take: `refusal` names it in one line
};

// Reads the frame tool's words (after the program name): "--time T --size WxH --out
// FILE" or "--time T --size WxH --frames N --fps F --out-dir DIR". The frame times of a
// sequence, T + k / F for each of its N frames, must all be finite.
FrameArgsVerdict readFrameArgs(const std::vector<std::string>& words, FrameArgs* args, std::string* refusal);
