// Every malformed input fails with an error of the standard kind that names the line,
// and never reads outside a list (the Linux build runs this under AddressSanitizer).
#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <string>

#include "objl/model_importer.h"

namespace {

// Which standard exception a case must throw: invalid_argument for text that cannot be read,
// out_of_range for a number or index beyond what is allowed.
enum class Kind { InvalidArgument, OutOfRange };

struct Case {
    const char* name;
    const char* obj;
    Kind kind;
    // Text that the exception message must begin with.
    const char* where;
};

const char* const kTriangle = "v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nvn 0 0 1\n";

class MalformedObjTest : public testing::TestWithParam<Case> {};

TEST_P(MalformedObjTest, FailsCleanly) {
    const Case& c = GetParam();
    objl::ModelImporter importer;
    std::ostringstream progress;
    importer.setProgressOutput(&progress);
    std::string message;
    // Stays InvalidArgument unless the out_of_range handler runs; any other exception type leaves
    // the test body and fails it.
    Kind kind = Kind::InvalidArgument;
    try {
        importer.importModelText(std::string(kTriangle) + c.obj, "newmtl m\nKd 1 x 0\n");
        FAIL() << "import did not fail";
    } catch (const std::invalid_argument& e) {
        message = e.what();
    } catch (const std::out_of_range& e) {
        kind = Kind::OutOfRange;
        message = e.what();
    }
    EXPECT_EQ(kind, c.kind) << message;
    // rfind from position 0 returns 0 only when the message starts with c.where.
    EXPECT_EQ(message.rfind(c.where, 0), 0u) << message;
}

const Case kCases[] = {
    {"v_two_numbers", "v 1 2\n", Kind::InvalidArgument, "OBJ line 6:"},
    {"v_trailing_blank_is_not_a_number", "v 1 2 \n", Kind::InvalidArgument, "OBJ line 6:"},
    {"vn_two_numbers", "vn 1 2\n", Kind::InvalidArgument, "OBJ line 6:"},
    {"vt_one_number", "vt 1\n", Kind::InvalidArgument, "OBJ line 6:"},
    {"v_no_numbers", "v\n", Kind::InvalidArgument, "OBJ line 6:"},
    {"v_two_spaces", "v 1  2 3\n", Kind::InvalidArgument, "OBJ line 6:"},
    {"v_word", "\n\nv 1 abc 3\n", Kind::InvalidArgument, "OBJ line 8:"},
    {"v_too_large", "v 1e999 0 0\n", Kind::OutOfRange, "OBJ line 6:"},
    {"vt_too_large_for_float", "vt 1e39 0\n", Kind::OutOfRange, "OBJ line 6:"},
    {"position_beyond", "f 1 2 4\n", Kind::OutOfRange, "OBJ line 6:"},
    {"position_zero", "f 0 1 2\n", Kind::OutOfRange, "OBJ line 6:"},
    {"relative_beyond", "f -4 -1 -2\n", Kind::OutOfRange, "OBJ line 6:"},
    {"texture_beyond", "f 1/2 2/1 3/1\n", Kind::OutOfRange, "OBJ line 6:"},
    {"normal_beyond", "f 1//2 2//1 3//1\n", Kind::OutOfRange, "OBJ line 6:"},
    {"index_too_large", "f 99999999999 1 2\n", Kind::OutOfRange, "OBJ line 6:"},
    {"index_word", "f 1/x 2/1 3/1\n", Kind::InvalidArgument, "OBJ line 6:"},
    {"empty_texture_index", "f 1// 2 3\n", Kind::InvalidArgument, "OBJ line 6:"},
    {"empty_position_index", "f /1 2 3\n", Kind::InvalidArgument, "OBJ line 6:"},
    {"four_parts", "f 1/1/1/1 2 3\n", Kind::InvalidArgument, "OBJ line 6:"},
    {"empty_corner", "f 1  2 3\n", Kind::InvalidArgument, "OBJ line 6:"},
    {"bad_material_number", "mtllib m.mtl\n", Kind::InvalidArgument, "OBJ line 6: MTL line 2:"},
};

INSTANTIATE_TEST_SUITE_P(Inputs, MalformedObjTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) {
                             // The case name becomes the test name, which is why the names use
                             // only letters, digits and underscores.
                             return std::string(info.param.name);
                         });

}  // namespace
