/*
 * Cuts OBJ/MTL lines into a first word and the trimmed rest, splits text into pieces, and turns
 * text into floats, ints and list positions. The view functions do the scanning over blanks; the
 * string functions copy their results, and splitOn collects what PieceSplitter walks. toFloat
 * reads decimals with std::from_chars in double precision, hands hexadecimal text to strtod, then
 * rounds to float, while toInt gathers digits itself. Both throw std::invalid_argument or
 * std::out_of_range with the text quoted.
 */
#include "objl/text.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <stdexcept>
#include <system_error>

namespace objl {
namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// The white space that the standard conversions skip before a number.
bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Wraps text in double quotes for error messages, showing a carriage return as \r and any other
// control character as ?, so a message stays on one printable line.
std::string quoted(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '\r') {
            out += "\\r";
        } else if (static_cast<unsigned char>(c) < 0x20) {
            out += '?';
        } else {
            out += c;
        }
    }
    out += '"';
    return out;
}

[[noreturn]] void throwNotANumber(std::string_view text) {
    throw std::invalid_argument("cannot read a number from " + quoted(text));
}

[[noreturn]] void throwOutOfRange(std::string_view text) {
    throw std::out_of_range("number out of range: " + quoted(text));
}

// Whether the mantissa of the number at [first, last) has a digit other than 0.
bool hasNonZeroMantissa(const char* first, const char* last) {
    for (const char* p = first; p != last; ++p) {
        if (*p == 'e' || *p == 'E') break;
        // Digits after the exponent mark do not count: "0e5" gives false, "0.001e-400" gives true.
        if (*p >= '1' && *p <= '9') return true;
    }
    return false;
}

// Hexadecimal floats are rare enough to leave to strtod, which reads them in the same
// longest-prefix manner.
double readHexDouble(std::string_view text, std::string_view original) {
    // strtod needs a terminated string, which a view does not provide, so the text is copied
    // first.
    std::string copy(text);
    char* end = nullptr;
    errno = 0;
    double value = std::strtod(copy.c_str(), &end);
    if (end == copy.c_str()) throwNotANumber(original);
    // ERANGE is treated as an error here only when the result overflowed to infinity.
    if (errno == ERANGE && std::isinf(value)) throwOutOfRange(original);
    return value;
}

}  // namespace

std::string_view keywordView(std::string_view line) {
    std::size_t start = 0;
    while (start < line.size() && isBlank(line[start])) ++start;
    std::size_t end = start;
    while (end < line.size() && !isBlank(line[end])) ++end;
    return line.substr(start, end - start);
}

std::string_view restView(std::string_view line) {
    std::size_t a = 0;
    while (a < line.size() && isBlank(line[a])) ++a;
    std::size_t b = a;
    while (b < line.size() && !isBlank(line[b])) ++b;
    std::size_t c = b;
    while (c < line.size() && isBlank(line[c])) ++c;
    if (c >= line.size()) return std::string_view();
    // line[c] is not blank, so the trimming loop below stops at or after c and never runs below
    // it.
    std::size_t d = line.size();
    while (isBlank(line[d - 1])) --d;
    return line.substr(c, d - c);
}

std::string_view trimLineEndView(std::string_view text) {
    std::size_t end = text.size();
    while (end > 0 && (text[end - 1] == '\r' || text[end - 1] == '\n')) --end;
    return end == 0 ? text : text.substr(0, end);
}

bool PieceSplitter::next(std::string_view* piece) {
    // A position at the end means no more pieces: "1//3" on '/' gives "1", "" and "3", and "a/"
    // gives only "a".
    if (position_ >= text_.size()) return false;
    const std::size_t end = text_.find(separator_, position_);
    if (end == std::string_view::npos) {
        // The last piece: it exists because it is not empty.
        *piece = text_.substr(position_);
        position_ = text_.size();
        return true;
    }
    // Every separator closes the piece before it, empty or not.
    *piece = text_.substr(position_, end - position_);
    position_ = end + 1;
    return true;
}

std::string keywordOf(std::string_view line) {
    return std::string(keywordView(line));
}

std::string restOf(std::string_view line) {
    return std::string(restView(line));
}

std::vector<std::string> splitOn(std::string_view text, char separator) {
    std::vector<std::string> pieces;
    PieceSplitter splitter(text, separator);
    std::string_view piece;
    while (splitter.next(&piece)) pieces.emplace_back(piece);
    return pieces;
}

std::string trimLineEnd(std::string_view text) {
    return std::string(trimLineEndView(text));
}

float toFloat(std::string_view text) {
    const char* p = text.data();
    const char* const end = p + text.size();
    while (p != end && isSpace(*p)) ++p;
    const char* const numberStart = p;
    bool negative = false;
    // from_chars takes no '+' and no hexadecimal prefix; the standard conversion takes
    // both, so they are handled here.
    if (p != end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    // A second sign, as in "+-1", is refused; without this check from_chars would read "-1" after
    // the stripped '+'.
    if (p != end && (*p == '+' || *p == '-')) throwNotANumber(text);
    double value = 0.0;
    if (end - p >= 2 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
        // The text is passed from numberStart, sign included, so strtod applies the sign itself.
        value = readHexDouble(std::string_view(numberStart, static_cast<std::size_t>(end - numberStart)),
                              text);
    } else {
        const std::from_chars_result result = std::from_chars(p, end, value);
        if (result.ec == std::errc::invalid_argument) throwNotANumber(text);
        if (result.ec == std::errc::result_out_of_range) throwOutOfRange(text);
        // A 0 read from a mantissa with a nonzero digit, such as "1e-400", is refused as too
        // small.
        if (value == 0.0 && hasNonZeroMantissa(p, result.ptr)) throwOutOfRange(text);
        if (negative) value = -value;
    }
    const float single = static_cast<float>(value);
    // Rounding to float can fail where the double did not: "1e39" becomes infinity and "1e-50"
    // becomes zero, and both throw out_of_range.
    if (std::isinf(single) && !std::isinf(value)) throwOutOfRange(text);
    if (single == 0.0f && value != 0.0) throwOutOfRange(text);
    return single;
}

int toInt(std::string_view text) {
    const char* p = text.data();
    const char* const end = p + text.size();
    while (p != end && isSpace(*p)) ++p;
    bool negative = false;
    if (p != end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    // A sign with no digit after it is not a number; text after the digits is ignored, so "12abc"
    // reads as 12.
    if (p == end || !isDigit(*p)) throwNotANumber(text);
    // Accumulated as a negative number so that the most negative int fits.
    constexpr std::int64_t kLimit = static_cast<std::int64_t>(std::numeric_limits<int>::max()) + 1;
    // kLimit is 2147483648, one more than the largest int; the magnitude is gathered as a positive
    // int64 and may equal it only for a negative number.
    std::int64_t magnitude = 0;
    bool tooLarge = false;
    for (; p != end && isDigit(*p); ++p) {
        // Past kLimit the digits are still consumed but no longer added, so the int64 never
        // overflows however long the number is.
        if (!tooLarge) {
            magnitude = magnitude * 10 + (*p - '0');
            if (magnitude > kLimit) tooLarge = true;
        }
    }
    // "-2147483648" reaches exactly kLimit and returns the smallest int; "2147483648" throws.
    if (tooLarge || (!negative && magnitude == kLimit)) throwOutOfRange(text);
    return static_cast<int>(negative ? -magnitude : magnitude);
}

std::size_t resolveIndex(int index, std::size_t size, const char* what) {
    // Negative indices count back from the end: -1 with size 5 gives 4. Negating in int64 keeps
    // the smallest int from overflowing.
    if (index < 0 && static_cast<std::size_t>(-static_cast<std::int64_t>(index)) <= size)
        return size - static_cast<std::size_t>(-static_cast<std::int64_t>(index));
    // Positive indices are 1-based: 1 gives 0 and size gives size - 1; 0 matches neither branch
    // and throws.
    if (index > 0 && static_cast<std::size_t>(index) <= size)
        return static_cast<std::size_t>(index) - 1;
    throw std::out_of_range(std::string(what) + " index " + std::to_string(index) +
                            " is out of range (" + std::to_string(size) + " read so far)");
}

Vector2 elementAt(const std::vector<Vector2>& list, std::string_view indexText) {
    return list[resolveIndex(toInt(indexText), list.size(), "element")];
}

Vector3 elementAt(const std::vector<Vector3>& list, std::string_view indexText) {
    return list[resolveIndex(toInt(indexText), list.size(), "element")];
}

}  // namespace objl
