#pragma once
// The OBJ/MTL importer: OBJ text becomes meshes whose every face corner is a vertex of
// its own, with triangle indices (polygons cut by ear clipping) and one material each.
#include <cstdint>
#include <iosfwd>
#include <string_view>
#include <vector>

#include "objl/obj_types.h"

namespace objl {

// The importer and the result of its last import.
//
// A number that cannot be read, an index of 0 or beyond what was read so far, a face
// corner of no parts or more than three, and a "v"/"vn"/"vt" line with too few numbers
// raise std::invalid_argument or std::out_of_range; the message starts with "OBJ line N:"
// or "MTL line N:". The import is then abandoned with the containers partly filled.
class ModelImporter {
public:
    // The meshes of the last import, in the order in which they were closed.
    std::vector<Mesh> meshes;
    // Every face corner of the last import, all meshes together, in reading order.
    std::vector<Vertex> allVertices;
    // Triangle list over allVertices.
    std::vector<std::uint32_t> allIndices;
    // Every material read, in reading order; kept across imports.
    std::vector<Material> materials;

    // Imports the "TEXTFILE" resource `objResourceId`; each "mtllib" line reads the
    // materials of resource `mtlResourceId`. False when the model gives no vertices and
    // no meshes (a missing resource included).
    bool importModel(std::uint16_t objResourceId, std::uint16_t mtlResourceId);
    // Appends the materials of the "TEXTFILE" resource `mtlResourceId` (one default
    // material when it is missing). True.
    bool importMaterials(std::uint16_t mtlResourceId);

    // importModel over texts in memory: `mtlText` is what each "mtllib" line reads.
    bool importModelText(std::string_view objText, std::string_view mtlText);
    // importMaterials over a text in memory.
    bool importMaterialsText(std::string_view mtlText);

    // Where the progress lines go (standard output unless changed); null writes none.
    void setProgressOutput(std::ostream* out) { progress_ = out; }

private:
    std::ostream* progress_ = defaultProgressOutput();
    static std::ostream* defaultProgressOutput();
};

// The vertices of the face on `line` (an "f" line), one per corner. Corners without a
// normal give every vertex of the face the generated normal cross(p0 - p1, p2 - p1)
// (when the face has three corners or more).
std::vector<Vertex> buildFaceVertices(const std::vector<Vector3>& positionList,
                                      const std::vector<Vector2>& texCoordList,
                                      const std::vector<Vector3>& normalList,
                                      std::string_view line);

// Triangle indices into `faceVertices` (three per triangle, each triangle in ascending
// corner order), by ear clipping; corners are compared by exact position. When no ear
// can be cut any more, the remaining corners become a fan.
std::vector<std::uint32_t> triangulateFace(const std::vector<Vertex>& faceVertices);

}  // namespace objl
