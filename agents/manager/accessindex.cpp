// The access index: reading it with every length and link checked, making and writing it.
#include "agents/manager/accessindex.h"

#include <algorithm>
#include <cstring>

#include "agents/common/agentstrings.h"
#include "agents/common/regcomponent.h"
#include "agents/common/registrykey.h"
#include "agents/manager/managerfiles.h"
#include "platform/mfc/cfile.h"

// Maps group names to access file names and keeps the map in a small binary file that a registry
// record names. Opening creates the file when the record names none; otherwise it reads the header
// and directory and walks the linked records into the map, and a failure on the way puts the
// default group in their place. The walk works on a copy of the whole file, dropped once the map
// is filled. After that, lookups use the map alone, and Save lays the file out afresh from it.
const char kDefaultAccessGroup[] = "default";
const char kDefaultAccessFile[] = "default.zla";

namespace {
const char kMagic[] = "ZLAC";
const char kVersion[] = "0100";
// Used for writing; reading takes the directory's place from the header.
const LONG kDirectoryOffset = 12;
// Far more than any index holds; a larger file is not one.
const DWORD kMaxIndexSize = 1u << 20;

DWORD GetDword(const BYTE* p) {
    // Put together byte by byte, so neither alignment nor the machine's byte order matters: 14 00
    // 00 00 gives 20. The caller makes sure that four bytes are there.
    return (DWORD)p[0] | ((DWORD)p[1] << 8) | ((DWORD)p[2] << 16) | ((DWORD)p[3] << 24);
}

void PutDword(std::string& out, DWORD v) {
    for (int i = 0; i < 4; ++i) out += (char)((v >> (8 * i)) & 0xFF);
}

bool ReadWholeFile(const CString& path, std::vector<BYTE>& bytes) {
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite)) return false;
    try {
        DWORD size = file.GetLength();
        // Checked before the buffer is sized, so a wrong file cannot ask for a huge one; exactly 1
        // MiB still passes.
        if (size == INVALID_FILE_SIZE || size > kMaxIndexSize) {
            file.Abort();
            return false;
        }
        bytes.resize(size);
        // An empty file counts as read here and is turned down by the size check in ReadHeader.
        UINT got = size ? file.Read(bytes.data(), size) : 0;
        file.Close();
        return got == size;
    } catch (const CFileException&) {
        // Abort closes without throwing, so a read error comes out as a plain false.
        file.Abort();
        return false;
    }
}
}  // namespace

CAccessIndex::CAccessIndex() { Open(LoadAgentString(IDS_AGENT_ROOT, kAgentRootKey), TRUE); }

CAccessIndex::CAccessIndex(LPCSTR lpszRoot, BOOL bNotify) { Open(lpszRoot, bNotify); }

void CAccessIndex::Open(LPCSTR lpszRoot, BOOL bNotify) {
    CRegComponent access("Access", lpszRoot, bNotify);
    access.Load();  // the fields read even when the record is not complete
    // Only a record without a file name leads to a new file; a named file that is missing or
    // damaged is rebuilt under its own name.
    if (access.GetComponent().IsEmpty()) {
        CreateIndex(access);
        return;
    }
    m_strIndexPath = ResolveManagerFile(access.GetProgramPath());
    // Groups read before the damage was met are lost as well, since Rebuild empties the map first.
    if (!ReadHeader() || !ReadGroups()) Rebuild();
    m_bytes.clear();
    m_visitedOffsets.clear();
}

// A new index gets a unique name in its directory: the record's path, else the start directory.
void CAccessIndex::CreateIndex(CRegComponent& access) {
    CString dir = access.GetPath();
    if (dir.IsEmpty()) dir = ManagerStartDirectory();
    if (dir.Right(1) != "\\") dir += '\\';
    CString base = "ZLAC0000";
    char temp[MAX_PATH];
    // With 0 as its number, GetTempFileName also creates the file it names. Only the base name is
    // wanted, so that file is deleted again; if the call fails, ZLAC0000 stands.
    if (GetTempFileNameA(dir, kMagic, 0, temp)) {
        DeleteFileA(temp);
        char name[_MAX_FNAME];
        _splitpath(temp, nullptr, nullptr, name, nullptr);
        base = name;
    }
    // The extension is the first three letters of the magic, which gives names such as
    // ZLA1A2B.ZLA.
    CString file = base + "." + CString(kMagic, 3);
    m_strIndexPath = dir + file;
    access.SetComponent(file);
    access.SetPath(dir);
    access.SetName("directory");
    // The record is stored before the index is written. Should that write fail, the next opening
    // finds the name, cannot read the file and rebuilds it there.
    access.Save();
    m_groups.RemoveAll();
    m_groups.SetAt(kDefaultAccessGroup, kDefaultAccessFile);
    Save();
}

void CAccessIndex::Rebuild() {
    m_groups.RemoveAll();
    m_groups.SetAt(kDefaultAccessGroup, kDefaultAccessFile);
    m_bRebuilt = TRUE;
    Save();
}

BOOL CAccessIndex::ReadHeader() {
    m_nCurrentRecord = 0;
    if (!ReadWholeFile(m_strIndexPath, m_bytes)) return FALSE;
    if (m_bytes.size() < kHeaderSize) return FALSE;
    std::memcpy(m_header, m_bytes.data(), kHeaderSize);
    if (std::memcmp(m_header, kMagic, 4) != 0) return FALSE;  // any version is read
    // An offset of 2 GiB or more turns negative and fails the first test below; the sum is made in
    // 64 bits and cannot wrap. With the directory at 12 the file needs at least 20 bytes.
    LONG dir = (LONG)GetDword(m_header + 8);
    if (dir < kHeaderSize || (unsigned long long)dir + kDirectorySize > m_bytes.size())
        return FALSE;
    std::memcpy(m_directory, m_bytes.data() + dir, kDirectorySize);
    return TRUE;
}

DWORD CAccessIndex::GetRecordCount() const { return GetDword(m_directory + 4); }

BOOL CAccessIndex::ReadGroups() {
    m_groups.RemoveAll();
    // The count comes from the file, so it is held against the file's size: 200 bytes have room
    // for at most 20 records of 10 bytes.
    DWORD count = GetRecordCount();
    if (count == 0) return TRUE;
    // Every record takes at least its head and the value length byte.
    if (count > m_bytes.size() / (kRecordHeadSize + 1)) return FALSE;
    if (!ReadRecord(1)) return FALSE;
    m_groups.SetAt(m_strName, m_strValue);
    while (m_nCurrentRecord < count) {
        if (!ReadNextRecord()) return FALSE;
        // A group name that occurs twice keeps the value of its later record.
        m_groups.SetAt(m_strName, m_strValue);
    }
    return TRUE;
}

// Walks from the first record to the k-th.
BOOL CAccessIndex::ReadRecord(UINT nRecord) {
    // The record's fields still hold what was read last, so no new walk is needed.
    if (nRecord == m_nCurrentRecord && nRecord != 0) return TRUE;
    if (nRecord == 0 || nRecord > GetRecordCount()) return FALSE;
    // The walk starts over, and the first record would be taken for a loop if its earlier visit
    // were remembered.
    m_visitedOffsets.clear();
    m_nCurrentRecord = 0;
    if (!ReadRecordAt(GetDword(m_directory))) return FALSE;
    m_nCurrentRecord = 1;
    while (m_nCurrentRecord < nRecord)
        if (!ReadNextRecord()) return FALSE;
    return TRUE;
}

BOOL CAccessIndex::ReadNextRecord() {
    if (m_nCurrentRecord == 0 || m_nCurrentRecord >= GetRecordCount()) return FALSE;
    if (m_dwNext == 0) return FALSE;  // the count promised more records
    if (!ReadRecordAt(m_dwNext)) return FALSE;
    ++m_nCurrentRecord;
    return TRUE;
}

// Reads the record at the offset when its head, name and value lie inside the file, the names
// are at most 127 characters and hold no NUL, and the record was not walked before.
BOOL CAccessIndex::ReadRecordAt(DWORD dwOffset) {
    unsigned long long size = m_bytes.size();
    // Widened to 64 bits so that the bounds checks cannot wrap: in 32 bits, 0xFFFFFFFF + 9 would
    // come out as 8.
    unsigned long long r = dwOffset;
    if (r < kHeaderSize || r + kRecordHeadSize > size) return FALSE;
    if (std::find(m_visitedOffsets.begin(), m_visitedOffsets.end(), dwOffset) !=
        m_visitedOffsets.end())
        return FALSE;
    const BYTE* p = m_bytes.data();
    DWORD next = GetDword(p + r);
    unsigned long long value = GetDword(p + r + 4);
    unsigned n = p[r + 8];
    if (n > kMaxName || r + kRecordHeadSize + n > size) return FALSE;
    // The value is found by its own offset and need not follow the name; its length byte must lie
    // inside the file before it is read.
    if (value < kHeaderSize || value + 1 > size) return FALSE;
    unsigned m = p[value];
    if (m > kMaxName || value + 1 + m > size) return FALSE;
    const char* name = (const char*)p + r + kRecordHeadSize;
    const char* file = (const char*)p + value + 1;
    if (std::memchr(name, 0, n) || std::memchr(file, 0, m)) return FALSE;
    // Members change only after all the checks, so a refused record leaves the fields of the last
    // good one.
    m_visitedOffsets.push_back(dwOffset);
    m_dwRecordOffset = dwOffset;
    m_dwNext = next;
    m_dwValueOffset = (DWORD)value;
    m_strName = CString(name, (int)n);
    m_strValue = CString(file, (int)m);
    return TRUE;
}

BOOL CAccessIndex::Save() {
    m_nCurrentRecord = 0;
    // Names the length bytes cannot carry are left out rather than cut.
    std::vector<std::pair<CString, CString>> records;
    CString name, value;
    for (POSITION p = m_groups.GetStartPosition(); p;) {
        m_groups.GetNextAssoc(p, name, value);
        if (name.GetLength() <= kMaxName && value.GetLength() <= kMaxName)
            records.emplace_back(name, value);
    }
    std::string out(kMagic, 4);
    out.append(kVersion, 4);
    PutDword(out, kDirectoryOffset);
    DWORD offset = kDirectoryOffset + kDirectorySize;
    PutDword(out, offset);
    PutDword(out, (DWORD)records.size());
    for (size_t i = 0; i < records.size(); ++i) {
        const CString& group = records[i].first;
        const CString& file = records[i].second;
        // The first record starts at 20: "default" puts its value length at 20 + 9 + 7 = 36, and
        // "default.zla" puts the next record at 36 + 1 + 11 = 48.
        DWORD valueOffset = offset + kRecordHeadSize + group.GetLength();
        DWORD next = valueOffset + 1 + file.GetLength();
        // A next offset of 0 marks the last record.
        PutDword(out, i + 1 < records.size() ? next : 0);
        PutDword(out, valueOffset);
        out += (char)group.GetLength();
        out += group.str();
        out += (char)file.GetLength();
        out += file.str();
        offset = next;
    }
    m_dwWritePos = (DWORD)out.size();
    return ReplaceFileContents(m_strIndexPath, out.data(), (DWORD)out.size());
}

CString CAccessIndex::Lookup(LPCSTR lpszGroup) const {
    CString file;
    if (!m_groups.Lookup(lpszGroup, file)) file.Empty();
    return file;
}

void CAccessIndex::GetGroupNames(CStringList& names) const {
    CString name, value;
    for (POSITION p = m_groups.GetStartPosition(); p;) {
        m_groups.GetNextAssoc(p, name, value);
        names.AddTail(name);
    }
}
