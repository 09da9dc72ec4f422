// The RIFF/WAVE parse of the wave player: chunk order, pad bytes, the format size rule,
// empty and missing data, and bounds. Images are built exactly to size on the heap, so
// a read past them is caught by AddressSanitizer in the native build.
#include "audio/riff_wave.h"

#include <gtest/gtest.h>

#include "audio/wave_images.h"

namespace {

using wave_images::Chunk;
using wave_images::pcmFormat;
using wave_images::riff;
using wave_images::samples;

// A format chunk whose payload is pcmFormat of the given size; 16 is the usual PCM header.
Chunk fmt(std::size_t size = 16) { return {"fmt ", pcmFormat(size)}; }
// With the default of -1, the header carries the real payload length. Any other value is written
// into the header while the payload stays `count` bytes.
Chunk data(std::size_t count, std::int64_t declared = -1) {
    return {"data", samples(count), declared};
}
// A chunk under any id, which the parse is expected to step over.
Chunk other(const char* id, std::size_t count, std::int64_t declared = -1) {
    return {id, samples(count), declared};
}

// As `formatChunk`, marks a case in which the parse must fail; `dataChunk` is then unused.
constexpr int kFails = -1;
// How the test tells the parse the image's length.
enum class Length { Exact, Unknown };

// The two indexes point into `chunks`, and through payloadOffsets into the built image. riffSize
// of -1 lets riff() compute it. padLast false drops the pad byte after an odd last chunk.
struct Case {
    const char* name;
    std::vector<Chunk> chunks;
    int formatChunk;  // index of the chunk that gives the format, or kFails
    int dataChunk;    // index of the chunk that gives the samples
    std::int64_t riffSize = -1;
    Length length = Length::Exact;
    bool padLast = true;
};

TEST(RiffWave, FindsFormatAndSamplesOrFails) {
    // RIFF sizes count from "WAVE": 4 + 24 (a 16-byte format chunk with its 8-byte header) = 28
    // ends the RIFF just after the format. The cases add 4 to stop mid-header, and 8 + 7 to stop
    // one byte short of the 8 samples. "data runs past the image though the RIFF size covers it"
    // shows the image length bounds the parse even when the RIFF size claims more.
    const Case cases[] = {
        {"format then data", {fmt(), data(10)}, 0, 1},
        {"data then format", {data(10), fmt()}, 1, 0},
        {"other chunks are skipped", {other("LIST", 6), fmt(), other("fact", 4), data(10)}, 1, 3},
        {"odd chunk is followed by a pad byte", {other("LIST", 3), fmt(), data(5)}, 1, 2},
        {"odd data before the format", {data(5), other("junk", 1), fmt()}, 2, 0},
        {"14-byte format is enough", {fmt(14), data(4)}, 0, 1},
        {"18-byte format", {fmt(18), data(4)}, 0, 1},
        {"12-byte format fails though data follows", {fmt(12), data(10)}, kFails, 0},
        {"12-byte format after data fails", {data(10), fmt(12)}, kFails, 0},
        {"second format is skipped", {fmt(16), fmt(12), data(6)}, 0, 2},
        {"no data chunk", {fmt(), other("LIST", 4)}, kFails, 0},
        {"no format chunk", {data(10)}, kFails, 0},
        {"no chunks", {}, kFails, 0},
        {"empty data before the format does not complete", {data(0), fmt()}, kFails, 0},
        {"empty data before the format, samples later", {data(0), fmt(), data(6)}, 1, 2},
        {"empty data after the format completes", {fmt(), data(0)}, 0, 1},
        {"later data replaces earlier before the format", {data(4), data(6), fmt()}, 2, 1},
        {"parse ends once complete", {fmt(), data(4), other("junk", 2, 1000)}, 0, 1},
        {"last odd data without its pad byte", {fmt(), data(5)}, 0, 1, -1, Length::Exact, false},
        {"data runs past the image", {fmt(), data(10, 100)}, kFails, 0},
        {"data runs past the image though the RIFF size covers it",
         {fmt(), data(10, 100)}, kFails, 0, 4 + 24 + 8 + 100},
        {"skipped chunk runs past the image", {other("LIST", 4, 1000), fmt(), data(4)}, kFails, 0},
        {"chunk size near 4 GiB does not wrap",
         {fmt(), other("LIST", 4, 0xFFFFFFF8), data(4)}, kFails, 0},
        {"RIFF size ends before the data", {fmt(), data(8)}, kFails, 0, 4 + 24},
        {"RIFF size ends before the data, length unknown",
         {fmt(), data(8)}, kFails, 0, 4 + 24, Length::Unknown},
        {"RIFF size cuts a chunk header", {fmt(), data(8)}, kFails, 0, 4 + 24 + 4},
        {"RIFF size cuts the data", {fmt(), data(8)}, kFails, 0, 4 + 24 + 8 + 7},
        {"length unknown, RIFF size honest", {fmt(), data(8)}, 0, 1, -1, Length::Unknown},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Builds the image, with the case's RIFF size and pad choice.
        wave_images::Image image = riff(c.chunks, c.riffSize, c.padLast);
        // With kUnknownImageSize, only the RIFF size in the header bounds the parse. That is why
        // an honest size succeeds and a short one fails.
        std::size_t length =
            c.length == Length::Exact ? image.bytes.size() : audio::kUnknownImageSize;
        audio::WaveChunks out;
        out.dataSize = 77;  // must be cleared on failure
        bool ok = audio::parseRiffWave(image.bytes.data(), length, &out);
        // On failure, all four outputs must be reset, including a dataSize set beforehand.
        if (c.formatChunk == kFails) {
            EXPECT_FALSE(ok);
            EXPECT_EQ(out.format, nullptr);
            EXPECT_EQ(out.data, nullptr);
            EXPECT_EQ(out.dataSize, 0u);
            EXPECT_EQ(out.formatSize, 0u);
            continue;
        }
        ASSERT_TRUE(ok);
        const unsigned char* base = image.bytes.data();
        // On success, the pointers must point into the caller's own bytes at the chunk's payload,
        // not at a copy. The sizes are the real payload lengths, 0 for an empty data chunk after
        // the format.
        EXPECT_EQ(out.format, base + image.payloadOffsets[c.formatChunk]);
        EXPECT_EQ(out.formatSize, c.chunks[c.formatChunk].payload.size());
        EXPECT_EQ(out.data, base + image.payloadOffsets[c.dataChunk]);
        EXPECT_EQ(out.dataSize, c.chunks[c.dataChunk].payload.size());
    }
}

struct HeaderCase {
    const char* name;
    std::vector<unsigned char> bytes;
};

TEST(RiffWave, RejectsWhatIsNotARiffWaveHeader) {
    std::vector<unsigned char> good = riff({fmt(), data(4)}).bytes;
    std::vector<unsigned char> notRiff = good;
    // The identifier is compared case-sensitively, so "rIFF" fails.
    notRiff[0] = 'r';
    std::vector<unsigned char> notWave = good;
    // Byte 11 is the last letter of "WAVE".
    notWave[11] = 'X';
    const HeaderCase cases[] = {
        {"lower-case riff", notRiff},
        {"form type other than WAVE", notWave},
        {"shorter than the header", {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V'}},
        {"empty", {}},
    };
    // Each case checks both the false answer and that no data pointer is left set.
    for (const HeaderCase& c : cases) {
        SCOPED_TRACE(c.name);
        audio::WaveChunks out;
        EXPECT_FALSE(audio::parseRiffWave(c.bytes.data(), c.bytes.size(), &out));
        EXPECT_EQ(out.data, nullptr);
    }
    audio::WaveChunks out;
    // Null bytes with a nonzero length fail.
    EXPECT_FALSE(audio::parseRiffWave(nullptr, 100, &out));
}

// Every prefix of a good image, its RIFF size still claiming the whole: the parse reads
// only the prefix and succeeds exactly when the prefix holds all of the samples.
TEST(RiffWave, EveryTruncationStaysInsideTheBytesGiven) {
    // Layout: a 12-byte header, then LIST (8 + 3 + pad), fmt (8 + 16), and data (8 + 9 + pad), for
    // 66 bytes. The samples start at 56, so samplesEnd is 65.
    wave_images::Image whole = riff({other("LIST", 3), fmt(), data(9)});
    std::size_t samplesEnd = whole.payloadOffsets[2] + 9;
    // All 67 lengths from 0 through 66. The 65-byte prefix succeeds without the final pad byte.
    for (std::size_t length = 0; length <= whole.bytes.size(); ++length) {
        SCOPED_TRACE(length);
        // Each prefix gets its own heap block that ends exactly at `length`, so a read past it is
        // caught.
        std::vector<unsigned char> prefix(whole.bytes.begin(), whole.bytes.begin() + length);
        audio::WaveChunks out;
        EXPECT_EQ(audio::parseRiffWave(prefix.data(), prefix.size(), &out),
                  length >= samplesEnd);
    }
}

}  // namespace
