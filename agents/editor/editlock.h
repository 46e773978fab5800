// The edit lock: a global atom whose text is the script's full path. An editor holds the atom of
// its script; the others refuse that script while it does. Global atoms outlive the program that
// added them, so an atom that no running editor claims is an orphan, and the next editor takes
// it over.
#pragma once
#include <windows.h>

#include "platform/mfc/cstring.h"

// The editors' main windows have this class, so that one editor can ask the others.
extern const char kQuillFrameClass[];
// Asked of an editor's main window: wParam an atom; the answer is 1 when that editor holds it.
UINT QuillLockQueryMessage();
// How long an editor waits for another one's answer before it counts it as a holder.
const UINT kQuillLockQueryTimeoutMs = 2000;

// A global atom holds at most this many characters.
const int kQuillLockNameMax = 255;

// The path as the lock names it: the full path with long names (the folder's, when the file does
// not exist yet), so that one file under two spellings is one lock. May be longer than an atom
// holds (QuillLockNameFits).
CString QuillLockName(LPCSTR lpszPath);
BOOL QuillLockNameFits(const CString& name);

// Whether a running editor other than the one of hSelf holds the atom. An editor that does not
// answer in time counts as a holder.
BOOL QuillLockHeldByOtherEditor(ATOM atom, HWND hSelf);

// One editor's lock: at most one atom.
class CQuillLock {
  public:
    CQuillLock() = default;
    CQuillLock(const CQuillLock&) = delete;
    CQuillLock& operator=(const CQuillLock&) = delete;
    ~CQuillLock() { Release(); }

    ATOM GetAtom() const { return m_atom; }
    const CString& GetName() const { return m_strName; }
    BOOL IsHeld() const { return m_atom != 0; }
    // Whether this lock is the one of the name (a lock name).
    BOOL Names(const CString& name) const;

    // Whether the name's atom exists and another running editor holds it (an orphaned atom does
    // not count).
    static BOOL IsTakenElsewhere(const CString& name, HWND hSelf);
    // Takes the lock of the name: adds its atom, or takes over an orphaned one. FALSE when the
    // atom cannot be had.
    BOOL Take(const CString& name);
    // Deletes the atom held, if any.
    void Release();

  private:
    ATOM m_atom = 0;
    CString m_strName;
};
