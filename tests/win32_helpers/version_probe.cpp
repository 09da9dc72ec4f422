// Reads what Windows shows about a program file without running it: string 1 (the name
// in the Screen Saver Settings list), the version resource and the manifest.
//   vestrelle_version_probe FILE
// Prints one "name=value" line per item, in UTF-8; a missing item prints nothing.
// Exits 1 when the file cannot be opened or has no version resource.
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

namespace {

std::string utf8(const wchar_t* text, int length) {
    int size = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
    std::string out(size, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, length, out.data(), size, nullptr, nullptr);
    return out;
}

std::string versionText(DWORD high, DWORD low) {
    char text[64];
    std::snprintf(text, sizeof text, "%lu.%lu.%lu.%lu", high >> 16, high & 0xFFFF, low >> 16,
                  low & 0xFFFF);
    return text;
}

// The manifest on one line: line ends and the blanks after them become one blank.
std::string oneLine(const char* data, DWORD size) {
    std::string out;
    bool blank = false;
    for (DWORD i = 0; i < size; ++i) {
        char c = data[i];
        if (c == '\r' || c == '\n' || c == ' ' || c == '\t') {
            blank = true;
            continue;
        }
        if (blank && !out.empty()) out += ' ';
        blank = false;
        out += c;
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::printf("usage: vestrelle_version_probe FILE\n");
        return 2;
    }
    wchar_t path[MAX_PATH] = {};
    MultiByteToWideChar(CP_ACP, 0, argv[1], -1, path, MAX_PATH);
    HMODULE module = LoadLibraryExW(path, nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (!module) {
        std::printf("cannot open the file (error %lu)\n", GetLastError());
        return 1;
    }
    // With a zero length LoadStringW hands out a pointer to the string in the image.
    const wchar_t* name = nullptr;
    int nameLength = LoadStringW(module, 1, reinterpret_cast<wchar_t*>(&name), 0);
    if (nameLength > 0) std::printf("string1=%s\n", utf8(name, nameLength).c_str());

    HRSRC manifest = FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));
    if (manifest) {
        const char* data = static_cast<const char*>(LockResource(LoadResource(module, manifest)));
        std::printf("manifest=%s\n", oneLine(data, SizeofResource(module, manifest)).c_str());
    }
    FreeLibrary(module);

    DWORD ignored = 0;
    DWORD size = GetFileVersionInfoSizeW(path, &ignored);
    std::vector<unsigned char> info(size);
    if (size == 0 || !GetFileVersionInfoW(path, 0, size, info.data())) {
        std::printf("no version resource (error %lu)\n", GetLastError());
        return 1;
    }
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    if (VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &length) && fixed) {
        std::printf("file_version=%s\n", versionText(fixed->dwFileVersionMS, fixed->dwFileVersionLS).c_str());
        std::printf("product_version=%s\n",
                    versionText(fixed->dwProductVersionMS, fixed->dwProductVersionLS).c_str());
        std::printf("file_type=%lu\n", fixed->dwFileType);
    }
    // The texts are looked up in the first language the file lists, as Explorer does.
    struct Translation {
        WORD language, codePage;
    }* translation = nullptr;
    if (!VerQueryValueW(info.data(), L"\\VarFileInfo\\Translation",
                        reinterpret_cast<void**>(&translation), &length) ||
        length < sizeof *translation) {
        return 0;
    }
    std::printf("translation=%04x %04x\n", translation->language, translation->codePage);
    const wchar_t* keys[] = {L"CompanyName",      L"FileDescription", L"FileVersion",
                             L"InternalName",     L"LegalCopyright",  L"OriginalFilename",
                             L"ProductName",      L"ProductVersion"};
    for (const wchar_t* key : keys) {
        wchar_t query[128];
        swprintf(query, 128, L"\\StringFileInfo\\%04x%04x\\%ls", translation->language,
                 translation->codePage, key);
        wchar_t* value = nullptr;
        if (VerQueryValueW(info.data(), query, reinterpret_cast<void**>(&value), &length) && value) {
            // The length counts the terminating zero when there is one.
            int chars = static_cast<int>(length);
            while (chars > 0 && value[chars - 1] == L'\0') --chars;
            std::printf("%s=%s\n", utf8(key, static_cast<int>(wcslen(key))).c_str(), utf8(value, chars).c_str());
        }
    }
    return 0;
}
