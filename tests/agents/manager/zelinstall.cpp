// The tests' installer of the agent registry tree: writes, below HKEY_CLASSES_ROOT\<root>, the
// records the manager reads, with the stand-in programs (fakeagent.exe under their names) in
// the programs directory.
//   zelinstall <root> <manager directory> <programs directory> [options]
//     --remove                  only delete the tree
//     --missing-startup KEY     a Startup entry without a record
//     --no-startup              no Startup key at all
//     --no-agentmgr             no AgentMgr record (the manager's own)
//     --no-access-classes       no Access record (its access classes)
//     --required FILE           a required file of the manager (repeatable; replaces the default
//                               list of the controls the manager carries)
//     --agent KEY SCRIPT        a registered agent whose start-up script is SCRIPT
//     --property RECORD NAME VALUE   one more property
// Exit code 0 when every key was written.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {
std::string g_root;
bool g_failed = false;

void Set(const std::string& path, const std::string& value) {
    std::string full = g_root + "\\" + path;
    if (RegSetValueA(HKEY_CLASSES_ROOT, full.c_str(), REG_SZ, value.c_str(), (DWORD)value.size()) !=
        ERROR_SUCCESS) {
        fprintf(stderr, "zelinstall: cannot write %s\n", full.c_str());
        g_failed = true;
    }
}

void MakeKey(const std::string& path) {
    HKEY h;
    std::string full = g_root + "\\" + path;
    if (RegCreateKeyA(HKEY_CLASSES_ROOT, full.c_str(), &h) != ERROR_SUCCESS) {
        g_failed = true;
        return;
    }
    RegCloseKey(h);
}

void Record(const std::string& key, const std::string& name, const std::string& dir,
            const std::string& component) {
    Set(key + "\\name", name);
    Set(key + "\\path", dir);
    Set(key + "\\component", component);
    MakeKey(key + "\\properties");
}

void Property(const std::string& key, const std::string& name, const std::string& value) {
    Set(key + "\\properties\\" + name, value);
}

std::string WithSlash(std::string dir) {
    if (!dir.empty() && dir.back() != '\\') dir += '\\';
    return dir;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        fprintf(stderr, "usage: zelinstall <root> <manager directory> <programs directory> ...\n");
        return 2;
    }
    g_root = argv[1];
    std::string mgrDir = WithSlash(argv[2]), progDir = WithSlash(argv[3]);
    bool remove = false, noStartup = false, noAgentMgr = false, noAccessClasses = false;
    std::vector<std::string> missingStartup, required;
    std::vector<std::pair<std::string, std::string>> agents;
    std::vector<std::vector<std::string>> properties;
    for (int i = 4; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--remove") {
            remove = true;
        } else if (a == "--no-startup") {
            noStartup = true;
        } else if (a == "--no-agentmgr") {
            noAgentMgr = true;
        } else if (a == "--no-access-classes") {
            noAccessClasses = true;
        } else if (a == "--missing-startup" && i + 1 < argc) {
            missingStartup.push_back(argv[++i]);
        } else if (a == "--required" && i + 1 < argc) {
            required.push_back(argv[++i]);
        } else if (a == "--agent" && i + 2 < argc) {
            agents.emplace_back(argv[i + 1], argv[i + 2]);
            i += 2;
        } else if (a == "--property" && i + 3 < argc) {
            properties.push_back({argv[i + 1], argv[i + 2], argv[i + 3]});
            i += 3;
        } else {
            fprintf(stderr, "zelinstall: unknown option %s\n", a.c_str());
            return 2;
        }
    }
    RegDeleteTreeA(HKEY_CLASSES_ROOT, g_root.c_str());
    RegDeleteKeyA(HKEY_CLASSES_ROOT, g_root.c_str());
    if (remove) return 0;

    if (!noAgentMgr) {
        Record("AgentMgr", "Wispen Manager", mgrDir, "zelmgr.exe");
        if (required.empty())
            required = {"SSPP20.VBX", "MT_LED.VBX", "TABDLL11.DLL", "MUSCROLL.DLL"};
        for (const std::string& file : required) MakeKey("AgentMgr\\component\\" + file);
        Property("AgentMgr", "Running", "N");
        Property("AgentMgr", "idleWait", "0");
        Property("AgentMgr", "tabstop", "4");
        Property("AgentMgr", "virtual", "0");
        Property("AgentMgr", "logtotmsg", "500");
        Property("AgentMgr", "logspecsb", "0");
        Property("AgentMgr", "acctrace", "0");
        Property("AgentMgr", "accclrwin", "16777215");
        Property("AgentMgr", "accclrgtx", "8421504");
        Property("AgentMgr", "accclrhlt", "8388608");
        Property("AgentMgr", "accclrhtt", "16777215");
        Property("AgentMgr", "nomodkey", "32804");
        Property("AgentMgr", "ctrlkey", "32802");
        Property("AgentMgr", "shiftkey", "0");
    }
    Record("ZelEng", "ZEL Engine", progDir, "zeleng.exe");
    Property("ZelEng", "Startup", "minimized");
    Property("ZelEng", "Animation", "y");
    // The listener has a component list, so the engine starts it with " -tListener".
    Record("Listener", "ZEL Listener", progDir, "listener.exe");
    MakeKey("Listener\\component\\tcpip");
    if (!noStartup) {
        MakeKey("Startup\\ZelEng");
        MakeKey("Startup\\Listener");
        for (const std::string& key : missingStartup) MakeKey("Startup\\" + key);
    }
    Record("Launcher", "Agent Launcher", progDir, "launcher.exe");
    Property("Launcher", "maxdest", "10");
    Property("Launcher", "persist", "0");
    Property("Launcher", "RunAgents", "Y");
    Record("Editor", "Agent Editor", progDir, "quill.exe");
    Record("Wizard", "Agent Wizard", progDir, "wizard.exe");
    Record("Audit", "Audit Log", progDir, "audit.log");
    Property("Audit", "LogFile", "audit.log");
    // The access classes; the manager makes its access index on its first start (no component).
    if (!noAccessClasses) {
        Record("Access", "directory", mgrDir, "");
        Property("Access", "[r]", "Read");
        Property("Access", "[w]", "Write");
        Property("Access", "[rw]", "Read and write");
    }
    for (const char* type : {"text/plain", "text/html"}) {
        std::string key = std::string("Content-Type\\") + type;
        Set(key + "\\name", type);
        Set(key + "\\path", progDir);
        Set(key + "\\component", strcmp(type, "text/plain") == 0 ? "notepad.exe" : "viewer.exe");
        Set(key + "\\prefix", "");
    }
    MakeKey("Agents");
    for (const auto& agent : agents) {
        std::string script = agent.second;
        size_t slash = script.find_last_of('\\');
        std::string dir = slash == std::string::npos ? progDir : script.substr(0, slash + 1);
        Record("Agents\\" + agent.first, agent.first, dir, script.substr(slash + 1));
    }
    for (const auto& p : properties) Property(p[0], p[1], p[2]);
    return g_failed ? 1 : 0;
}
