// A test fixture whose settings file is a fresh ini file in the temporary directory.
#pragma once
#include <windows.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "browser/shell/app.h"
#include "browser/shell/prefs.h"

static const char kMissing[] = "<missing>";

class IniFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        App.instance = GetModuleHandleA(nullptr);
        static char program_directory[] = "C:\\navora";
        App.program_directory = program_directory;
        NewIni("");
        Prefs_SetDefaults();
    }
    void TearDown() override {
        Prefs_FreeAtExit();
        DeleteFileA(App.ini_path);
    }
    // Points App.ini_path at a file of its own (the profile functions may cache a file by its
    // name) holding the text; an empty text makes no file.
    void NewIni(const std::string& text) {
        if (App.ini_path[0]) DeleteFileA(App.ini_path);
        static int serial;
        char dir[MAX_PATH];
        GetTempPathA(sizeof dir, dir);
        snprintf(App.ini_path, sizeof App.ini_path, "%snavora-test-%lu-%d.ini", dir,
                 GetCurrentProcessId(), ++serial);
        DeleteFileA(App.ini_path);
        if (!text.empty()) WriteIni(text);
    }
    void WriteIni(const std::string& text) {
        FILE* f = fopen(App.ini_path, "w");
        ASSERT_NE(f, nullptr);
        fputs(text.c_str(), f);
        fclose(f);
    }
    static std::string Read(const char* section, const char* key) {
        char text[2048];
        GetPrivateProfileStringA(section, key, kMissing, text, sizeof text, App.ini_path);
        return text;
    }
    // The file's sections in order, each with its keys in order.
    static std::vector<std::pair<std::string, std::vector<std::string>>> ReadSections() {
        WritePrivateProfileStringA(nullptr, nullptr, nullptr, App.ini_path);  // flush
        std::vector<std::pair<std::string, std::vector<std::string>>> sections;
        FILE* f = fopen(App.ini_path, "r");
        if (!f) return sections;
        char line[2048];
        while (fgets(line, sizeof line, f)) {
            std::string s(line);
            while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
            if (s.size() > 1 && s[0] == '[' && s.back() == ']') {
                sections.push_back({s.substr(1, s.size() - 2), {}});
            } else if (!sections.empty() && s.find('=') != std::string::npos) {
                sections.back().second.push_back(s.substr(0, s.find('=')));
            }
        }
        fclose(f);
        return sections;
    }
};
