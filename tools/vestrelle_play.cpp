// Loads a RIFF/WAVE file through the wave player, plays it for a moment and says whether
// it was ready. Usage: vestrelle-play FILE.wav. Exit code 0 when ready, 1 otherwise.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "audio/DirectSound.h"
#include "audio/riff_wave.h"

namespace {

// How long the sound plays before the tool stops it: enough to hear that it works.
constexpr DWORD kPlayMs = 400;

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: vestrelle-play FILE.wav\n");
        return 1;
    }
    std::ifstream file(argv[1], std::ios::binary);
    if (!file) {
        std::fprintf(stderr, "%s: cannot open the file\n", argv[1]);
        return 1;
    }
    std::vector<unsigned char> image((std::istreambuf_iterator<char>(file)),
                                     std::istreambuf_iterator<char>());

    // The player answers only yes or no; parsing first tells a damaged file apart from
    // a missing device, and fails fast without waiting for a device.
    audio::WaveChunks chunks;
    if (!audio::parseRiffWave(image.data(), image.size(), &chunks)) {
        std::fprintf(stderr,
                     "%s: not a RIFF/WAVE image with a format (at least %u bytes) and "
                     "samples inside its %zu bytes\n",
                     argv[1], static_cast<unsigned>(audio::kMinFormatSize), image.size());
        return 1;
    }

    HWND owner = GetDesktopWindow();
    CDirectSound player;
    if (!player.LoadFromMemory(image.data(), &owner, image.size())) {
        if (!CDirectSound::SharedDevice())
            std::fprintf(stderr, "%s: no sound device could be opened\n", argv[1]);
        else
            std::fprintf(stderr,
                         "%s: the sound device refused a buffer for this format or "
                         "for %u bytes of samples\n",
                         argv[1], static_cast<unsigned>(chunks.dataSize));
        return 1;
    }
    HRESULT played = player.Play(0, false);
    if (FAILED(played)) {
        std::fprintf(stderr, "%s: playback failed with 0x%08lx\n", argv[1],
                     static_cast<unsigned long>(played));
        return 1;
    }
    Sleep(kPlayMs);
    player.Stop();
    std::printf("ready\n");
    return 0;
}
