/*
 * Tests the text helpers that take apart lines such as "v -2.5 2.3 0.0". keywordOf and restOf
 * split a line into its first word and its trimmed remainder, and splitOn cuts on one separator.
 * trimLineEnd drops a line ending, elementAt resolves 1-based and negative indices into a list,
 * and toFloat and toInt parse numbers with fixed rules for prefixes, ranges and errors.
 */
#include "objl/text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using objl::Vector2;
using objl::Vector3;

TEST(ObjTextTest, KeywordOf) {
    struct Case {
        const char* line;
        const char* keyword;
    };
    // Only spaces and tabs delimit the keyword, so a trailing \r stays part of it ("newmtl\r"). A
    // blank or all-space line yields an empty keyword.
    const Case cases[] = {
        {"\tNs 32", "Ns"},
        {"v", "v"},
        {"", ""},
        {"   ", ""},
        {"newmtl\r", "newmtl\r"},
        {"v  -2.5 2.3 0.0", "v"},
        {"  \t f 1 2 3", "f"},
        {"usemtl\tred", "usemtl"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(objl::keywordOf(c.line), c.keyword);
    }
}

TEST(ObjTextTest, RestOf) {
    struct Case {
        const char* line;
        const char* rest;
    };
    // Spaces and tabs are trimmed at both ends and inner runs are kept ("two  words"). \r counts
    // as text here, so "1 2 3\r" keeps it.
    const Case cases[] = {
        {"v  -2.5000 2.3698 0.0000", "-2.5000 2.3698 0.0000"},
        {"f 1/1/1 2/2/1 3/3/1 ", "1/1/1 2/2/1 3/3/1"},
        {"usemtl", ""},
        {"", ""},
        {" \t ", ""},
        {"usemtl \t", ""},
        {"Ka 1 2 3\r", "1 2 3\r"},
        {"\tKd\t0.5 0.5\t", "0.5 0.5"},
        {"g  two  words  ", "two  words"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(objl::restOf(c.line), c.rest);
    }
}

TEST(ObjTextTest, SplitOn) {
    struct Case {
        const char* text;
        char separator;
        std::vector<std::string> pieces;
    };
    // Adjacent separators give empty pieces and empty text gives none. One trailing separator adds
    // no piece ("1/" gives {"1"}), but "1//" gives {"1", ""}. Only the given character splits, so
    // "1\t2" stays whole.
    const Case cases[] = {
        {"2/2/1", '/', {"2", "2", "1"}},
        {"3//1", '/', {"3", "", "1"}},
        {"7", '/', {"7"}},
        {"", '/', {}},
        {"/", '/', {""}},
        {"1/", '/', {"1"}},
        {"1//", '/', {"1", ""}},
        {"/1", '/', {"", "1"}},
        {"a  b", ' ', {"a", "", "b"}},
        {"1 2 3\r", ' ', {"1", "2", "3\r"}},
        {"1\t2 3", ' ', {"1\t2", "3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(objl::splitOn(c.text, c.separator), c.pieces);
    }
}

TEST(ObjTextTest, TrimLineEnd) {
    struct Case {
        std::string text;
        std::string trimmed;
    };
    // A \r inside the text stays, and "\r\n\n" comes back unchanged because it does not end in
    // "\r\n".
    const Case cases[] = {
        {"name\r\n", "name"},
        {"\r", "\r"},
        {"\r\n\n", "\r\n\n"},
        {"", ""},
        {"a b \r", "a b "},
        {"a\rb", "a\rb"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(objl::trimLineEnd(c.text), c.trimmed);
    }
}

TEST(ObjTextTest, ElementAtCountsFromOneAndFromTheEnd) {
    const std::vector<Vector3> list = {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
    struct Case {
        const char* index;
        float x;
    };
    // For three elements, "-1" is the last and "-2" gives 3 - 2 = 1, the second element (x = 2).
    // "2abc" uses only its leading number.
    const Case cases[] = {{"1", 1}, {"3", 3}, {"-1", 3}, {"-2", 2}, {"-3", 1}, {"2abc", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(objl::elementAt(list, c.index).x, c.x);
    }
    const std::vector<Vector2> uvs = {{0.25f, 0.5f}};
    EXPECT_EQ(objl::elementAt(uvs, "-1").y, 0.5f);
}

TEST(ObjTextTest, ElementAtNeverReadsOutsideTheList) {
    const std::vector<Vector3> list = {{1, 0, 0}, {2, 0, 0}};
    // For two elements, 0, 3 and -3 fall outside. The int extremes are rejected too.
    for (const char* index : {"0", "3", "-3", "2147483647", "-2147483648"}) {
        SCOPED_TRACE(index);
        EXPECT_THROW(objl::elementAt(list, index), std::out_of_range);
    }
    EXPECT_THROW(objl::elementAt(std::vector<Vector3>(), "1"), std::out_of_range);
    // Text with no number throws invalid_argument, which is kept apart from out_of_range.
    EXPECT_THROW(objl::elementAt(list, ""), std::invalid_argument);
    EXPECT_THROW(objl::elementAt(list, "x"), std::invalid_argument);
}

TEST(ObjTextTest, ToFloatReadsTheLongestNumberPrefix) {
    struct Case {
        const char* text;
        float value;
    };
    // Leading whitespace, including \r and \n, is skipped. Reading stops where the number can no
    // longer grow, so "1e3x" gives 1000 and "1e" gives 1. Hex, hex-float, inf and nan forms are
    // read, and the subnormal 1e-40 is kept.
    const Case cases[] = {
        {"0.3412\r", 0.3412f},
        {"0.3412", 0.3412f},
        {"  -2.5", -2.5f},
        {"\t\r\n1", 1.0f},
        {"+7", 7.0f},
        {"1e3x", 1000.0f},
        {"1e", 1.0f},
        {".5", 0.5f},
        {"5.", 5.0f},
        {"-0", -0.0f},
        {"0x10", 16.0f},
        {"-0x1p-1", -0.5f},
        {"1.0000001", 1.0000001f},
        {"3.4028234e38", 3.4028234e38f},
        {"1e-40", 1e-40f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(objl::toFloat(c.text), c.value);
    }
    EXPECT_TRUE(std::signbit(objl::toFloat("-0")));
    EXPECT_TRUE(std::isinf(objl::toFloat("inf")));
    EXPECT_TRUE(std::isinf(objl::toFloat("-Infinity")));
    EXPECT_TRUE(std::isnan(objl::toFloat("nan")));
}

TEST(ObjTextTest, ToFloatRoundsFromDouble) {
    // Just above 1 + 2^-24, the midpoint between the floats 1 and 1 + 2^-23: read
    // straight into a float it would round up, but as a double it becomes exactly the
    // midpoint, which then rounds to even, to 1.0.
    EXPECT_EQ(objl::toFloat("1.00000005960464477539930798941"), 1.0f);
}

TEST(ObjTextTest, ToFloatRejects) {
    struct Case {
        const char* text;
        bool outOfRange;
    };
    // Input with no digits throws invalid_argument. A value beyond the largest float (about
    // 3.4e38) or below the smallest subnormal (about 1.4e-45, so 1e-50 fails) throws out_of_range.
    const Case cases[] = {
        {"", false},     {" ", false},        {"abc", false},     {"-", false},
        {"+-1", false},  {"--1", false},      {".", false},       {"e5", false},
        {"\r", false},   {"1e999", true},     {"-1e999", true},   {"1e39", true},
        {"1e-400", true}, {"1e-50", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        if (c.outOfRange) {
            EXPECT_THROW(objl::toFloat(c.text), std::out_of_range);
        } else {
            EXPECT_THROW(objl::toFloat(c.text), std::invalid_argument);
        }
    }
    // An exponent far out of range still gives zero when the mantissa is zero, so this is not a
    // range error.
    EXPECT_EQ(objl::toFloat("0e-999"), 0.0f);
}

TEST(ObjTextTest, ToInt) {
    struct Case {
        const char* text;
        int value;
    };
    // Reading stops at '/' or '.', so "6/7" gives 6 and "8.9" gives 8. Leading whitespace such as
    // \r is skipped.
    const Case cases[] = {
        {"12", 12},          {"-3", -3},    {"+4", 4},    {" 5", 5},
        {"6/7", 6},          {"8.9", 8},    {"\r2", 2},   {"2147483647", 2147483647},
        {"-2147483648", std::numeric_limits<int>::min()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(objl::toInt(c.text), c.value);
    }
    // A sign alone, or anything that starts with a non-digit after whitespace, has no number.
    for (const char* text : {"", "x1", "-", "+", "/1", " "}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(objl::toInt(text), std::invalid_argument);
    }
    // Values just past either int bound are out of range, as are values far beyond any integer
    // type.
    for (const char* text : {"2147483648", "-2147483649", "99999999999999999999999"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(objl::toInt(text), std::out_of_range);
    }
}

}  // namespace
