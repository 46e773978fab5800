// The file-type sections of navora.ini: read into the file-type table at start-up and written
// back whole whenever a type changes.
#include <windows.h>

#include <cstdio>
#include <cstring>

#include "browser/core/atom.h"
#include "browser/core/filetype.h"
#include "browser/core/hash.h"
#include "browser/shell/app.h"
#include "browser/shell/prefs.h"

// Helpers written with the long modifier ("%ls") take the plain placeholder; only the first
// placeholder is looked at.
static void DropLongModifier(char* command) {
    char* percent = strchr(command, '%');
    if (percent && percent[1] == 'l') memmove(percent + 1, percent + 2, strlen(percent + 2) + 1);
}

void Prefs_LoadViewers() {
    const char* ini = App.ini_path;
    for (int32_t n = 0;; ++n) {
        char key[32], type[64];
        snprintf(key, sizeof key, "TYPE%ld", (long)n);
        GetPrivateProfileStringA("Viewers", key, "", type, sizeof type, ini);
        if (!type[0]) break;
        char helper[261], service[256], suffixes[256], encoding[32], description[256];
        GetPrivateProfileStringA("Viewers", type, "", helper, sizeof helper, ini);
        DropLongModifier(helper);
        GetPrivateProfileStringA("XDI_Viewers", type, "", service, sizeof service, ini);
        GetPrivateProfileStringA("Suffixes", type, "", suffixes, sizeof suffixes, ini);
        GetPrivateProfileStringA("Encodings", type, "", encoding, sizeof encoding, ini);
        if (!encoding[0]) strcpy(encoding, "binary");
        GetPrivateProfileStringA("MIME Descriptions", type, "", description, sizeof description,
                                 ini);
        // A type without memory for its record is skipped.
        FileType_Add(type, description, suffixes, encoding, helper, nullptr, service);
    }
    Prefs_SaveViewers();
}

BOOL Prefs_SaveViewers() {
    const char* ini = App.ini_path;
    int32_t count = Hash_Count(App.file_types);
    for (int32_t i = 0; i < count; ++i) {
        const char* type = nullptr;
        int32_t data = 0;
        if (Hash_GetByIndex(App.file_types, i, &type, nullptr, &data) < 0 || !type) continue;
        const FileTypeRecord* record = (const FileTypeRecord*)(intptr_t)data;
        char key[32];
        snprintf(key, sizeof key, "TYPE%li", (long)i);
        WritePrivateProfileStringA("Viewers", key, type, ini);
        // A type without helper loses its key, so that an old helper does not come back.
        WritePrivateProfileStringA("Viewers", type, record->helper[0] ? record->helper : nullptr,
                                   ini);
        WritePrivateProfileStringA("Suffixes", type, record->suffixes, ini);
        const char* encoding = Atom_Name(record->encoding);
        WritePrivateProfileStringA("Encodings", type, encoding ? encoding : "", ini);
        if (strcmp(record->description, type) != 0)
            WritePrivateProfileStringA("MIME Descriptions", type, record->description, ini);
        WritePrivateProfileStringA("XDI_Viewers", type, record->service, ini);
    }
    // Ends a longer list that an earlier run left in the file.
    char key[32];
    snprintf(key, sizeof key, "TYPE%li", (long)count);
    WritePrivateProfileStringA("Viewers", key, nullptr, ini);
    WritePrivateProfileStringA("Helpers", "mailto", Prefs.helper_mailto, ini);
    return WritePrivateProfileStringA("Helpers", "telnet", Prefs.helper_telnet, ini);
}

void Prefs_FormatHelperCommand(char* out, size_t size, const char* command, const char* argument) {
    if (!out || !size) return;
    size_t at = 0;
    auto put = [&](char c) {
        if (at + 1 < size) out[at++] = c;
    };
    for (const char* p = command ? command : ""; *p; ++p) {
        if (p[0] == '%' && p[1] == 's') {
            for (const char* a = argument ? argument : ""; *a; ++a) put(*a);
            ++p;
        } else {
            put(*p);
        }
    }
    out[at] = 0;
}
