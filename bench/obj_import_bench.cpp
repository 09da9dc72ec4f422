// Importer throughput in MB/s of OBJ text, side by side with tinyobjloader on the same
// texts in the same run: the heart model (its two text resources) and a generated model of more
// than 20 MB with triangles and quads. Both read from memory. The ratio of the two
// rates is printed after the runs.
//
// Each pair runs twice. First with the allocator as it comes: the C library hands large
// freed blocks back to the system, so every import writes into fresh pages, and page
// faults (slow on virtual machines) weigh with the amount of memory a result needs.
// Then, as "Warm", with the allocator told to keep freed memory (mallopt), which leaves
// the reading itself.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <tiny_obj_loader.h>

#include <cstdio>
#include <map>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "objl/model_importer.h"
#include "platform/resources.h"
#include "resources/resource_ids.h"

namespace {

std::string resourceText(int id) {
    platform::ResourceBytes bytes;
    if (!platform::findResource("TEXTFILE", id, &bytes)) return std::string();
    return std::string(reinterpret_cast<const char*>(bytes.data), bytes.size);
}

// A terrain-like grid of side `n` vertices with texture coordinates and normals; cells
// alternate between one quad and two triangles, in groups of rows with two materials.
std::string generatedModel(int n) {
    std::string text = "# generated grid for the import benchmark\r\nmtllib grid.mtl\r\n";
    text.reserve(static_cast<std::size_t>(n) * n * 200);
    char line[160];
    unsigned seed = 12345;
    auto noise = [&seed]() {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<double>(seed >> 8) / 16777216.0;
    };
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            std::snprintf(line, sizeof line, "v %.6f %.6f %.6f\r\n", x * 0.5, noise() * 3.0 - 1.5,
                          y * -0.5);
            text += line;
        }
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            std::snprintf(line, sizeof line, "vt %.6f %.6f\r\n", x / (n - 1.0), y / (n - 1.0));
            text += line;
        }
    for (int i = 0; i < n * n; ++i) {
        const double a = noise() * 0.2 - 0.1, b = noise() * 0.2 - 0.1;
        std::snprintf(line, sizeof line, "vn %.6f %.6f %.6f\r\n", a, 0.99, b);
        text += line;
    }
    for (int y = 0; y + 1 < n; ++y) {
        if (y % 64 == 0) {
            std::snprintf(line, sizeof line, "g rows_%d\r\nusemtl %s\r\n", y,
                          (y / 64) % 2 ? "rock" : "grass");
            text += line;
        }
        for (int x = 0; x + 1 < n; ++x) {
            const int a = y * n + x + 1, b = a + 1, c = a + n + 1, d = a + n;
            if ((x + y) % 2 == 0) {
                std::snprintf(line, sizeof line, "f %d/%d/%d %d/%d/%d %d/%d/%d %d/%d/%d\r\n", a, a, a,
                              b, b, b, c, c, c, d, d, d);
                text += line;
            } else {
                std::snprintf(line, sizeof line, "f %d/%d/%d %d/%d/%d %d/%d/%d\r\nf %d/%d/%d %d/%d/%d %d/%d/%d\r\n",
                              a, a, a, b, b, b, c, c, c, a, a, a, c, c, c, d, d, d);
                text += line;
            }
        }
    }
    return text;
}

const char* const kGridMaterials =
    "newmtl grass\r\n\tKa 0.1 0.3 0.1\r\n\tKd 0.2 0.7 0.2\r\n\tNs 8\r\n"
    "newmtl rock\r\n\tKa 0.2 0.2 0.2\r\n\tKd 0.5 0.5 0.5\r\n\tNs 32\r\n";

struct Model {
    std::string obj;
    std::string mtl;
};

const Model& heart() {
    static const Model model{resourceText(RES_HEART_OBJ), resourceText(RES_HEART_MTL)};
    return model;
}

const Model& grid() {
    // 360 x 360 vertices: about 26 MB of text.
    static const Model model{generatedModel(360), kGridMaterials};
    return model;
}

// Swallows the progress lines; they are still formatted, as in the program.
class DiscardBuffer : public std::streambuf {
protected:
    int overflow(int c) override { return c; }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

void importWithObjl(benchmark::State& state, const Model& model) {
    DiscardBuffer discard;
    std::ostream progress(&discard);
    std::size_t triangles = 0;
    for (auto _ : state) {
        objl::ModelImporter importer;
        importer.setProgressOutput(&progress);
        if (!importer.importModelText(model.obj, model.mtl)) state.SkipWithError("import failed");
        triangles = importer.allIndices.size() / 3;
        benchmark::DoNotOptimize(importer.meshes.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(model.obj.size()));
    state.counters["triangles"] = static_cast<double>(triangles);
}

void importWithTinyObj(benchmark::State& state, const Model& model) {
    std::size_t triangles = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::istringstream obj(model.obj);
        std::istringstream mtl(model.mtl);
        tinyobj::MaterialStreamReader materials(mtl);
        tinyobj::attrib_t attrib;
        std::vector<tinyobj::shape_t> shapes;
        std::vector<tinyobj::material_t> materialList;
        std::string warn, err;
        state.ResumeTiming();
        if (!tinyobj::LoadObj(&attrib, &shapes, &materialList, &warn, &err, &obj, &materials, true))
            state.SkipWithError("import failed");
        triangles = 0;
        for (const tinyobj::shape_t& shape : shapes) triangles += shape.mesh.indices.size() / 3;
        benchmark::DoNotOptimize(shapes.data());
        state.PauseTiming();
        // Freeing the results is not part of reading.
        attrib = tinyobj::attrib_t();
        shapes.clear();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(model.obj.size()));
    state.counters["triangles"] = static_cast<double>(triangles);
}

// From here on freed memory stays with the process (blocks of up to 32 MB, the most
// the C library allows), for the warm runs, which come after all others.
void keepFreedMemory() {
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 1024 * 1024 * 1024);
}

void BM_Objl_Heart(benchmark::State& state) { importWithObjl(state, heart()); }
void BM_TinyObj_Heart(benchmark::State& state) { importWithTinyObj(state, heart()); }
void BM_Objl_Grid(benchmark::State& state) { importWithObjl(state, grid()); }
void BM_TinyObj_Grid(benchmark::State& state) { importWithTinyObj(state, grid()); }
void BM_WarmObjl_Heart(benchmark::State& state) {
    keepFreedMemory();
    importWithObjl(state, heart());
}
void BM_WarmTinyObj_Heart(benchmark::State& state) {
    keepFreedMemory();
    importWithTinyObj(state, heart());
}
void BM_WarmObjl_Grid(benchmark::State& state) {
    keepFreedMemory();
    importWithObjl(state, grid());
}
void BM_WarmTinyObj_Grid(benchmark::State& state) {
    keepFreedMemory();
    importWithTinyObj(state, grid());
}

BENCHMARK(BM_Objl_Heart)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TinyObj_Heart)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Objl_Grid)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_TinyObj_Grid)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_WarmObjl_Heart)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WarmTinyObj_Heart)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WarmObjl_Grid)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_WarmTinyObj_Grid)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The console report, and the rates kept for the ratio.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            auto rate = run.counters.find("bytes_per_second");
            if (rate != run.counters.end()) rates_[run.run_name.function_name] = rate->second;
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const char* mode : {"", "Warm"}) {
            for (const char* model : {"Heart", "Grid"}) {
                const double ours = rates_[std::string("BM_") + mode + "Objl_" + model];
                const double theirs = rates_[std::string("BM_") + mode + "TinyObj_" + model];
                if (ours > 0 && theirs > 0) {
                    std::printf("%-4s %-6s objl %8.1f MB/s   tinyobjloader %8.1f MB/s   ratio %.2f\n",
                                mode, model, ours / 1e6, theirs / 1e6, ours / theirs);
                }
            }
        }
    }

private:
    std::map<std::string, double> rates_;
};

}  // namespace

int main(int argc, char** argv) {
#ifndef __OPTIMIZE__
    std::printf("NOTE: built without optimisation; configure with -DCMAKE_BUILD_TYPE=Release\n");
#endif
    std::printf("heart model %zu bytes, generated model %zu bytes\n", heart().obj.size(),
                grid().obj.size());
    if (grid().obj.size() < 20u * 1000u * 1000u) {
        std::printf("the generated model is smaller than 20 MB\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
