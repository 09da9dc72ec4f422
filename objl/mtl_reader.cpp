#include <stdexcept>
#include <string>

#include "objl/model_importer.h"
#include "objl/text.h"

namespace objl {
namespace {

// A colour line: exactly three pieces, or the colour stays as it was.
void readColour(std::string_view line, Vector3* colour) {
    PieceSplitter splitter(restView(line), ' ');
    std::string_view pieces[3];
    std::string_view extra;
    int count = 0;
    while (count < 3 && splitter.next(&pieces[count])) ++count;
    if (count != 3 || splitter.next(&extra)) return;
    const float x = toFloat(pieces[0]);
    const float y = toFloat(pieces[1]);
    const float z = toFloat(pieces[2]);
    *colour = Vector3(x, y, z);
}

// Map names end with the line's carriage return in CR LF text; like the material name,
// they are kept without it.
std::string mapName(std::string_view line) {
    return std::string(trimLineEndView(restView(line)));
}

void readMaterialLine(std::string_view line, Material* work, bool* started,
                      std::vector<Material>* materials) {
    const std::string_view keyword = keywordView(line);
    if (keyword == "newmtl") {
        if (*started) {
            materials->push_back(*work);
            *work = Material();
        } else {
            *started = true;
        }
        // The keyword alone (with line-feed-only line ends) names the material "none".
        work->name = line.size() > 7 ? std::string(trimLineEndView(restView(line))) : "none";
    } else if (keyword == "Ka") {
        readColour(line, &work->ambientColor);
    } else if (keyword == "Kd") {
        readColour(line, &work->diffuseColor);
    } else if (keyword == "Ks") {
        readColour(line, &work->specularColor);
    } else if (keyword == "Ns") {
        work->specularExponent = toFloat(restView(line));
    } else if (keyword == "Ni") {
        work->opticalDensity = toFloat(restView(line));
    } else if (keyword == "d") {
        work->dissolve = toFloat(restView(line));
    } else if (keyword == "illum") {
        work->illuminationModel = toInt(restView(line));
    } else if (keyword == "map_Ka") {
        work->ambientMap = mapName(line);
    } else if (keyword == "map_Kd") {
        work->diffuseMap = mapName(line);
    } else if (keyword == "map_Ks") {
        work->specularMap = mapName(line);
    } else if (keyword == "map_Ns") {
        work->specularExponentMap = mapName(line);
    } else if (keyword == "map_d") {
        work->dissolveMap = mapName(line);
    } else if (keyword == "map_Bump" || keyword == "map_bump" || keyword == "bump") {
        work->bumpMap = mapName(line);
    }
}

}  // namespace

bool ModelImporter::importMaterialsText(std::string_view mtlText) {
    Material work;
    bool started = false;
    std::size_t lineNumber = 0;
    std::size_t position = 0;
    // Lines end at a line feed; unlike OBJ lines they keep their carriage returns, which
    // the number conversion skips and the name and map readers cut.
    while (position < mtlText.size()) {
        std::size_t end = mtlText.find('\n', position);
        if (end == std::string_view::npos) end = mtlText.size();
        const std::string_view line = mtlText.substr(position, end - position);
        position = end + 1;
        ++lineNumber;
        try {
            readMaterialLine(line, &work, &started, &materials);
        } catch (const std::invalid_argument& error) {
            throw std::invalid_argument("MTL line " + std::to_string(lineNumber) + ": " +
                                        error.what());
        } catch (const std::out_of_range& error) {
            throw std::out_of_range("MTL line " + std::to_string(lineNumber) + ": " +
                                    error.what());
        }
    }
    materials.push_back(work);
    return true;
}

}  // namespace objl
