#pragma once
// The small text functions with which the OBJ and MTL readers cut their lines, and the
// number conversion both use. A blank is a space or a tab only: carriage returns and
// line feeds are ordinary characters here.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "objl/obj_types.h"

namespace objl {

// The line's first word; empty for an empty or all-blank line.
std::string keywordOf(std::string_view line);
// The line after its first word, trimmed of blanks at both ends; empty when the line
// has one word or none.
std::string restOf(std::string_view line);
// Pieces between separators: two separators in a row give an empty piece, a leading
// separator a leading empty piece; a single trailing separator adds nothing and an
// empty text gives no pieces.
std::vector<std::string> splitOn(std::string_view text, char separator);
// The element that an OBJ index names: 1 is the first, -1 the last read so far.
// Throws std::invalid_argument for an unreadable index and std::out_of_range for 0 or
// an index beyond the list.
Vector2 elementAt(const std::vector<Vector2>& list, std::string_view indexText);
Vector3 elementAt(const std::vector<Vector3>& list, std::string_view indexText);
// The text without trailing carriage returns and line feeds; a text made only of them
// is returned unchanged.
std::string trimLineEnd(std::string_view text);

// Number conversion: leading white space is skipped and the longest prefix that forms a
// decimal number is read (the rest is ignored), in double precision, then rounded to
// float. Throws std::invalid_argument when the text does not start with a number and
// std::out_of_range when the value is too large for a float, or not zero but too small
// to be anything but zero.
float toFloat(std::string_view text);
// The same for a base-10 signed 32-bit integer (optional sign, then digits).
int toInt(std::string_view text);

// View forms of the functions above, for the readers' inner loops: the results point
// into `line`.
std::string_view keywordView(std::string_view line);
std::string_view restView(std::string_view line);
std::string_view trimLineEndView(std::string_view text);

// Walks the pieces that splitOn would return, without allocating.
class PieceSplitter {
public:
    PieceSplitter(std::string_view text, char separator) : text_(text), separator_(separator) {}
    // The next piece, or false when there is none.
    bool next(std::string_view* piece);

private:
    std::string_view text_;
    std::size_t position_ = 0;
    char separator_;
};

// The position in a list of `size` elements that OBJ index `index` names; throws
// std::out_of_range, naming `what` ("position", "texture coordinate", "normal"), for 0
// and for indices beyond the list.
std::size_t resolveIndex(int index, std::size_t size, const char* what);

}  // namespace objl
