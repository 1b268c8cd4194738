// Draws an executable's icon through Windows' own calls and prints the
// pixels drawn, one image a line, so that the tests can compare an
// installer's icon, whose images may be PNG, with the application's bitmaps:
//   drawn WIDTH HEIGHT BACKGROUND HEX  each image of the first icon group, as
//                                      LookupIconIdFromDirectoryEx picks it for
//                                      its own size, made by CreateIconFromResourceEx
//   shell HOW WIDTH BACKGROUND HEX     the icons the shell extracts for the file
//                                      (ExtractIconExW): HOW is large or small
// Each is drawn with DrawIconEx into a top-down 32-bit DIB filled with
// BACKGROUND (hex, as the DIB holds it: 0x00RRGGBB) first, once on black and
// once on white, so that a pixel's colour, its transparency and any
// inversion by the mask all show. HEX is the colour the DIB shows, blue,
// green and red of each pixel, top row first; its fourth byte, which a
// BI_RGB bitmap does not show, is left out: alpha blending writes it, the
// raster operations of a mask leave it.
// A call that fails prints "failed WHAT CODE" and the program goes on.
//
//   icondraw.exe FILE

#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <cstring>

namespace {

constexpr DWORD kBackgrounds[] = {0x00000000, 0x00FFFFFF};

void failed(const char* what) { std::printf("failed %s %lu\n", what, GetLastError()); }

// Draws `icon` at width x height over `background` and prints the DIB's
// bytes after `label`.
void draw(const char* label, HICON icon, int width, int height, DWORD background) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top-down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP dib = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!dc || !dib || !bits) {
    failed("CreateDIBSection");
    if (dc) DeleteDC(dc);
    return;
  }
  HGDIOBJ previous = SelectObject(dc, dib);
  auto pixels = static_cast<DWORD*>(bits);
  for (int i = 0; i < width * height; ++i) pixels[i] = background;
  if (!DrawIconEx(dc, 0, 0, icon, width, height, 0, nullptr, DI_NORMAL)) failed("DrawIconEx");
  GdiFlush();
  std::printf("%s %08lx ", label, background);
  auto bytes = static_cast<const unsigned char*>(bits);
  for (int i = 0; i < width * height * 4; ++i)
    if (i % 4 != 3) std::printf("%02x", bytes[i]);
  std::printf("\n");
  SelectObject(dc, previous);
  DeleteObject(dib);
  DeleteDC(dc);
}

// The width of an icon's colour (or mask) bitmap; 0 when it cannot be
// looked into.
int iconWidth(HICON icon) {
  ICONINFO info{};
  if (!GetIconInfo(icon, &info)) return 0;
  BITMAP bm{};
  int width = GetObjectW(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof bm, &bm) ? bm.bmWidth : 0;
  if (info.hbmColor) DeleteObject(info.hbmColor);
  if (info.hbmMask) DeleteObject(info.hbmMask);
  return width;
}

void drawShell(const char* how, HICON icon) {
  if (!icon) return failed(how);
  int width = iconWidth(icon);
  char label[64];
  std::snprintf(label, sizeof label, "shell %s %d", how, width);
  for (DWORD background : kBackgrounds) draw(label, icon, width, width, background);
  DestroyIcon(icon);
}

BOOL CALLBACK firstName(HMODULE, LPCWSTR, LPWSTR name, LONG_PTR found) {
  *reinterpret_cast<LPWSTR*>(found) = name;  // names stay valid while the module is loaded
  return FALSE;
}

#pragma pack(push, 2)
struct GroupEntry {
  BYTE width, height, colors, reserved;
  WORD planes, bitCount;
  DWORD bytes;
  WORD id;
};
#pragma pack(pop)

void images(const wchar_t* file) {
  HMODULE module = LoadLibraryExW(file, nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  if (!module) return failed("LoadLibraryExW");
  LPWSTR group = nullptr;
  EnumResourceNamesW(module, MAKEINTRESOURCEW(14), firstName, reinterpret_cast<LONG_PTR>(&group));
  HRSRC found = group ? FindResourceW(module, group, MAKEINTRESOURCEW(14)) : nullptr;
  auto directory = found ? static_cast<PBYTE>(LockResource(LoadResource(module, found))) : nullptr;
  if (!directory) {
    failed("group");
    FreeLibrary(module);
    return;
  }
  WORD count = 0;
  std::memcpy(&count, directory + 4, sizeof count);
  for (WORD n = 0; n < count; ++n) {
    GroupEntry entry;
    std::memcpy(&entry, directory + 6 + n * sizeof entry, sizeof entry);
    int width = entry.width ? entry.width : 256, height = entry.height ? entry.height : 256;
    int id = LookupIconIdFromDirectoryEx(directory, TRUE, width, height, LR_DEFAULTCOLOR);
    HRSRC image = id ? FindResourceW(module, MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(3)) : nullptr;
    auto bytes = image ? static_cast<PBYTE>(LockResource(LoadResource(module, image))) : nullptr;
    if (!bytes) {
      failed("image");
      continue;
    }
    HICON icon = CreateIconFromResourceEx(bytes, SizeofResource(module, image), TRUE, 0x00030000, width, height,
                                          LR_DEFAULTCOLOR);
    if (!icon) {
      failed("CreateIconFromResourceEx");
      continue;
    }
    char label[64];
    std::snprintf(label, sizeof label, "drawn %d %d", width, height);
    for (DWORD background : kBackgrounds) draw(label, icon, width, height, background);
    DestroyIcon(icon);
  }
  FreeLibrary(module);
}

void shell(const wchar_t* file) {
  HICON large = nullptr, small = nullptr;
  if (ExtractIconExW(file, 0, &large, &small, 1) == 0) return failed("ExtractIconExW");
  drawShell("large", large);
  drawShell("small", small);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: icondraw FILE\n");
    return 2;
  }
  images(argv[1]);
  shell(argv[1]);
  return 0;
}
