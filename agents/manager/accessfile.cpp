// Reading and writing access files.
#include "agents/manager/accessfile.h"

#include <cstdio>

#include "agents/manager/managerfiles.h"

// Holds access classes with their resource lists and turns them into text and back. The classes
// must be added before Load, which sorts the file's lines under the keys it already knows and
// creates no class itself. Save writes what Format builds, in the order the classes were added.
const char kAccessFileHeader[] =
    "// access file - created by the Agent Manager - please do not modify by hand!";
const char kAccessFileEnd[] = "[end]";

void CAccessFile::AddClass(LPCSTR lpszKey) {
    m_classes.push_back(std::make_unique<Class>());
    m_classes.back()->key = lpszKey;
}

int CAccessFile::FindClass(LPCSTR lpszKey) const {
    for (size_t i = 0; i < m_classes.size(); ++i)
        if (m_classes[i]->key == lpszKey) return (int)i;
    return -1;
}

void CAccessFile::RemoveAllResources() {
    for (auto& c : m_classes) c->resources.RemoveAll();
}

BOOL CAccessFile::Load(LPCSTR lpszFile) {
    RemoveAllResources();
    FILE* f = fopen(lpszFile, "rb");
    if (!f) return FALSE;
    // Lines before the first key or under an unknown one have no class to go to and are dropped.
    int current = -1;
    std::string line;
    bool tooLong = false;
    for (;;) {
        // Kept as an int, so that EOF stays distinct from the byte 0xFF.
        int c = fgetc(f);
        if (c != '\n' && c != EOF) {
            if (line.size() < kMaxLine)
                line += (char)c;
            else
                tooLong = true;
            continue;
        }
        // A last line without a line end counts too.
        if (!line.empty() && line.back() == '\r' && !tooLong) line.pop_back();
        // Empty and comment lines leave the current class as it is, so they may stand between two
        // resources.
        if (!line.empty() && line.compare(0, 2, "//") != 0) {
            if (line[0] == '[')
                current = tooLong ? -1 : FindClass(line.c_str());
            else if (current >= 0 && !tooLong)
                m_classes[current]->resources.AddTail(CString(line));
        }
        line.clear();
        tooLong = false;
        if (c == EOF) break;
    }
    fclose(f);
    return TRUE;
}

CString CAccessFile::Format() const {
    std::string text = kAccessFileHeader;
    text += "\r\n";
    for (const auto& c : m_classes) {
        // A class without resources loses its key in the file too; Load still leaves it empty,
        // because it clears every class first.
        if (c->resources.IsEmpty()) continue;
        text += c->key.str() + "\r\n";
        for (POSITION p = c->resources.GetHeadPosition(); p;)
            text += c->resources.GetNext(p).str() + "\r\n";
    }
    text += kAccessFileEnd;
    text += "\r\n";
    return CString(text);
}

BOOL CAccessFile::Save(LPCSTR lpszFile) const {
    CString text = Format();
    return ReplaceFileContents(lpszFile, (LPCSTR)text, (DWORD)text.GetLength());
}
