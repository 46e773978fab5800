// The archive's buffering, its texts and its objects.
#include "platform/mfc/carchive.h"

#include <algorithm>
#include <cstring>

// Moves values between memory and a CFile through one buffer, whose m_nPos counts pending bytes
// when storing and consumed bytes when loading. Write and Read do the buffering, and texts and
// objects are built on them, so their order in the file is the order of the calls. Loading must
// therefore mirror storing exactly. The file is borrowed and must outlive the archive unless Close
// or Abort detaches it first.
CArchive::CArchive(CFile* pFile, UINT nMode, int nBufSize, void*)
    : m_pFile(pFile), m_nMode(nMode), m_buffer((size_t)std::max(nBufSize, 16)) {}

CArchive::~CArchive() {
    if (m_bDetached) return;
    if (IsStoring() && !(m_nMode & bNoFlushOnDelete)) {
        // An exception must not leave a destructor, which may itself be running because of one.
        try {
            Flush();
        } catch (const CException&) {
        }
    }
}

void CArchive::Flush() {
    if (IsStoring()) {
        if (m_nPos) {
            UINT n = m_nPos;
            // Reset before the write, so that after a failure the destructor's Flush does not
            // write the same bytes again.
            m_nPos = 0;
            m_pFile->Write(m_buffer.data(), n);
        }
    } else if (m_nFill > m_nPos) {
        // Give back what was read ahead, so the file stands where the reader is.
        m_pFile->Seek(-(LONG)(m_nFill - m_nPos), CFile::current);
        m_nPos = m_nFill = 0;
    }
}

void CArchive::Close() {
    if (m_bDetached) return;
    Flush();
    m_bDetached = TRUE;
}

void CArchive::Abort() {
    m_nPos = m_nFill = 0;
    m_bDetached = TRUE;
}

void CArchive::Write(const void* lpBuf, UINT nMax) {
    if (!IsStoring()) throw CArchiveException(CArchiveException::readOnly);
    const BYTE* p = static_cast<const BYTE*>(lpBuf);
    // With an empty buffer of 512, 600 bytes fill it, force a flush and leave 88 waiting.
    while (nMax) {
        UINT room = (UINT)m_buffer.size() - m_nPos;
        if (room == 0) {
            Flush();
            continue;
        }
        UINT n = std::min(room, nMax);
        memcpy(m_buffer.data() + m_nPos, p, n);
        m_nPos += n;
        p += n;
        nMax -= n;
    }
}

UINT CArchive::Read(void* lpBuf, UINT nMax) {
    if (IsStoring()) throw CArchiveException(CArchiveException::writeOnly);
    BYTE* p = static_cast<BYTE*>(lpBuf);
    UINT done = 0;
    while (done < nMax) {
        if (m_nPos == m_nFill) {
            m_nPos = 0;
            m_nFill = m_pFile->Read(m_buffer.data(), (UINT)m_buffer.size());
            // The file has no more to give; the caller sees this as a short count, which Get turns
            // into an exception.
            if (m_nFill == 0) break;
        }
        UINT n = std::min(m_nFill - m_nPos, nMax - done);
        memcpy(p + done, m_buffer.data() + m_nPos, n);
        m_nPos += n;
        done += n;
    }
    return done;
}

CArchive& CArchive::Get(void* p, UINT n) {
    if (Read(p, n) != n)
        throw CArchiveException(CArchiveException::endOfFile, m_pFile->GetFilePath());
    return *this;
}

CArchive& CArchive::operator>>(int& n) {
    LONG l;
    *this >> l;
    n = (int)l;
    return *this;
}

CArchive& CArchive::operator>>(UINT& n) {
    DWORD dw;
    *this >> dw;
    n = (UINT)dw;
    return *this;
}

CArchive& CArchive::operator<<(const CString& s) {
    DWORD n = (DWORD)s.GetLength();
    // The value 0xFF is kept as the mark for a longer form, so 254 takes one byte but 255 is
    // stored as FF, FF 00.
    if (n < 0xFF) {
        *this << (BYTE)n;
    } else if (n < 0xFFFF) {
        *this << (BYTE)0xFF << (WORD)n;
    } else {
        *this << (BYTE)0xFF << (WORD)0xFFFF << n;
    }
    Write((LPCSTR)s, (UINT)n);
    return *this;
}

CArchive& CArchive::operator>>(CString& s) {
    BYTE b;
    *this >> b;
    DWORD n = b;
    if (b == 0xFF) {
        WORD w;
        *this >> w;
        n = w;
        if (w == 0xFFFF) *this >> n;
    }
    // A length beyond what is left of the file is damage, not a reason to allocate it.
    DWORD left = m_pFile->GetLength() - m_pFile->GetPosition() + (m_nFill - m_nPos);
    // The file stands after the read-ahead, so unread buffered bytes count as left: with 1000
    // bytes, position 512 and 100 of 512 consumed, 900 remain.
    if (n > left) throw CArchiveException(CArchiveException::endOfFile, m_pFile->GetFilePath());
    // Read into a local first, so s keeps its old text if the read throws.
    CString text;
    if (n) Get(text.GetBufferSetLength((int)n), n);
    text.ReleaseBuffer((int)n);
    s = text;
    return *this;
}

void CArchive::WriteObject(const CObject* pOb) {
    if (!pOb) {
        *this << CString();
        return;
    }
    *this << CString(pOb->GetRuntimeClass()->m_lpszClassName);
    const_cast<CObject*>(pOb)->Serialize(*this);
}

CObject* CArchive::ReadObject(const CRuntimeClass* pClass) {
    CString name;
    *this >> name;
    if (name.IsEmpty()) return nullptr;
    const CRuntimeClass* stored = CRuntimeClass::FromName(name);
    if (!stored || !stored->m_pfnCreateObject || (pClass && !stored->IsDerivedFrom(pClass)))
        throw CArchiveException(CArchiveException::badClass, m_pFile->GetFilePath());
    CObject* pOb = stored->CreateObject();
    try {
        pOb->Serialize(*this);
    } catch (...) {
        // Nobody else holds the half-loaded object yet, so it is freed here before the exception
        // goes on.
        delete pOb;
        throw;
    }
    return pOb;
}
