// Strings: comparison, extraction, searching, case, trimming, formatting and resources.
#include "platform/mfc/cstring.h"

#include <algorithm>
#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/mfc/cwinapp.h"

// Works on one std::string, m_s, that holds the whole text. Searches turn std::string::npos into
// -1, Mid, Left and Right clamp their arguments and return new strings, and the case, trim,
// replace, format and load methods rewrite m_s in place. GetBuffer and GetBufferSetLength hand out
// a pointer into m_s itself, so a caller that writes a shorter text through it must call
// ReleaseBuffer before using the length.
int CString::Compare(LPCSTR lpsz) const { return std::strcmp(m_s.c_str(), lpsz ? lpsz : ""); }

// The order is lstrcmpiA's, which follows the user's locale, so it can differ from Compare's byte
// order.
int CString::CompareNoCase(LPCSTR lpsz) const { return lstrcmpiA(m_s.c_str(), lpsz ? lpsz : ""); }

CString CString::Mid(int nFirst) const { return Mid(nFirst, GetLength()); }

CString CString::Mid(int nFirst, int nCount) const {
    // A negative start moves to 0 without shortening nCount: Mid(-2, 3) of "abcdef" is "abc".
    nFirst = std::max(nFirst, 0);
    // Must come before substr, which throws when the start lies past the end; a count that is too
    // large is simply cut there.
    if (nFirst >= GetLength() || nCount <= 0) return CString();
    return CString(m_s.substr(nFirst, nCount));
}

CString CString::Left(int nCount) const { return Mid(0, nCount); }

CString CString::Right(int nCount) const {
    // Keeps the subtraction below from wrapping: Right(5) of "abc" becomes Right(3), the whole
    // text.
    nCount = std::min(std::max(nCount, 0), GetLength());
    return CString(m_s.substr(m_s.size() - nCount));
}

CString CString::SpanIncluding(LPCSTR set) const {
    // When every character is in the set, n is npos and substr copies the whole string.
    size_t n = m_s.find_first_not_of(set);
    return CString(m_s.substr(0, n));
}

CString CString::SpanExcluding(LPCSTR set) const {
    size_t n = m_s.find_first_of(set);
    return CString(m_s.substr(0, n));
}

int CString::Find(char ch, int nStart) const {
    if (nStart < 0 || nStart > GetLength()) return -1;
    size_t n = m_s.find(ch, nStart);
    return n == std::string::npos ? -1 : (int)n;
}

int CString::Find(LPCSTR lpszSub, int nStart) const {
    // A start equal to the length is allowed; an empty search text is found there.
    if (!lpszSub || nStart < 0 || nStart > GetLength()) return -1;
    size_t n = m_s.find(lpszSub, nStart);
    return n == std::string::npos ? -1 : (int)n;
}

int CString::ReverseFind(char ch) const {
    size_t n = m_s.rfind(ch);
    return n == std::string::npos ? -1 : (int)n;
}

int CString::FindOneOf(LPCSTR set) const {
    size_t n = m_s.find_first_of(set);
    return n == std::string::npos ? -1 : (int)n;
}

void CString::MakeUpper() {
    // The cast matters for bytes above 127: a negative char is not a valid argument for toupper.
    for (char& c : m_s) c = (char)std::toupper((unsigned char)c);
}

void CString::MakeLower() {
    for (char& c : m_s) c = (char)std::tolower((unsigned char)c);
}

void CString::MakeReverse() { std::reverse(m_s.begin(), m_s.end()); }

void CString::TrimLeft() {
    size_t n = 0;
    while (n < m_s.size() && std::isspace((unsigned char)m_s[n])) ++n;
    m_s.erase(0, n);
}

void CString::TrimRight() {
    size_t n = m_s.size();
    while (n > 0 && std::isspace((unsigned char)m_s[n - 1])) --n;
    m_s.erase(n);
}

int CString::Replace(LPCSTR lpszOld, LPCSTR lpszNew) {
    // An empty search text would match at every position and the loop would never end.
    if (!lpszOld || !*lpszOld) return 0;
    // Copied first, so that arguments pointing into this string survive the changes to m_s.
    std::string from(lpszOld), to(lpszNew ? lpszNew : "");
    int count = 0;
    // The search resumes after the inserted text, so replacing "a" by "aa" ends: "aba" becomes
    // "aabaa" with a count of 2.
    for (size_t pos = m_s.find(from); pos != std::string::npos;
         pos = m_s.find(from, pos + to.size())) {
        m_s.replace(pos, from.size(), to);
        ++count;
    }
    return count;
}

void CString::Format(LPCSTR lpszFormat, ...) {
    va_list args, copy;
    va_start(args, lpszFormat);
    // Measuring uses up an argument list, so it runs on a copy and args stays fresh for the real
    // output.
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, lpszFormat, copy);
    va_end(copy);
    if (n < 0) {
        m_s.clear();
    } else {
        // One extra byte for the terminator that vsnprintf writes; the resize drops it again.
        m_s.assign(n + 1, '\0');
        std::vsnprintf(&m_s[0], n + 1, lpszFormat, args);
        m_s.resize(n);
    }
    va_end(args);
}

BOOL CString::LoadString(UINT nID) {
    // Grow the buffer until the entry fits, so that no text is cut.
    for (int size = 256; size <= 65536; size *= 4) {
        std::vector<char> buf(size);
        int n = ::LoadStringA(AfxGetResourceHandle(), nID, buf.data(), size);
        if (n <= 0) break;
        // LoadStringA cuts at size - 1 characters, so a result of exactly that length may be
        // incomplete: 255 with the first buffer leads to a retry with 1024.
        if (n < size - 1) {
            m_s.assign(buf.data(), n);
            return TRUE;
        }
    }
    m_s.clear();
    return FALSE;
}

LPSTR CString::GetBuffer(int nMinBufLength) {
    if ((int)m_s.size() < nMinBufLength) m_s.resize(nMinBufLength);
    m_s.reserve(m_s.size() + 1);
    return &m_s[0];
}

LPSTR CString::GetBufferSetLength(int nNewLength) {
    m_s.resize(std::max(nNewLength, 0));
    return &m_s[0];
}

void CString::ReleaseBuffer(int nNewLength) {
    // A negative length means up to the first zero byte: after GetBuffer(260) is filled with
    // "abc", the length becomes 3. The text can only shrink here.
    if (nNewLength < 0) nNewLength = (int)std::strlen(m_s.c_str());
    m_s.resize(std::min<size_t>(nNewLength, m_s.size()));
}
