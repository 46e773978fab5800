// Reading the audit log line by line while the engine may append to it.
#include "agents/manager/auditdata.h"

#include "agents/common/agentstrings.h"
#include "agents/common/regcomponent.h"
#include "platform/mfc/cfile.h"

namespace {
bool IsSpace(int c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

const UINT kChunk = 65536;
enum { kEnd = -1, kRestart = -2 };
}  // namespace

// The reader keeps the last chunk it read, so a pass over many lines opens the log once per
// chunk, not once per line. The log is opened only when the chunk runs out; that is also when a
// log shorter than the read position is noticed.
class CAuditData::LogSource {
  public:
    explicit LogSource(CAuditData& audit) : m_audit(audit) {}
    ~LogSource() { m_file.Abort(); }
    // The byte at the offset; kEnd at the end of the log or when it cannot be read; kRestart
    // when the log turned out to be shorter than the read position, which is then 0.
    int At(DWORD off) {
        const std::string& cache = m_audit.m_cache;
        if (off >= m_audit.m_dwCacheStart && off - m_audit.m_dwCacheStart < cache.size())
            return (unsigned char)cache[off - m_audit.m_dwCacheStart];
        if (m_failed) return kEnd;
        try {
            if (!m_opened) {
                // The engine appends while we read: share both ways, or one of us is refused.
                if (!m_file.Open(m_audit.m_strLogPath, CFile::modeRead | CFile::shareDenyNone)) {
                    m_failed = true;
                    return kEnd;
                }
                m_opened = true;
                DWORD size = m_file.GetLength();
                if (size != INVALID_FILE_SIZE && size < m_audit.m_dwPosition) {
                    m_audit.m_dwPosition = 0;
                    m_audit.m_cache.clear();
                    return kRestart;
                }
            }
            m_file.Seek((LONG)off, CFile::begin);
            std::string& fill = m_audit.m_cache;
            fill.resize(kChunk);
            fill.resize(m_file.Read(&fill[0], kChunk));
            m_audit.m_dwCacheStart = off;
            return fill.empty() ? (int)kEnd : (unsigned char)fill[0];
        } catch (const CFileException&) {
            m_failed = true;
            m_audit.m_cache.clear();
            return kEnd;
        }
    }
    bool Failed() const { return m_failed; }

  private:
    CAuditData& m_audit;
    CFile m_file;
    bool m_opened = false;
    bool m_failed = false;
};

CAuditData::CAuditData() {
    CRegComponent audit("Audit", IDS_AGENT_ROOT);
    if (audit.Load()) m_strLogPath = LogPathOf(audit);
}

CAuditData::CAuditData(LPCSTR lpszLogPath) : m_strLogPath(lpszLogPath) {}

CString CAuditData::LogPathOf(const CRegComponent& audit) {
    CString path = audit.GetPath(), file;
    audit.GetStringProperty("LogFile", file);
    if (path.Right(1) != "\\") path += '\\';
    return path + file;
}

CString CAuditData::ReadNextEntry() {
    if (m_strLogPath.IsEmpty()) return CString();
    LogSource in(*this);
    std::string line;
    for (;;) {
        DWORD pos = m_dwPosition;
        int c;
        while ((c = in.At(pos)) >= 0 && IsSpace(c)) ++pos;
        if (c == kRestart) continue;
        if (c == kEnd) {
            if (!in.Failed()) m_dwPosition = pos;
            return CString();
        }
        line.clear();
        for (; c >= 0 && c != '\n'; c = in.At(++pos))
            if (line.size() < kMaxLine) line += (char)c;
        if (c == kRestart) continue;
        if (c == '\n')
            ++pos;
        else if (in.Failed())
            return CString();  // the rest of the line could not be read
        if (!line.empty() && line.back() == '\r') line.pop_back();
        m_dwPosition = pos;
        CString entry = SplitLine(line.c_str());
        if (!entry.IsEmpty()) return entry;
    }
}

CString CAuditData::SplitLine(LPCSTR lpszLine) {
    for (CString& f : m_fields) f.Empty();
    CString rest(lpszLine);
    // Date, Time, Source and Type must each be followed by a TAB.
    for (int i = Date; i <= Type; ++i) {
        int tab = rest.Find('\t');
        if (tab < 0) {
            for (CString& f : m_fields) f.Empty();
            return CString();
        }
        m_fields[i] = rest.Left(tab);
        rest = rest.Mid(tab + 1);
    }
    int tab = rest.Find('\t');
    m_fields[Message] = tab < 0 ? rest : rest.Left(tab);
    CString result = m_fields[Date];
    for (int i = Time; i <= Message; ++i) result += "\t" + m_fields[i];
    if (tab < 0) return result;
    rest = rest.Mid(tab + 1);
    // Agent ID, Agent and From, each before a TAB; only all four together are shown.
    CString more[3];
    for (int i = 0; i < 3; ++i) {
        tab = rest.Find('\t');
        if (tab < 0) return result;
        more[i] = rest.Left(tab);
        rest = rest.Mid(tab + 1);
    }
    m_fields[AgentId] = more[0];
    m_fields[Agent] = more[1];
    m_fields[From] = more[2];
    m_fields[Origin] = rest;
    for (int i = AgentId; i <= Origin; ++i) result += "\t" + m_fields[i];
    return result;
}
