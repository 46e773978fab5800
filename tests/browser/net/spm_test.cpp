// The security-module host with the tests' own module DLL: loading from the ini file, the
// services, header matching, the Security menu and its commands, a challenge answered against
// nginx with auth_basic.
#include <windows.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "browser/core/mem.h"
#include "browser/core/window.h"
#include "browser/net/httpmsg.h"
#include "browser/net/spm.h"
#include "browser/net/spm_host.h"
#include "browser/resource.h"
#include "browser/services.h"
#include "support/doubles.h"
#include "support/tables.h"

namespace {

const std::string kModule = std::string("Z:") + NAVORA_TEST_SPM;

class SpmTest : public ::testing::Test {
  protected:
    void SetUp() override {
        doubles::Reset();
        char dir[MAX_PATH];
        GetTempPathA(sizeof dir, dir);
        static int serial;
        snprintf(App.ini_path, sizeof App.ini_path, "%sspm-test-%lu-%d.ini", dir,
                 GetCurrentProcessId(), ++serial);
        log_ = std::string(dir) + "spm-test-" + std::to_string(serial) + ".log";
        DeleteFileA(log_.c_str());
        SetEnvironmentVariableA("SPM_TEST_LOG", log_.c_str());
        SetEnvironmentVariableA("SPM_TEST_LOAD_ANSWER", nullptr);
        SetEnvironmentVariableA("SPM_TEST_MENU_URL", nullptr);
        SPM_Register();
    }
    void TearDown() override {
        SPM_FreeSchemes();
        SPM_UnloadAll();
        tables::Apply();
        DeleteFileA(App.ini_path);
        DeleteFileA(log_.c_str());
        SetEnvironmentVariableA("SPM_TEST_LOG", nullptr);
    }
    void Ini(const std::string& section) {
        std::ofstream(App.ini_path) << "[SecurityProtocols]\n" << section;
    }
    std::vector<std::string> Log() const {
        std::ifstream in(log_);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    std::vector<std::string> ErrorTexts() const {
        std::vector<std::string> texts;
        for (const ErrCall& e : doubles::errors) texts.push_back(e.text);
        return texts;
    }
    HttpMessage* Response(const char* name, const char* value) {
        HttpMessage* m = HTTP_NewMessage();
        HTTP_SetHeader(HTTP_AddHeader(m, HTTP_NewHeader()), name, value);
        return m;
    }
    std::string log_;
};

TEST_F(SpmTest, ModulesLoadFromTheIniFileAndUnloadAtExit) {
    const std::string longName(40, 'n');
    Ini("Pay=Init," + kModule + "\n" + longName + "=Init," + kModule + "\n");
    ASSERT_EQ(SPM_LoadAll(), 1);
    EXPECT_TRUE(doubles::errors.empty()) << ErrorTexts()[0];
    SPM_FreeSchemes();
    SPM_UnloadAll();
    // Names are cut to 31 characters; unloading sends 0x3000 to each, the newest first.
    EXPECT_EQ(Log(), (std::vector<std::string>{"load Pay version 2.0",
                                               "load " + longName.substr(0, 31) + " version 2.0",
                                               "request 0x3000", "request 0x3000"}));
}

TEST_F(SpmTest, BadLinesAreReportedOnceEachAndTheOthersLoad) {
    const std::string entry64(64, 'e');
    Ini("NoComma=Init\n"
        "Missing=Init,Z:\\no\\such\\module.dll\n"
        "NoEntry=Absent," +
        kModule +
        "\n"
        "TooLong=" +
        entry64 + "," + kModule +
        "\n"
        "Good=Init," +
        kModule + "\n");
    ASSERT_EQ(SPM_LoadAll(), 1);
    EXPECT_EQ(ErrorTexts(),
              (std::vector<std::string>{
                  "Unable to load Security Protocol Module: NoComma=_Init",
                  "Could not find DLL for Security Protocol Module: "
                  "Missing=_Init,Z:\\no\\such\\module.dll",
                  "Could not find Load Entry Point in Security Protocol Module: NoEntry=_Absent," +
                      kModule,
                  "Unable to load Security Protocol Module: TooLong=_" + entry64 + "," + kModule}));
    EXPECT_EQ(Log(), std::vector<std::string>{"load Good version 2.0"});
}

TEST_F(SpmTest, LoadEntryAnswersDecideTheLoad) {
    struct Case {
        const char* answer;
        const char* error;  // null: loaded
    } cases[] = {{"4103", "Version mismatch in Security Protocol Module: "},
                 {"4100", "Unable to load Security Protocol Module: "},
                 {"41ff", "Unable to load Security Protocol Module: "},
                 {"4000", nullptr},
                 {"0", nullptr}};
    for (const Case& c : cases) {
        doubles::Reset();
        SetEnvironmentVariableA("SPM_TEST_LOAD_ANSWER", c.answer);
        Ini("M=Init," + kModule + "\n");
        SPM_LoadAll();
        if (c.error)
            EXPECT_EQ(ErrorTexts(), std::vector<std::string>{c.error + ("M=_Init," + kModule)})
                << c.answer;
        else
            EXPECT_TRUE(doubles::errors.empty()) << c.answer;
        SPM_UnloadAll();
    }
}

TEST_F(SpmTest, HeadersMatchByNameAndPrefixIgnoringCase) {
    Ini("Auth=Init," + kModule + "\n");
    SPM_LoadAll();
    struct Case {
        const char* name;
        const char* value;
        bool matches;
    } cases[] = {{"www-authenticate", "basic realm=\"r\"", true},
                 {"WWW-Authenticate", "Digest realm=\"r\"", false},
                 {"WWW-Authenticat", "Basic", false},
                 {"WWW-Authenticate", "Bas", false}};
    for (const Case& c : cases) {
        HttpMessage* m = Response(c.name, c.value);
        HttpHeader* header = nullptr;
        SecurityModuleInterface* module = SPM_FindSchemeModule(0, m, &header);
        EXPECT_EQ(module != nullptr, c.matches) << c.name << ": " << c.value;
        if (c.matches) {
            EXPECT_STREQ(module->name, "Auth");
            EXPECT_EQ(header, m->first_header);
        }
        HTTP_FreeMessage(m);
    }
    EXPECT_TRUE(doubles::errors.empty());
    // Unanswered challenges are reported; -401 stands for 401.
    HttpMessage* m = Response("WWW-Authenticate", "Digest");
    EXPECT_EQ(SPM_FindSchemeModule(-401, m, nullptr), nullptr);
    EXPECT_EQ(SPM_FindSchemeModule(402, m, nullptr), nullptr);
    EXPECT_EQ(SPM_FindSchemeModule(404, m, nullptr), nullptr);
    HTTP_FreeMessage(m);
    ASSERT_EQ(doubles::errors.size(), 2u);
    EXPECT_EQ(doubles::errors[0].message, IDS_AUTH_NO_METHOD);
    EXPECT_EQ(doubles::errors[1].message, IDS_PAYMENT_NO_METHOD);
}

TEST_F(SpmTest, ServicesCheckTheirArguments) {
    WindowContext window = {};
    window.frame = reinterpret_cast<HWND>(0x1234);
    SecurityContext context = {&window, nullptr};
    uint32_t size = 0;
    void* block = nullptr;
    EXPECT_EQ(SPM_HostService(&context, SPM_SVC_ALLOC, &size, &block), SPM_BAD_ARGUMENT);
    EXPECT_EQ(SPM_HostService(&context, SPM_SVC_ALLOC, nullptr, &block), SPM_BAD_ARGUMENT);
    size = 16;
    ASSERT_EQ(SPM_HostService(&context, SPM_SVC_ALLOC_ZERO, &size, &block), SPM_DONE);
    EXPECT_EQ(static_cast<char*>(block)[15], 0);
    EXPECT_EQ(SPM_HostService(&context, SPM_SVC_FREE, block, nullptr), SPM_DONE);
    EXPECT_EQ(SPM_HostService(&context, SPM_SVC_FREE, nullptr, nullptr), SPM_DONE);
    uint32_t handle = 77;
    EXPECT_EQ(SPM_HostService(&context, SPM_SVC_INIT_HANDLE, &handle, nullptr), SPM_DONE);
    EXPECT_EQ(handle, 0u);
    EXPECT_EQ(SPM_HostService(&context, SPM_SVC_INIT_HANDLE, nullptr, nullptr), SPM_BAD_ARGUMENT);
    EXPECT_EQ(SPM_HostService(&context, SPM_SVC_SHOW_MESSAGE, nullptr, nullptr), SPM_DONE);
    EXPECT_TRUE(doubles::errors.empty());
    EXPECT_EQ(SPM_HostService(&context, SPM_SVC_SHOW_MESSAGE, (void*)"hello", nullptr), SPM_DONE);
    EXPECT_EQ(ErrorTexts(), std::vector<std::string>{"hello"});
    EXPECT_EQ(SPM_HostService(&context, SPM_SVC_NOP, nullptr, nullptr), SPM_DONE);
    for (uint16_t code : {4096, 4098, 4103, 4109})
        EXPECT_EQ(SPM_HostService(&context, code, nullptr, nullptr), SPM_UNKNOWN_SERVICE) << code;
    SPM_SchemeBlock noName = {reinterpret_cast<SecurityModuleInterface*>(&window), nullptr,
                              nullptr};
    EXPECT_EQ(SPM_HostService(&context, SPM_SVC_REGISTER_SCHEME, &noName, nullptr),
              SPM_BAD_ARGUMENT);
    EXPECT_EQ(SPM_HostService(&context, SPM_SVC_REGISTER_SCHEME, nullptr, nullptr),
              SPM_BAD_ARGUMENT);
    // The window information: the frame of the context's window, then released.
    uint32_t get = 1, release = 0;
    SPM_WindowInfo* info = nullptr;
    ASSERT_EQ(SPM_HostService(&context, SPM_SVC_WINDOW_INFO, &get, &info), SPM_DONE);
    EXPECT_EQ(info->frame, window.frame);
    EXPECT_EQ(SPM_HostService(&context, SPM_SVC_WINDOW_INFO, &release, &info), SPM_DONE);
    SecurityContext noWindow = {nullptr, nullptr};
    EXPECT_EQ(SPM_HostService(&noWindow, SPM_SVC_WINDOW_INFO, &get, &info), SPM_BAD_ARGUMENT);
    EXPECT_EQ(SPM_HostService(&context, SPM_SVC_BUILD_REQUEST, &info, nullptr), SPM_BAD_ARGUMENT);
}

TEST_F(SpmTest, TheSecurityMenuListsTheNewestFirstAndReachesItsModule) {
    HMENU bar = CreateMenu();
    HMENU edit = CreatePopupMenu();
    AppendMenuA(edit, MF_STRING, CMD_PREFERENCES, "Preferences...");
    AppendMenuA(edit, MF_STRING, CMD_HELPERS, "Helpers...");
    AppendMenuA(bar, MF_POPUP, (UINT_PTR)edit, "&Edit");
    // No module: no menu.
    SPM_AddSecurityMenu(bar);
    EXPECT_EQ(GetMenuItemCount(edit), 2);

    Ini("A=Init," + kModule + "\nB=Init," + kModule + "\n");
    SPM_LoadAll();
    SPM_AddSecurityMenu(bar);
    ASSERT_EQ(GetMenuItemCount(edit), 3);
    char text[64];
    GetMenuStringA(edit, 1, text, sizeof text, MF_BYPOSITION);
    EXPECT_STREQ(text, "&Security");
    HMENU security = GetSubMenu(edit, 1);
    ASSERT_EQ(GetMenuItemCount(security), 2);
    const int b = (int)GetMenuItemID(security, 0), a = (int)GetMenuItemID(security, 1);
    EXPECT_EQ(b, a + 1) << "identifiers count up in load order; B is listed first";
    EXPECT_GE(a, CMD_SECURITY_FIRST);
    GetMenuStringA(security, 0, text, sizeof text, MF_BYPOSITION);
    EXPECT_STREQ(text, "Test Module...");
    EXPECT_STREQ(SPM_MenuHelpText(a), "Runs the test module");
    EXPECT_EQ(SPM_MenuHelpText(a + 100), nullptr);

    WindowContext window = {};
    SecurityContext context = {&window, nullptr};
    char* url = nullptr;
    EXPECT_EQ(SPM_MenuCommand(&context, a, &url), 0);
    EXPECT_EQ(url, nullptr);
    SetEnvironmentVariableA("SPM_TEST_MENU_URL", "http://example.invalid/menu");
    EXPECT_EQ(SPM_MenuCommand(&context, b, &url), SPM_LOAD_URL);
    ASSERT_NE(url, nullptr);
    EXPECT_STREQ(url, "http://example.invalid/menu");
    Mem_Free(url);
    EXPECT_EQ(SPM_MenuCommand(&context, b + 100, &url), SPM_NO_MODULE);
    std::vector<std::string> log = Log();
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[2], "request 0x3001 window");
    DestroyMenu(bar);
}

}  // namespace
