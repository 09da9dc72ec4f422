// Builds the mesh cache of a model: vestrelle-meshcache OBJ_FILE MTL_FILE SCALE OUT_DIR
//
// The OBJ text is imported with the MTL text exactly as the screensaver imports model
// resources of that content, built into interleaved records at SCALE, and written into
// OUT_DIR as GLFWDrawableObject_data.bin and GLFWDrawableObject_index.bin. Prints
// "vertices N indices M" and exits 0; on a failure prints one line to standard error,
// writes no file and exits 1 (2 for a wrong command line).
#include <charconv>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>

#include "geometry/interleaved_geometry.h"
#include "geometry/mesh_cache.h"
#include "geometry/vertex_arrays.h"
#include "objl/model_importer.h"

namespace {

const char* const kTool = "vestrelle-meshcache";

bool readFile(const char* path, std::string* text) {
    std::ifstream in(path, std::ios::in | std::ios::binary);
    if (!in) return false;
    text->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

bool readScale(const char* text, float* scale) {
    const char* end = text + std::char_traits<char>::length(text);
    double value = 0.0;
    const std::from_chars_result result = std::from_chars(text, end, value);
    if (result.ec != std::errc() || result.ptr != end || !(value > 0.0)) return false;
    *scale = static_cast<float>(value);
    return true;
}

int fail(const std::string& message) {
    std::fprintf(stderr, "%s: %s\n", kTool, message.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    float scale = 0.0f;
    if (argc != 5 || !readScale(argv[3], &scale)) {
        std::fprintf(stderr, "usage: %s OBJ_FILE MTL_FILE SCALE OUT_DIR (SCALE a positive number)\n",
                     kTool);
        return 2;
    }
    const char* objPath = argv[1];
    const char* mtlPath = argv[2];
    const std::string outDir = argv[4];

    std::string objText;
    std::string mtlText;
    if (!readFile(objPath, &objText)) return fail(std::string("cannot read ") + objPath);
    if (!readFile(mtlPath, &mtlText)) return fail(std::string("cannot read ") + mtlPath);

    objl::ModelImporter importer;
    // The progress lines would mix with the result line.
    importer.setProgressOutput(nullptr);
    bool imported = false;
    try {
        imported = importer.importModelText(objText, mtlText);
    } catch (const std::invalid_argument& error) {
        return fail(std::string(objPath) + ": " + error.what());
    } catch (const std::out_of_range& error) {
        return fail(std::string(objPath) + ": " + error.what());
    }
    if (!imported || importer.allIndices.empty()) {
        return fail(std::string(objPath) + ": the model has no triangles (" +
                    std::to_string(importer.allVertices.size()) + " face corners read)");
    }

    InterleavedGeometry geometry(std::make_unique<VertexArrays>(importer.meshes, scale));
    if (!saveCache(geometry, outDir)) return fail("cannot write the cache files into " + outDir);
    std::printf("vertices %d indices %d\n", geometry.vertexCount(), geometry.indexCount());
    return 0;
}
