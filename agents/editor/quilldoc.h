// The script document: the script's path and the editor's lock on it, announced to every
// top-level window (KESTOR_EDITOR_START and KESTOR_EDITOR_END) as the editor takes and lets go of
// scripts. The text itself lives in the view.
#pragma once
#include "agents/editor/editlock.h"
#include "platform/mfc/cdocument.h"

class CQuillView;

class CQuillDoc : public CDocument {
    DECLARE_DYNCREATE(CQuillDoc)
  public:
    CQuillDoc();
    ~CQuillDoc() override;

    BOOL OnNewDocument() override;
    BOOL OnOpenDocument(LPCSTR lpszPathName) override;
    void OnCloseDocument() override;
    void Serialize(CArchive& ar) override;
    void DeleteContents() override;
    // Saving on the user's word (before another script replaces this one, or the editor ends)
    // goes through the view's Save, so the lock follows a new name.
    BOOL DoFileSave() override;

    // Moves the lock from the old path to the new one: message 191 (FALSE) when another editor
    // has the new one. Paths of one file under two spellings are one lock.
    BOOL SwitchLock(LPCSTR lpszNewPath, LPCSTR lpszOldPath);
    // Whether the path can be locked by this editor: message 191 when another editor has it, or
    // the path-too-long message; nothing changes.
    BOOL CanTakeLock(LPCSTR lpszPath);
    const CQuillLock& GetLock() const { return m_lock; }
    // Whether this editor holds the atom (the other editors ask).
    BOOL HoldsLock(ATOM atom) const { return atom != 0 && m_lock.GetAtom() == atom; }

    CQuillView* GetQuillView() const;
    // The editor's main window (the view's frame), or NULL while there is none.
    HWND GetEditorWindow() const;

  protected:
    // KESTOR_EDITOR_START with the atom and the open flag, and KESTOR_EDITOR_END.
    void BroadcastStart(ATOM atom, BOOL bOpen);
    void BroadcastEnd();
    // Lets the lock go: its atom deleted and END broadcast, when one is held.
    void DropLock();
    // The frame's caption becomes the program's title.
    void ShowProgramTitle();

    UINT m_nEditorStart;
    UINT m_nEditorEnd;
    CQuillLock m_lock;

    DECLARE_MESSAGE_MAP()
};
