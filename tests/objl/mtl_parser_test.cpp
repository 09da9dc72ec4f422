/*
 * Exercises ModelImporter's MTL reading: importMaterials takes a resource id and
 * importMaterialsText takes text, and repeated importMaterialsText calls append to
 * importer.materials. Lines before the first newmtl go to the first material, a later line of the
 * same key overwrites an earlier one, and text with no newmtl still yields one unnamed material. A
 * colour line is used only with exactly three pieces split on single spaces and is skipped
 * otherwise, while an unreadable or too large number throws with its MTL line number and nothing
 * is appended.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "objl/model_importer.h"
#include "resources/resource_ids.h"

namespace {

using objl::Material;
using objl::ModelImporter;
using objl::Vector3;

// Compares colour channels with exact float equality.
void expectColour(const Vector3& actual, float r, float g, float b) {
    EXPECT_EQ(actual.x, r);
    EXPECT_EQ(actual.y, g);
    EXPECT_EQ(actual.z, b);
}

TEST(MtlParserTest, BackgroundRectangleMaterial) {
    ModelImporter importer;
    ASSERT_TRUE(importer.importMaterials(RES_RECTANGLE_MTL));
    ASSERT_EQ(importer.materials.size(), 1u);
    const Material& m = importer.materials[0];
    EXPECT_EQ(m.name, "wire_198225087");
    EXPECT_EQ(m.specularExponent, 32.0f);
    EXPECT_EQ(m.dissolve, 1.0f);
    EXPECT_EQ(m.illuminationModel, 2);
    EXPECT_EQ(m.opticalDensity, 0.0f);
    expectColour(m.ambientColor, 0.7765f, 0.8824f, 0.3412f);
    expectColour(m.diffuseColor, 0.7765f, 0.8824f, 0.3412f);
    expectColour(m.specularColor, 0.35f, 0.35f, 0.35f);
    // Adding the six map strings checks in one step that all of them are empty.
    EXPECT_EQ(m.ambientMap + m.diffuseMap + m.specularMap + m.specularExponentMap +
                  m.dissolveMap + m.bumpMap,
              "");
}

TEST(MtlParserTest, MissingResourceGivesOneDefaultMaterial) {
    ModelImporter importer;
    // Succeeds even for an id with no resource, leaving one unnamed material whose dissolve is 0,
    // unlike the rectangle material's 1.
    EXPECT_TRUE(importer.importMaterials(9999));
    ASSERT_EQ(importer.materials.size(), 1u);
    EXPECT_EQ(importer.materials[0].name, "");
    EXPECT_EQ(importer.materials[0].dissolve, 0.0f);
}

TEST(MtlParserTest, MaterialsInOrderWithTheirValues) {
    // Mixes CR LF and LF line ends, tab-indented keys, lines whose values go unchecked (Tf, Ke)
    // and a last line without a line end.
    const char* text =
        "# two materials\r\n"
        "Ns 3\r\n"  // before the first newmtl: belongs to the first material
        "newmtl first\r\n"
        "\tKa 0.1 0.2 0.3\r\n"
        "\tKd 1 1 1\r\n"
        "\tKs 0.5 0.5 0.5\r\n"
        "\tNi 1.5\r\n"
        "\td 0.25\r\n"
        "\tillum 7\r\n"
        "\tTf 1 1 1\r\n"
        "\tKe 1 0 0\r\n"
        "\tmap_Kd diffuse.png\r\n"
        "newmtl second\n"
        "Ns 10\n"
        "Ns 20\n"
        "map_Ka a.png\nmap_Ks s.png\nmap_Ns n.png\nmap_d d.png\n"
        "map_Bump bump1.png\nmap_bump bump2.png\n"
        "newmtl third\nbump b3.png";
    ModelImporter importer;
    ASSERT_TRUE(importer.importMaterialsText(text));
    ASSERT_EQ(importer.materials.size(), 3u);
    const Material& first = importer.materials[0];
    EXPECT_EQ(first.name, "first");
    EXPECT_EQ(first.specularExponent, 3.0f);
    expectColour(first.ambientColor, 0.1f, 0.2f, 0.3f);
    expectColour(first.diffuseColor, 1, 1, 1);
    expectColour(first.specularColor, 0.5f, 0.5f, 0.5f);
    EXPECT_EQ(first.opticalDensity, 1.5f);
    EXPECT_EQ(first.dissolve, 0.25f);
    EXPECT_EQ(first.illuminationModel, 7);
    EXPECT_EQ(first.diffuseMap, "diffuse.png");  // without the line's carriage return
    const Material& second = importer.materials[1];
    EXPECT_EQ(second.name, "second");
    EXPECT_EQ(second.specularExponent, 20.0f);  // the later line wins
    // The second material has no Ka line, so its ambient colour keeps 0, 0, 0.
    expectColour(second.ambientColor, 0, 0, 0);
    EXPECT_EQ(second.ambientMap, "a.png");
    EXPECT_EQ(second.specularMap, "s.png");
    EXPECT_EQ(second.specularExponentMap, "n.png");
    EXPECT_EQ(second.dissolveMap, "d.png");
    // map_Bump and map_bump both set bumpMap, so the later map_bump wins.
    EXPECT_EQ(second.bumpMap, "bump2.png");
    // A plain bump key on the text's last line, with no line end, also sets bumpMap.
    EXPECT_EQ(importer.materials[2].bumpMap, "b3.png");
}

TEST(MtlParserTest, Names) {
    struct Case {
        const char* name;
        const char* text;
        std::size_t count;
        const char* firstName;
    };
    const Case cases[] = {
        {"no newmtl line", "Kd 1 0 0\n", 1, ""},
        {"keyword alone with LF", "newmtl\nKd 1 0 0\n", 1, "none"},
        // With CR LF the keyword alone is "newmtl\r": no material starts, so the values
        // go to the one unnamed material.
        {"keyword alone with CR LF", "newmtl\r\nKd 1 0 0\r\n", 1, ""},
        {"blank before the carriage return stays", "newmtl red \r\n", 1, "red "},
        {"blanks around the name", "newmtl \t red\t\n", 1, "red"},
        {"name of two words", "newmtl two words\r\n", 1, "two words"},
        // A carriage return inside the line is part of the name (found by fuzzing).
        {"carriage return inside the line", "newmtl mat_top\r 0.9\r\n", 1, "mat_top\r 0.9"},
        {"only the carriage return after a blank", "newmtl \r\nKd 1 0 0\r\n", 1, "\r"},
        {"two materials", "newmtl a\nnewmtl b\n", 2, "a"},
        {"empty text", "", 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ModelImporter importer;
        // Every case succeeds, the empty text included, and leaves at least one material.
        ASSERT_TRUE(importer.importMaterialsText(c.text));
        ASSERT_EQ(importer.materials.size(), c.count);
        EXPECT_EQ(importer.materials[0].name, c.firstName);
    }
}

TEST(MtlParserTest, ColourLinesNeedExactlyThreePieces) {
    struct Case {
        const char* name;
        const char* line;
        Vector3 ambient;
    };
    const Case cases[] = {
        {"three", "Ka 0.1 0.2 0.3\r\n", {0.1f, 0.2f, 0.3f}},
        {"two", "Ka 0.1 0.2\r\n", {9, 9, 9}},
        {"four", "Ka 0.1 0.2 0.3 0.4\r\n", {9, 9, 9}},
        {"blank before the carriage return", "Ka 0.1 0.2 0.3 \r\n", {9, 9, 9}},
        {"two blanks inside", "Ka 0.1  0.2 0.3\r\n", {9, 9, 9}},
        {"tab separated", "Ka\t0.1\t0.2\t0.3\r\n", {9, 9, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ModelImporter importer;
        // "Ka 9 9 9" first sets a marker, so a skipped colour line shows as the marker staying.
        ASSERT_TRUE(importer.importMaterialsText(std::string("newmtl m\nKa 9 9 9\n") + c.line));
        expectColour(importer.materials[0].ambientColor, c.ambient.x, c.ambient.y, c.ambient.z);
    }
}

TEST(MtlParserTest, MaterialsAccumulateAcrossCalls) {
    ModelImporter importer;
    importer.importMaterialsText("newmtl a\n");
    importer.importMaterialsText("newmtl a\nnewmtl b\n");
    // The second call appends after the first and keeps the repeated name a: 1 + 2 = 3 materials.
    ASSERT_EQ(importer.materials.size(), 3u);
    EXPECT_EQ(importer.materials[2].name, "b");
}

TEST(MtlParserTest, UnreadableNumbersFailWithTheLine) {
    struct Case {
        const char* name;
        const char* text;
        bool outOfRange;
        const char* where;
    };
    // "Ns \r\n" has nothing readable after the key; 1e400 and 99999999999 are too large to read
    // and raise out_of_range instead.
    const Case cases[] = {
        {"Ns without a number", "newmtl a\nNs \r\n", false, "MTL line 2:"},
        {"d not a number", "newmtl a\n\n\nd x\n", false, "MTL line 4:"},
        {"illum not a number", "illum two\n", false, "MTL line 1:"},
        {"colour piece", "newmtl a\nKd 1 x 1\n", false, "MTL line 2:"},
        {"Ni too large", "Ni 1e400\n", true, "MTL line 1:"},
        {"illum too large", "illum 99999999999\n", true, "MTL line 1:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ModelImporter importer;
        try {
            importer.importMaterialsText(c.text);
            // ADD_FAILURE lets the loop go on to the other cases, where FAIL would return from the
            // whole test.
            ADD_FAILURE() << "no error";
        } catch (const std::invalid_argument& e) {
            EXPECT_FALSE(c.outOfRange);
            // Same prefix check as in the OBJ tests: the message must begin with c.where.
            EXPECT_EQ(std::string(e.what()).rfind(c.where, 0), 0u) << e.what();
        } catch (const std::out_of_range& e) {
            EXPECT_TRUE(c.outOfRange);
            EXPECT_EQ(std::string(e.what()).rfind(c.where, 0), 0u) << e.what();
        }
        // Nothing was appended for the material being read.
        EXPECT_TRUE(importer.materials.empty());
    }
}

}  // namespace
