#include "objl/model_importer.h"

#include <algorithm>
#include <cstring>
#include <iostream>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "objl/text.h"
#include "platform/resources.h"

namespace objl {
namespace {

// 180 divided by 3.14159265359 (not by the exact pi): the importer's degree factor.
constexpr double kRadiansToDegrees = 57.29577951307855;

// The whole "TEXTFILE" resource `id` in place, or an empty text when there is none.
std::string_view resourceText(std::uint16_t id) {
    platform::ResourceBytes bytes;
    if (!platform::findResource("TEXTFILE", id, &bytes)) return std::string_view();
    return std::string_view(reinterpret_cast<const char*>(bytes.data), bytes.size);
}

// Reads a text line by line: a line ends at a line feed (not part of the line), a last
// line without one is read too, and a final line feed starts no further line.
class LineReader {
public:
    explicit LineReader(std::string_view text) : text_(text) {}

    bool next(std::string_view* line) {
        if (position_ >= text_.size()) return false;
        std::size_t end = text_.find('\n', position_);
        if (end == std::string_view::npos) end = text_.size();
        *line = text_.substr(position_, end - position_);
        position_ = end + 1;
        ++number_;
        return true;
    }

    // The number of the line last read, from 1.
    std::size_t number() const { return number_; }

private:
    std::string_view text_;
    std::size_t position_ = 0;
    std::size_t number_ = 0;
};

// Every carriage return goes together with the character after it. In CR LF text that
// is only the final carriage return, which needs no copy.
std::string_view removeCarriageReturns(std::string_view line, std::string* scratch) {
    const std::size_t first = line.find('\r');
    if (first == std::string_view::npos) return line;
    if (first + 1 == line.size()) return line.substr(0, first);
    scratch->assign(line);
    for (std::size_t at = first; at != std::string::npos; at = scratch->find('\r', at))
        scratch->erase(at, 2);
    return *scratch;
}

// Rethrows an import error of the standard kind with the line it was raised on.
template <typename Error>
[[noreturn]] void rethrowAtLine(const Error& error, const char* textName, std::size_t line) {
    throw Error(std::string(textName) + " line " + std::to_string(line) + ": " + error.what());
}

// Reads `count` numbers from the pieces of `rest` into `values`; the pieces after them
// are ignored.
void readNumbers(std::string_view rest, float* values, int count, const char* keyword) {
    PieceSplitter pieces(rest, ' ');
    std::string_view piece;
    for (int i = 0; i < count; ++i) {
        if (!pieces.next(&piece)) {
            throw std::invalid_argument(std::string("a \"") + keyword + "\" line needs " +
                                        std::to_string(count) + " numbers");
        }
        values[i] = toFloat(piece);
    }
}

// Appends the vertices of the face on `line` to `out`; returns how many.
std::size_t buildFaceInto(const std::vector<Vector3>& positionList,
                          const std::vector<Vector2>& texCoordList,
                          const std::vector<Vector3>& normalList, std::string_view line,
                          std::vector<Vertex>* out) {
    const std::size_t first = out->size();
    bool noNormal = false;
    // One vertex value serves every corner: a field that a corner's form does not set
    // keeps the previous corner's value.
    Vertex vertex;
    PieceSplitter corners(restView(line), ' ');
    std::string_view corner;
    while (corners.next(&corner)) {
        std::string_view parts[3];
        int count = 0;
        PieceSplitter splitter(corner, '/');
        std::string_view part;
        while (splitter.next(&part)) {
            if (count == 3) {
                throw std::invalid_argument("face corner \"" + std::string(corner) +
                                            "\" has more than three parts");
            }
            parts[count++] = part;
        }
        if (count == 0) throw std::invalid_argument("a face corner is empty");

        vertex.pos = positionList[resolveIndex(toInt(parts[0]), positionList.size(), "position")];
        if (count == 1) {
            vertex.texCoord = Vector2();
            noNormal = true;
        } else if (count == 2) {
            vertex.texCoord = texCoordList[resolveIndex(toInt(parts[1]), texCoordList.size(),
                                                        "texture coordinate")];
            noNormal = true;
        } else {
            if (parts[1].empty()) {
                vertex.texCoord = Vector2();
            } else {
                vertex.texCoord = texCoordList[resolveIndex(toInt(parts[1]), texCoordList.size(),
                                                            "texture coordinate")];
            }
            vertex.normal = normalList[resolveIndex(toInt(parts[2]), normalList.size(), "normal")];
        }
        out->push_back(vertex);
    }
    const std::size_t count = out->size() - first;
    // The generated normal needs three corners; a shorter face keeps what it has.
    if (noNormal && count >= 3) {
        Vertex* face = out->data() + first;
        const Vector3 normal = cross(face[0].pos - face[1].pos, face[2].pos - face[1].pos);
        for (std::size_t i = 0; i < count; ++i) face[i].normal = normal;
    }
    return count;
}

// Appends the triangle of input corners a, b and c in ascending corner order, which
// keeps the face's winding (the working list is always in input order), each raised by
// `base`.
void emitTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t base,
                  std::vector<std::uint32_t>* out) {
    if (a > b) std::swap(a, b);
    if (b > c) std::swap(b, c);
    if (a > b) std::swap(a, b);
    out->push_back(base + a);
    out->push_back(base + b);
    out->push_back(base + c);
}

// Appends the triangles of the n corners at `face` to `out`, as corner numbers raised
// by `base`; `work` is scratch space.
void triangulateInto(const Vertex* face, std::size_t n, std::uint32_t base,
                     std::vector<std::uint32_t>* work, std::vector<std::uint32_t>* out) {
    if (n < 3) return;
    if (n == 3) {
        out->push_back(base);
        out->push_back(base + 1);
        out->push_back(base + 2);
        return;
    }
    // The corners not yet cut off, as input positions, always in input order.
    work->clear();
    for (std::uint32_t i = 0; i < n; ++i) work->push_back(i);

    std::size_t i = 0;
    while (i < work->size()) {
        const std::size_t size = work->size();
        const std::uint32_t prev = (*work)[i == 0 ? size - 1 : i - 1];
        const std::uint32_t cur = (*work)[i];
        const std::uint32_t next = (*work)[i + 1 == size ? 0 : i + 1];

        // Four corners left: cut along the diagonal from the second to the fourth,
        // untested.
        if (size == 4) {
            emitTriangle(cur, prev, next, base, out);
            emitTriangle(prev, next, (*work)[2], base, out);
            work->clear();
            return;
        }

        const Vector3& p = face[prev].pos;
        const Vector3& c = face[cur].pos;
        const Vector3& q = face[next].pos;
        const double angle = static_cast<double>(angleBetween(p - c, q - c)) * kRadiansToDegrees;
        if (angle <= 0.0 || angle >= 180.0) {
            ++i;
            continue;
        }
        bool blocked = false;
        for (std::size_t k = 0; k < n; ++k) {
            const Vector3& other = face[k].pos;
            if (pointInTriangle(other, p, c, q) && other != p && other != c && other != q) {
                blocked = true;
                break;
            }
        }
        if (blocked) {
            ++i;
            continue;
        }
        emitTriangle(cur, prev, next, base, out);
        work->erase(work->begin() + static_cast<std::ptrdiff_t>(i));
        i = 0;
    }
    // No ear can be cut from what is left: a fan keeps the face's area.
    for (std::size_t k = 1; k + 1 < work->size(); ++k)
        emitTriangle((*work)[0], (*work)[k], (*work)[k + 1], base, out);
}

// The state of one importModel run.
class ObjReader {
public:
    ObjReader(ModelImporter* importer, std::ostream* progress, std::string_view mtlText)
        : importer_(*importer), progress_(progress), mtlText_(mtlText) {}

    // Sizes the lists for `text` before it is read, so that none of them is copied
    // while it grows and no more memory is touched than the model needs.
    void reserveFor(std::string_view text);
    void readLine(std::string_view line);
    void finish();

private:
    void writeProgress();
    void readGroup(std::string_view line, std::string_view keyword);
    void readFace(std::string_view line);
    void closeMesh(std::string name);
    std::size_t pendingVertexCount() const { return importer_.allVertices.size() - meshFirstVertex_; }
    std::size_t pendingIndexCount() const { return importer_.allIndices.size() - meshFirstIndex_; }
    bool hasPendingMesh() const { return pendingIndexCount() != 0 && pendingVertexCount() != 0; }
    std::string uniqueSuffixedName(const std::string& base);

    ModelImporter& importer_;
    std::ostream* progress_;
    std::string_view mtlText_;

    std::vector<Vector3> positionList_;
    std::vector<Vector2> texCoordList_;
    std::vector<Vector3> normalList_;
    // The mesh being gathered is the tail of allVertices and allIndices from these
    // positions on (its indices there are raised by meshFirstVertex_).
    std::size_t meshFirstVertex_ = 0;
    std::size_t meshFirstIndex_ = 0;
    std::string currentName_;
    std::vector<std::string> materialNames_;
    bool objectStarted_ = false;
    unsigned progressCounter_ = 1000;

    std::unordered_set<std::string> meshNames_;
    std::unordered_map<std::string, int> nextSuffix_;
    std::vector<std::uint32_t> work_;
};

void ObjReader::reserveFor(std::string_view text) {
    std::size_t positions = 0, texCoords = 0, normals = 0, corners = 0, indices = 0;
    const char* p = text.data();
    const char* const end = p + text.size();
    while (p < end) {
        const char* eol = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
        if (!eol) eol = end;
        while (p < eol && (*p == ' ' || *p == '\t')) ++p;
        if (eol - p >= 2) {
            const char second = p[1];
            if (p[0] == 'v') {
                if (second == ' ' || second == '\t') ++positions;
                else if (second == 't') ++texCoords;
                else if (second == 'n') ++normals;
            } else if (p[0] == 'f' && (second == ' ' || second == '\t')) {
                // Every corner starts after a space: exact for ordinary lines, and
                // never more than half the line however it is spaced.
                std::size_t starts = 0;
                for (const char* c = p + 1; c + 1 < eol; ++c) starts += (c[0] == ' ' && c[1] != ' ');
                corners += starts;
                if (starts > 2) indices += 3 * (starts - 2);
            }
        }
        p = eol + 1;
    }
    positionList_.reserve(positions);
    texCoordList_.reserve(texCoords);
    normalList_.reserve(normals);
    importer_.allVertices.reserve(corners);
    importer_.allIndices.reserve(indices);
}

void ObjReader::writeProgress() {
    if (!progress_) return;
    std::ostream& out = *progress_;
    out << "\r- " << currentName_ << "\t| vertices > " << positionList_.size()
        << "\t| texcoords > " << texCoordList_.size() << "\t| normals > " << normalList_.size()
        << "\t| triangles > " << pendingVertexCount() / 3;
    if (!materialNames_.empty()) out << "\t| material: " << materialNames_.back();
}

void ObjReader::readLine(std::string_view line) {
    progressCounter_ = (progressCounter_ + 1) % 1000;
    if (progressCounter_ == 1 && !currentName_.empty()) writeProgress();

    const std::string_view keyword = keywordView(line);
    const bool groupKeyword = keyword == "o" || keyword == "g";
    // Any line that starts with the letter g counts as a group line.
    if (groupKeyword || (!line.empty() && line[0] == 'g')) {
        readGroup(line, keyword);
        return;
    }
    if (keyword.size() > 2) {
        if (keyword == "usemtl") {
            materialNames_.emplace_back(restView(line));
            if (hasPendingMesh()) closeMesh(uniqueSuffixedName(currentName_));
            progressCounter_ = 0;
        } else if (keyword == "mtllib") {
            importer_.importMaterialsText(mtlText_);
        }
        return;
    }
    if (keyword == "v") {
        float xyz[3];
        readNumbers(restView(line), xyz, 3, "v");
        positionList_.emplace_back(xyz[0], xyz[1], xyz[2]);
    } else if (keyword == "vt") {
        float uv[2];
        readNumbers(restView(line), uv, 2, "vt");
        texCoordList_.emplace_back(uv[0], uv[1]);
    } else if (keyword == "vn") {
        float xyz[3];
        readNumbers(restView(line), xyz, 3, "vn");
        normalList_.emplace_back(xyz[0], xyz[1], xyz[2]);
    } else if (keyword == "f") {
        readFace(line);
    }
}

void ObjReader::readGroup(std::string_view line, std::string_view keyword) {
    const bool named = keyword == "o" || keyword == "g";
    if (!objectStarted_) {
        objectStarted_ = true;
        currentName_ = named ? std::string(restView(line)) : std::string("unnamed");
    } else if (hasPendingMesh()) {
        closeMesh(currentName_);
        currentName_ = std::string(restView(line));
    } else {
        currentName_ = named ? std::string(restView(line)) : std::string("unnamed");
    }
    if (progress_) *progress_ << std::endl;
    progressCounter_ = 0;
}

void ObjReader::readFace(std::string_view line) {
    std::vector<Vertex>& all = importer_.allVertices;
    const std::size_t count = buildFaceInto(positionList_, texCoordList_, normalList_, line, &all);
    // The face's corners are the last `count` vertices; its triangles go straight into
    // allIndices, and the mesh's own indices are derived from them when it is closed.
    const std::size_t first = all.size() - count;
    triangulateInto(all.data() + first, count, static_cast<std::uint32_t>(first), &work_,
                    &importer_.allIndices);
}

void ObjReader::closeMesh(std::string name) {
    const std::vector<Vertex>& all = importer_.allVertices;
    const std::vector<std::uint32_t>& allIndices = importer_.allIndices;
    Mesh mesh;
    mesh.vertices.assign(all.begin() + static_cast<std::ptrdiff_t>(meshFirstVertex_), all.end());
    mesh.indices.reserve(pendingIndexCount());
    const auto offset = static_cast<std::uint32_t>(meshFirstVertex_);
    for (std::size_t i = meshFirstIndex_; i < allIndices.size(); ++i)
        mesh.indices.push_back(allIndices[i] - offset);
    mesh.name = std::move(name);
    meshNames_.insert(mesh.name);
    importer_.meshes.push_back(std::move(mesh));
    meshFirstVertex_ = all.size();
    meshFirstIndex_ = allIndices.size();
}

// `base` followed by "_" and the smallest number from 2 up that no mesh name has yet.
std::string ObjReader::uniqueSuffixedName(const std::string& base) {
    // Names are only ever added, so the smallest free number for a base never drops:
    // the search goes on from where it ended last time.
    int& suffix = nextSuffix_.emplace(base, 2).first->second;
    std::string name = base + "_" + std::to_string(suffix);
    while (meshNames_.count(name) != 0) name = base + "_" + std::to_string(++suffix);
    return name;
}

void ObjReader::finish() {
    if (progress_) *progress_ << '\n';
    if (hasPendingMesh()) closeMesh(currentName_);

    // The i-th "usemtl" name gives its material to the i-th mesh; names beyond the last
    // mesh are not applied. The first material of a name wins.
    std::unordered_map<std::string_view, std::size_t> firstOfName;
    for (std::size_t m = importer_.materials.size(); m-- > 0;)
        firstOfName[importer_.materials[m].name] = m;
    const std::size_t pairs = std::min(materialNames_.size(), importer_.meshes.size());
    for (std::size_t i = 0; i < pairs; ++i) {
        auto found = firstOfName.find(materialNames_[i]);
        if (found != firstOfName.end())
            importer_.meshes[i].material = importer_.materials[found->second];
    }
}

}  // namespace

std::ostream* ModelImporter::defaultProgressOutput() {
    return &std::cout;
}

bool ModelImporter::importModel(std::uint16_t objResourceId, std::uint16_t mtlResourceId) {
    return importModelText(resourceText(objResourceId), resourceText(mtlResourceId));
}

bool ModelImporter::importMaterials(std::uint16_t mtlResourceId) {
    return importMaterialsText(resourceText(mtlResourceId));
}

bool ModelImporter::importModelText(std::string_view objText, std::string_view mtlText) {
    meshes.clear();
    allVertices.clear();
    allIndices.clear();
    ObjReader reader(this, progress_, mtlText);
    reader.reserveFor(objText);
    LineReader lines(objText);
    std::string scratch;
    std::string_view line;
    while (lines.next(&line)) {
        try {
            reader.readLine(removeCarriageReturns(line, &scratch));
        } catch (const std::invalid_argument& error) {
            rethrowAtLine(error, "OBJ", lines.number());
        } catch (const std::out_of_range& error) {
            rethrowAtLine(error, "OBJ", lines.number());
        }
    }
    reader.finish();
    return !(meshes.empty() && allVertices.empty() && allIndices.empty());
}

std::vector<Vertex> buildFaceVertices(const std::vector<Vector3>& positionList,
                                      const std::vector<Vector2>& texCoordList,
                                      const std::vector<Vector3>& normalList,
                                      std::string_view line) {
    std::vector<Vertex> face;
    buildFaceInto(positionList, texCoordList, normalList, line, &face);
    return face;
}

std::vector<std::uint32_t> triangulateFace(const std::vector<Vertex>& faceVertices) {
    std::vector<std::uint32_t> work;
    std::vector<std::uint32_t> triangles;
    triangulateInto(faceVertices.data(), faceVertices.size(), 0, &work, &triangles);
    return triangles;
}

}  // namespace objl
