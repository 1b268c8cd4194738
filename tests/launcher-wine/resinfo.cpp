// Reads an executable's icon and version information through Windows' own
// calls and prints what it finds, one fact a line, for the tests to compare
// with the sources:
//   fixed FILE_MS FILE_LS PRODUCT_MS PRODUCT_LS      (hex)
//   translation LANG CODEPAGE                       (hex, each pair listed)
//   string KEY HEX                                  (UTF-16LE bytes; "-" when absent)
//   icons COUNT                                     (icon groups ExtractIconEx counts)
//   image SIZE HEX                                  (the image Windows picks for SIZE)
//   decoded SIZE WIDTH HEIGHT                       (that image made into an icon)
//   extracted LARGE SMALL                           (widths of ExtractIconEx's first pair)
// A call that fails prints "failed WHAT CODE" and the program goes on.
//
//   resinfo.exe FILE

#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

void hex(const void* data, size_t size) {
    auto bytes = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) std::printf("%02x", bytes[i]);
}

void failed(const char* what) { std::printf("failed %s %lu\n", what, GetLastError()); }

// The width of an icon's colour (or mask) bitmap, and its height; 0 when
// the icon cannot be looked into.
SIZE iconSize(HICON icon) {
    ICONINFO info{};
    SIZE size{};
    if (!GetIconInfo(icon, &info)) return size;
    BITMAP bm{};
    HBITMAP shown = info.hbmColor ? info.hbmColor : info.hbmMask;
    if (GetObjectW(shown, sizeof bm, &bm)) {
        size.cx = bm.bmWidth;
        size.cy = info.hbmColor ? bm.bmHeight : bm.bmHeight / 2;
    }
    if (info.hbmColor) DeleteObject(info.hbmColor);
    if (info.hbmMask) DeleteObject(info.hbmMask);
    return size;
}

void versionInfo(const wchar_t* file) {
    DWORD ignored = 0;
    DWORD size = GetFileVersionInfoSizeW(file, &ignored);
    if (size == 0) return failed("GetFileVersionInfoSizeW");
    std::vector<unsigned char> block(size);
    if (!GetFileVersionInfoW(file, 0, size, block.data())) return failed("GetFileVersionInfoW");
    void* value = nullptr;
    UINT length = 0;
    if (VerQueryValueW(block.data(), L"\\", &value, &length) && length >= sizeof(VS_FIXEDFILEINFO)) {
        auto fixed = static_cast<const VS_FIXEDFILEINFO*>(value);
        std::printf("fixed %08lx %08lx %08lx %08lx\n", fixed->dwFileVersionMS, fixed->dwFileVersionLS,
                    fixed->dwProductVersionMS, fixed->dwProductVersionLS);
    } else {
        failed("VerQueryValueW-fixed");
    }
    if (!VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation", &value, &length) || length < 4)
        return failed("VerQueryValueW-translation");
    auto pairs = static_cast<const WORD*>(value);
    for (UINT i = 0; i + 1 < length / 2; i += 2) std::printf("translation %04x %04x\n", pairs[i], pairs[i + 1]);
    wchar_t table[16];
    swprintf(table, 16, L"%04x%04x", pairs[0], pairs[1]);
    for (const wchar_t* key : {L"ProductName", L"CompanyName", L"ProductVersion", L"LegalCopyright",
                               L"FileDescription", L"FileVersion", L"OriginalFilename", L"InternalName"}) {
        std::wstring path = std::wstring(L"\\StringFileInfo\\") + table + L"\\" + key;
        std::printf("string %ls ", key);
        // Windows counts the closing zero in the length; leave it out.
        if (VerQueryValueW(block.data(), path.c_str(), &value, &length) && length > 0) {
            auto text = static_cast<const wchar_t*>(value);
            hex(text, wcslen(text) * sizeof(wchar_t));
        } else {
            std::printf("-");
        }
        std::printf("\n");
    }
}

BOOL CALLBACK firstName(HMODULE, LPCWSTR, LPWSTR name, LONG_PTR found) {
    *reinterpret_cast<LPWSTR*>(found) = name;  // names stay valid while the module is loaded
    return FALSE;
}

void icons(const wchar_t* file) {
    std::printf("icons %u\n", ExtractIconExW(file, -1, nullptr, nullptr, 0));
    HICON large = nullptr, small = nullptr;
    if (ExtractIconExW(file, 0, &large, &small, 1) && large && small) {
        std::printf("extracted %ld %ld\n", iconSize(large).cx, iconSize(small).cx);
        DestroyIcon(large);
        DestroyIcon(small);
    } else {
        failed("ExtractIconExW");
    }
    HMODULE module = LoadLibraryExW(file, nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (!module) return failed("LoadLibraryExW");
    LPWSTR group = nullptr;
    EnumResourceNamesW(module, MAKEINTRESOURCEW(14), firstName, reinterpret_cast<LONG_PTR>(&group));
    HRSRC found = group ? FindResourceW(module, group, MAKEINTRESOURCEW(14)) : nullptr;
    auto directory = found ? static_cast<PBYTE>(LockResource(LoadResource(module, found))) : nullptr;
    if (!directory) {
        failed("group");
    } else {
        for (int size : {16, 32, 48, 256}) {
            int id = LookupIconIdFromDirectoryEx(directory, TRUE, size, size, LR_DEFAULTCOLOR);
            HRSRC image = id ? FindResourceW(module, MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(3)) : nullptr;
            auto bytes = image ? static_cast<PBYTE>(LockResource(LoadResource(module, image))) : nullptr;
            if (!bytes) {
                failed("image");
                continue;
            }
            DWORD length = SizeofResource(module, image);
            std::printf("image %d ", size);
            hex(bytes, length);
            std::printf("\n");
            HICON icon = CreateIconFromResourceEx(bytes, length, TRUE, 0x00030000, size, size, LR_DEFAULTCOLOR);
            if (!icon) {
                failed("CreateIconFromResourceEx");
                continue;
            }
            SIZE made = iconSize(icon);
            std::printf("decoded %d %ld %ld\n", size, made.cx, made.cy);
            DestroyIcon(icon);
        }
    }
    FreeLibrary(module);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: resinfo FILE\n");
        return 2;
    }
    versionInfo(argv[1]);
    icons(argv[1]);
    return 0;
}
