// A scratch cache directory, a settings file and the real disk-cache module, for the tests of
// the cache, its writer and the loads it serves.
#pragma once
#include <windows.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "browser/core/atom.h"
#include "browser/core/mem.h"
#include "browser/net/dcache.h"
#include "browser/services.h"
#include "support/files.h"
#include "support/records_guard.h"
#include "support/tables.h"

class CacheDirs {
  public:
    // A fresh directory under the temporary directory, with a trailing '\'.
    static std::string Fresh(const std::string& name) {
        char temp[MAX_PATH];
        GetTempPathA(sizeof temp, temp);
        std::string dir = std::string(temp) + "navora-dc-" + std::to_string(GetCurrentProcessId()) +
                          "-" + name + "\\";
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
        std::filesystem::create_directories(dir, ignored);
        return dir;
    }
    static void Remove(const std::string& dir) {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
    static bool Exists(const std::string& path) {
        return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
    }
    // The names of the directory's files, sorted.
    static std::vector<std::string> Files(const std::string& dir) {
        std::vector<std::string> names;
        std::error_code ignored;
        for (const auto& e : std::filesystem::directory_iterator(dir, ignored))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

// Each test gets a main cache in a directory of its own and its own settings file, and runs
// the real module; the recorders come back after. Base is the test's own fixture.
template <class Base = ::testing::Test>
class DiskCacheOn : public Base {
  protected:
    void SetUp() override {
        Base::SetUp();
        const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        dir_ = CacheDirs::Fresh(test);
        char temp[MAX_PATH];
        GetTempPathA(sizeof temp, temp);
        ini_ = std::string(temp) + "navora-dc-" + std::to_string(GetCurrentProcessId()) + "-" +
               test + ".ini";
        DeleteFileA(ini_.c_str());
        snprintf(App.ini_path, sizeof App.ini_path, "%s", ini_.c_str());
        Prefs.enable_disk_cache = 1;
        snprintf(Prefs.disk_cache_directory, sizeof Prefs.disk_cache_directory, "%s", dir_.c_str());
        Prefs.disk_cache_size_kb = 2048;
        Prefs.disk_cache_verify_policy = 0;
        Prefs.disk_cache_clear_on_exit = 0;
        DCache_Register();
    }
    void TearDown() override {
        DCache_Shutdown();
        tables::Apply();
        CacheDirs::Remove(dir_);
        for (const std::string& d : extra_dirs_) CacheDirs::Remove(d);
        DeleteFileA(ini_.c_str());
        Base::TearDown();
    }
    void WriteIni(const std::string& text) {
        WriteFileBytes(ini_, text);
        WritePrivateProfileStringA(nullptr, nullptr, nullptr, App.ini_path);  // drop any cache
    }
    std::string Extra(const std::string& name) {
        std::string d = CacheDirs::Fresh(name);
        extra_dirs_.push_back(d);
        return d;
    }
    // Makes and commits an entry for the URL with the body written to its file.
    DiskCacheEntry* Store(const std::string& url, const std::string& body,
                          const char* type = "text/html") {
        DiskCacheEntry* e = DCache_NewEntry(url.c_str(), Atom_Get(type), 0);
        if (!e) return nullptr;
        WriteFileBytes(e->path, body);
        DCache_Commit(e, url.c_str());
        return DCache_Lookup(url.c_str(), nullptr, nullptr, nullptr);
    }
    std::string Index() const { return ReadFileBytes(dir_ + "MAIN.NDX"); }

    RecordsGuard guard_;
    std::string dir_, ini_;
    std::vector<std::string> extra_dirs_;
};
using DiskCacheFixture = DiskCacheOn<>;
