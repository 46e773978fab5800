// A byte string with value semantics, convertible to LPCTSTR.
#pragma once
#include <windows.h>
#include <string>

// Wraps a std::string as a value type whose lengths and positions are int byte counts. Its
// constructors convert implicitly from C strings, single characters and std::string, and operator
// LPCSTR converts back, so it can be passed straight to Windows calls. That pointer leads into m_s
// and holds only until the string is changed or destroyed. Short operations are inline here and
// build on += and Compare; the longer ones are in cstring.cpp.
class CString {
  public:
    CString() = default;
    CString(const CString&) = default;
    CString(CString&&) noexcept = default;
    // Null becomes the empty string, because a std::string must not be built from a null pointer.
    CString(LPCSTR lpsz) : m_s(lpsz ? lpsz : "") {}
    // Takes exactly nLength bytes, zero bytes included, so lpch needs no terminator; a negative
    // length gives an empty string.
    CString(LPCSTR lpch, int nLength) : m_s(lpch, nLength > 0 ? nLength : 0) {}
    CString(char ch, int nRepeat = 1) : m_s(nRepeat > 0 ? nRepeat : 0, ch) {}
    CString(const std::string& s) : m_s(s) {}

    CString& operator=(const CString&) = default;
    CString& operator=(CString&&) noexcept = default;
    CString& operator=(LPCSTR lpsz) {
        m_s = lpsz ? lpsz : "";
        return *this;
    }
    CString& operator=(char ch) {
        m_s.assign(1, ch);
        return *this;
    }

    int GetLength() const { return (int)m_s.size(); }
    BOOL IsEmpty() const { return m_s.empty(); }
    void Empty() { m_s.clear(); }
    // at() throws std::out_of_range for an index outside 0 to length - 1. A negative index becomes
    // a huge unsigned one and throws too.
    char GetAt(int nIndex) const { return m_s.at(nIndex); }
    char operator[](int nIndex) const { return m_s.at(nIndex); }
    void SetAt(int nIndex, char ch) { m_s.at(nIndex) = ch; }
    operator LPCSTR() const { return m_s.c_str(); }
    const std::string& str() const { return m_s; }

    CString& operator+=(const CString& s) {
        m_s += s.m_s;
        return *this;
    }
    CString& operator+=(LPCSTR lpsz) {
        // Adding null leaves the text as it is, which the + operators below rely on for a null
        // operand on the right.
        if (lpsz) m_s += lpsz;
        return *this;
    }
    CString& operator+=(char ch) {
        m_s += ch;
        return *this;
    }
    friend CString operator+(const CString& a, const CString& b) { return CString(a.m_s + b.m_s); }
    friend CString operator+(const CString& a, LPCSTR b) {
        CString r(a);
        r += b;
        return r;
    }
    friend CString operator+(LPCSTR a, const CString& b) {
        CString r(a);
        r += b;
        return r;
    }
    // Without an overload for char, s + 'x' would compete with pointer arithmetic on the converted
    // LPCSTR.
    friend CString operator+(const CString& a, char b) {
        CString r(a);
        r += b;
        return r;
    }
    friend CString operator+(char a, const CString& b) {
        CString r(a);
        r += b;
        return r;
    }

    int Compare(LPCSTR lpsz) const;
    int CompareNoCase(LPCSTR lpsz) const;
    friend bool operator==(const CString& a, const CString& b) { return a.m_s == b.m_s; }
    // Goes through Compare, so null equals the empty string and the comparison stops at the first
    // zero byte. The three bytes 'a', 0, 'b' equal "a" here, but not CString("a"), since the
    // overload above compares the full length.
    friend bool operator==(const CString& a, LPCSTR b) { return a.Compare(b) == 0; }
    friend bool operator==(LPCSTR a, const CString& b) { return b.Compare(a) == 0; }
    friend bool operator!=(const CString& a, const CString& b) { return a.m_s != b.m_s; }
    friend bool operator!=(const CString& a, LPCSTR b) { return a.Compare(b) != 0; }
    friend bool operator!=(LPCSTR a, const CString& b) { return b.Compare(a) != 0; }
    friend bool operator<(const CString& a, const CString& b) { return a.m_s < b.m_s; }

    CString Mid(int nFirst) const;
    CString Mid(int nFirst, int nCount) const;
    CString Left(int nCount) const;
    CString Right(int nCount) const;
    CString SpanIncluding(LPCSTR lpszCharSet) const;
    CString SpanExcluding(LPCSTR lpszCharSet) const;

    // Positions are byte offsets; -1 when not found.
    int Find(char ch, int nStart = 0) const;
    int Find(LPCSTR lpszSub, int nStart = 0) const;
    int ReverseFind(char ch) const;
    int FindOneOf(LPCSTR lpszCharSet) const;

    void MakeUpper();
    void MakeLower();
    void MakeReverse();
    void TrimLeft();
    void TrimRight();
    int Replace(LPCSTR lpszOld, LPCSTR lpszNew);

    void Format(LPCSTR lpszFormat, ...);
    BOOL LoadString(UINT nID);

    // Direct access for calls that fill a buffer; ReleaseBuffer(-1) takes the length from the text.
    LPSTR GetBuffer(int nMinBufLength);
    // Sets the length to exactly nNewLength, cutting the text or padding it with zero bytes.
    LPSTR GetBufferSetLength(int nNewLength);
    void ReleaseBuffer(int nNewLength = -1);

  private:
    // May contain zero bytes, so GetLength can exceed what strlen finds.
    std::string m_s;
};
