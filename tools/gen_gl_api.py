#!/usr/bin/env python3
"""Generates the OpenGL entry-point table from the Khronos headers and the list of the
entry points that the program calls.

Usage: gen_gl_api.py GLCOREARB_H GLEXT_H CALLS_TXT OUT_HEADER OUT_CHECKS_HEADER OUT_SOURCE

The table holds every entry point of the core profile from 1.0 to 4.5 in the order of
glcorearb.h, then the entry points of the ARB extensions listed below in the order of
glext.h, as far as the core-profile header keeps them; the loader fills every slot.
OUT_HEADER is self-contained: types, enumerants, and a function-pointer slot with a
macro of the entry point's own name for the program's entry points only (CALLS_TXT),
so that a call to any other fails to build. OUT_CHECKS_HEADER declares the ones listed
after [checks] in CALLS_TXT, for the tests and benchmarks.
"""
import os
import re
import sys

CORE_VERSIONS = [f"GL_VERSION_{v}" for v in
                 ("1_0", "1_1", "1_2", "1_3", "1_4", "1_5", "2_0", "2_1", "3_0", "3_1",
                  "3_2", "3_3", "4_0", "4_1", "4_2", "4_3", "4_4", "4_5")]
EXTENSIONS = ["GL_ARB_bindless_texture", "GL_ARB_cl_event",
              "GL_ARB_compute_variable_group_size", "GL_ARB_debug_output",
              "GL_ARB_draw_buffers_blend", "GL_ARB_indirect_parameters", "GL_ARB_robustness",
              "GL_ARB_sample_shading", "GL_ARB_shading_language_include",
              "GL_ARB_sparse_buffer", "GL_ARB_sparse_texture"]
CORE_COUNT, TOTAL_COUNT = 653, 700

BLOCK = re.compile(r"^#ifndef (GL_\w+)\n#define \1 1\n(.*?)^#endif /\* \1 \*/", re.M | re.S)
PROTO = re.compile(r"^GLAPI (.+?) ?APIENTRY (\w+) \((.*)\);$", re.M)
ENUM = re.compile(r"^#define (GL_\w+)\s+(0x[0-9A-Fa-f]+u?l?l?|\d+)\s*$", re.M)
TYPEDEF = re.compile(r"^typedef (?!.*PFN)[^\n]*;$", re.M)

KHRONOS = {
    "khronos_int8_t": "signed char", "khronos_uint8_t": "unsigned char",
    "khronos_int16_t": "short", "khronos_uint16_t": "unsigned short",
    "khronos_float_t": "float", "khronos_intptr_t": "std::intptr_t",
    "khronos_ssize_t": "std::ptrdiff_t", "khronos_int64_t": "std::int64_t",
    "khronos_uint64_t": "std::uint64_t",
}


def blocks(text):
    return {m.group(1): m.group(2) for m in BLOCK.finditer(text)}


def entry_points(body):
    return [(m.group(1).strip(), m.group(2), m.group(3)) for m in PROTO.finditer(body)]


def fix_types(text):
    for k, v in KHRONOS.items():
        text = re.sub(r"\b%s\b" % k, v, text)
    return re.sub(r"\bAPIENTRY\s+", "VGL_APIENTRY ", text)


def read_calls(path):
    """The listed names, each with its use: "required", "optional" or "checks"."""
    uses, section = {}, "program"
    for number, line in enumerate(open(path), 1):
        words = line.split("#", 1)[0].split()
        if not words:
            continue
        if words == ["[checks]"]:
            section = "checks"
            continue
        if section == "checks" and len(words) == 1:
            use = "checks"
        elif section == "program" and len(words) == 1:
            use = "required"
        elif section == "program" and words[1:] == ["optional"]:
            use = "optional"
        else:
            sys.exit(f"gen_gl_api: {path}:{number}: cannot read {line.strip()!r}")
        if words[0] in uses:
            sys.exit(f"gen_gl_api: {path}:{number}: {words[0]} is listed twice")
        uses[words[0]] = use
    return uses


def declarations(entries):
    out = []
    for ret, name, params in entries:
        out.append(f"typedef {fix_types(ret)} (VGL_APIENTRY* PFN{name.upper()}PROC)({fix_types(params)});")
    out += ["", 'extern "C" {']
    out += [f"extern PFN{name.upper()}PROC vgl_{name};" for _, name, _ in entries]
    out += ["}", ""]
    out += [f"#define {name} vgl_{name}" for _, name, _ in entries]
    return out


def main(corearb_path, glext_path, calls_path, out_header, out_checks_header, out_source):
    corearb = open(corearb_path).read()
    glext = open(glext_path).read()
    core_blocks, ext_blocks = blocks(corearb), blocks(glext)

    entries, typedefs, enums = [], [], {}
    for name in CORE_VERSIONS:
        body = core_blocks[name]
        entries += entry_points(body)
        typedefs += TYPEDEF.findall(body)
    if len(entries) != CORE_COUNT:
        sys.exit(f"gen_gl_api: {len(entries)} core entry points, expected {CORE_COUNT}")
    for name in EXTENSIONS:
        # glext.h also lists compatibility-profile calls (GL_ARB_robustness has twelve
        # such); only those the core-profile header keeps for the extension are taken.
        core_names = {n for _, n, _ in entry_points(core_blocks[name])}
        body = ext_blocks[name]
        entries += [e for e in entry_points(body) if e[1] in core_names]
        typedefs += [t for t in TYPEDEF.findall(body) if t not in typedefs]
    if len(entries) != TOTAL_COUNT:
        sys.exit(f"gen_gl_api: {len(entries)} entry points, expected {TOTAL_COUNT}")
    uses = read_calls(calls_path)
    unknown = sorted(set(uses) - {name for _, name, _ in entries})
    if unknown:
        sys.exit(f"gen_gl_api: {calls_path} lists names the headers do not have: {', '.join(unknown)}")
    for name in core_blocks:
        for m in ENUM.finditer(core_blocks[name]):
            enums.setdefault(m.group(1), m.group(2))

    h = ["// Generated by tools/gen_gl_api.py from glcorearb.h, glext.h and render/gl_calls.txt.",
         "// Do not edit.",
         "#pragma once", "#include <cstddef>", "#include <cstdint>", "",
         "#if defined(_WIN32)", "#define VGL_APIENTRY __stdcall", "#else",
         "#define VGL_APIENTRY", "#endif", "",
         "struct _cl_context;", "struct _cl_event;"]
    h += [fix_types(t) for t in typedefs]
    h.append("")
    h += [f"#define {k} {v}" for k, v in enums.items()]
    h.append("")
    program = [e for e in entries if uses.get(e[1]) in ("required", "optional")]
    checks = [e for e in entries if uses.get(e[1]) == "checks"]
    h += declarations(program)
    h += ["", "// How the program uses an entry point of the table.",
          "enum class GLUse { kUnused, kRequired, kOptional, kChecks };", "",
          "// One slot of the entry-point table: the name, where its address goes, its use.",
          "struct GLEntryPoint {", "    const char* name;", "    void** slot;", "    GLUse use;", "};", "",
          f"constexpr int kGLEntryPointCount = {len(entries)};",
          "extern const GLEntryPoint kGLEntryPoints[kGLEntryPointCount];", ""]

    k = ["// Generated by tools/gen_gl_api.py from glcorearb.h, glext.h and render/gl_calls.txt.",
         "// Do not edit. The entry points that only the tests and benchmarks call.",
         "#pragma once", '#include "gl_api.h"', ""]
    k += declarations(checks)
    k.append("")

    use_names = {"required": "kRequired", "optional": "kOptional", "checks": "kChecks"}
    c = ["// Generated by tools/gen_gl_api.py from glcorearb.h, glext.h and render/gl_calls.txt.",
         "// Do not edit.", '#include "gl_api.h"',
         f'#include "{os.path.relpath(out_checks_header, os.path.dirname(out_source))}"', "", 'extern "C" {']
    for ret, name, params in entries:
        if name in uses:
            c.append(f"PFN{name.upper()}PROC vgl_{name} = nullptr;")
        else:
            c.append(f"static void* vgl_{name} = nullptr;")
    c += ["}", "", "const GLEntryPoint kGLEntryPoints[kGLEntryPointCount] = {"]
    for _, name, _ in entries:
        use = use_names.get(uses.get(name), "kUnused")
        c.append(f'    {{"{name}", reinterpret_cast<void**>(&vgl_{name}), GLUse::{use}}},')
    c += ["};", ""]

    open(out_header, "w").write("\n".join(h))
    open(out_checks_header, "w").write("\n".join(k))
    open(out_source, "w").write("\n".join(c))


if __name__ == "__main__":
    if len(sys.argv) != 7:
        sys.exit(__doc__)
    main(*sys.argv[1:])
