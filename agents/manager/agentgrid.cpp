// The agents grid (in-place editing that registers the agent again, the active row's
// highlight) and the agent chooser's mini grid.
#include "agents/manager/agentgrid.h"

#include "agents/common/agentstrings.h"
#include "agents/common/registrykey.h"
#include "agents/manager/agententry.h"
#include "agents/manager/gridres.h"
#include "agents/manager/managerfiles.h"
#include "agents/manager/zelmgrapp.h"
#include "platform/mfc/ccmdui.h"
#include "platform/mfc/msgbox.h"
#include "platform/spread/spreadprops.h"

// Reads the registered agents into a map of entries and shows them in two grids, one for editing
// and one for choosing. The map's caller owns the entries and frees them with DeleteAgentEntries.
// Grid rows carry a plain pointer to their entry as item data, so entries must outlive any use of
// their rows. In the editing grid LeaveCell is the central step: it checks the cell being left,
// stores a change in the entry, registers the agent again and moves the row highlight.
BOOL LoadAgentEntries(CMapStringToOb& agents) {
    CRegistryKey key(CZelMgrApp::AgentRoot());
    if (key.Open("Agents") != ERROR_SUCCESS) {
        static_cast<CZelMgrApp*>(AfxGetApp())->ReportMissingComponent("Agents");
        return FALSE;
    }
    for (CString name = key.EnumNextSubKey(); !name.IsEmpty(); name = key.EnumNextSubKey()) {
        auto* entry = new DAdidoEntry;
        entry->Load(name);
        agents.SetAt(name, entry);
    }
    return TRUE;
}

// The map holds bare pointers, so each entry is deleted before RemoveAll forgets it.
void DeleteAgentEntries(CMapStringToOb& agents) {
    CString key;
    CObject* entry;
    for (POSITION pos = agents.GetStartPosition(); pos;) {
        agents.GetNextAssoc(pos, key, entry);
        delete entry;
    }
    agents.RemoveAll();
}

IMPLEMENT_DYNAMIC(DAdidoGrid, CSpreadCtrl)
IMPLEMENT_DYNAMIC(CMiniAgentGrid, CSpreadCtrl)

BEGIN_MESSAGE_MAP(DAdidoGrid, CSpreadCtrl)
ON_UPDATE_COMMAND_UI(ID_EDIT_SELECT_ALL, OnUpdateDisabled)
ON_UPDATE_COMMAND_UI(ID_INVERT_SELECTION, OnUpdateDisabled)
END_MESSAGE_MAP()

namespace {
enum { kNameCol = 1, kDescriptionCol = 2, kResultsCol = 3 };

void AgentGrid_AddColumns(CSpreadCtrl& grid, int nColumns) {
    static const WORD widths[] = {18, 34, 20};
    // Counts on the string ids of the headers being consecutive from IDS_AGENT_NAME. The mini grid
    // asks for two columns and so leaves out the results directory.
    for (WORD i = 0; i < nColumns; ++i)
        grid.AddColumn(IDS_AGENT_NAME + i, widths[i], (WORD)(i + 1));
}

// Whether the text names an existing directory; the current directory stays as it is.
bool AgentGrid_IsDirectory(LPCSTR lpszPath) {
    if (!lpszPath || !*lpszPath) return false;
    DWORD attributes = ::GetFileAttributesA(lpszPath);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}
}  // namespace

// ---- the agents grid

DAdidoGrid::DAdidoGrid() : CSpreadCtrl(IDR_GRID_POPUP) {}

BOOL DAdidoGrid::Attach(CWnd* pDialog, UINT nID, BOOL bFlag) {
    SetLayoutFile("agents.zlm");
    if (!CSpreadCtrl::Attach(pDialog, nID, bFlag)) return FALSE;
    SetRowCount(0);
    CSpreadProperty<short>(this, SPP_SELECTMODE) = 0;
    CSpreadProperty<bool>(this, SPP_KEPT_25) = false;
    CSpreadProperty<bool>(this, SPP_KEPT_97) = true;
    CSpreadProperty<bool>(this, SPP_KEPT_172) = false;
    return TRUE;
}

void DAdidoGrid::AddColumns() { AgentGrid_AddColumns(*this, 3); }

void DAdidoGrid::ApplyColumns() {
    CSpreadCtrl::ApplyColumns();
    SetBlock(kDescriptionCol, 1, kDescriptionCol, -1);
    // While block mode is on, property settings apply to the whole block, here the description
    // column. It has to be switched off again or later cell settings would hit the block too.
    CSpreadProperty<bool>(this, SPP_BLOCKMODE) = true;
    CSpreadProperty<short>(this, SPP_CELLTYPE) = 1;
    CSpreadProperty<short>(this, SPP_KEPT_233) = 0;
    CSpreadProperty<short>(this, SPP_KEPT_154) = 1;
    CSpreadProperty<bool>(this, SPP_KEPT_158) = true;
    CSpreadProperty<short>(this, SPP_MAXLENGTH) = 255;
    CSpreadProperty<bool>(this, SPP_BLOCKMODE) = false;
    // The required columns.
    _SpreadSetColItemData(m_hWnd, kNameCol, 1);
    _SpreadSetColItemData(m_hWnd, kResultsCol, 1);
}

void DAdidoGrid::SizeNameColumn() {
    // An existing layout file means the column width is left alone.
    if (::GetFileAttributesA(ResolveManagerFile(m_strLayoutFile)) != INVALID_FILE_ATTRIBUTES)
        return;
    float needed = CSpreadProperty<float>(this, SPP_NEEDEDWIDTH, kNameCol);
    CSpreadProperty<float>(this, SPP_COLWIDTH, kNameCol) = needed;
}

void DAdidoGrid::SetActiveCell(long lRow, long lCol) {
    SetCell(lCol, lRow);
    DoAction(SPA_ACTIVATE);
    HighlightRow(lRow);
}

void DAdidoGrid::GetActiveCell(long& lRow, long& lCol) {
    lRow = CSpreadProperty<long>(this, SPP_ACTIVEROW);
    lCol = CSpreadProperty<long>(this, SPP_ACTIVECOL);
}

void DAdidoGrid::PaintRow(long lRow, COLORREF crBack) {
    // Row 0 is the header and -1 stands for no row, so neither is painted.
    if (lRow <= 0) return;
    SetBlock(1, lRow, GetColCount(), lRow);
    CSpreadProperty<bool>(this, SPP_BLOCKMODE) = true;
    CSpreadProperty<long>(this, SPP_BACKCOLOR) = (long)crBack;
    CSpreadProperty<bool>(this, SPP_BLOCKMODE) = false;
}

void DAdidoGrid::HighlightRow(long lRow) { PaintRow(lRow, ::GetSysColor(COLOR_SCROLLBAR)); }

void DAdidoGrid::MoveHighlight(long lFrom, long lTo) {
    // Redrawing is held back so that both rows change colour in one step.
    SetRedraw(FALSE);
    PaintRow(lFrom, ::GetSysColor(COLOR_WINDOW));
    HighlightRow(lTo);
    SetRedraw(TRUE);
}

DAdidoEntry* DAdidoGrid::GetRowEntry(long lRow) {
    return reinterpret_cast<DAdidoEntry*>((LONG_PTR)_SpreadGetRowItemData(m_hWnd, lRow));
}

long DAdidoGrid::RowKey(long lRow) {
    DAdidoEntry* entry = GetRowEntry(lRow);
    return entry ? entry->GetRow() : 0;
}

// Handles clicks on the row header, column 0, below the header line. The old active cell is read
// before the new one is activated, since LeaveCell needs to know which cell is being left. A
// refused leave activates the old cell again by itself, so cancel needs no check here.
void DAdidoGrid::Click(long lCol, long lRow) {
    if (lCol != 0 || lRow == 0) return;
    long oldRow, oldCol;
    GetActiveCell(oldRow, oldCol);
    SetCell(kNameCol, lRow);
    DoAction(SPA_ACTIVATE);
    BOOL cancel = FALSE;
    LeaveCell(oldCol, oldRow, 0, lRow, cancel);
}

// The order matters: the required check comes first and can hold the user in the cell, then the
// edit is stored, then the highlight moves.
void DAdidoGrid::LeaveCell(long lCol, long lRow, long, long lNewRow, BOOL& bCancel) {
    SetCell(lCol, lRow);
    CString text = CSpreadProperty<CString>(this, SPP_TEXT);
    DAdidoEntry* entry = lRow > 0 ? GetRowEntry(lRow) : nullptr;

    if (text.IsEmpty() && lCol > 0 && _SpreadGetColItemData(m_hWnd, lCol) != 0) {
        CString header = GetCellText(lCol, 0), message;
        AfxFormatString1(message, IDS_CELL_REQUIRED, header);
        AfxMessageBox(message, MB_ICONINFORMATION);
        // Puts the last stored value back, so the cell is not left empty after the refusal.
        if (entry)
            SetCellText(lCol, lRow, lCol == kNameCol ? entry->GetName() : entry->GetResultPath());
        SetCell(lCol, lRow);
        DoAction(SPA_ACTIVATE);
        bCancel = TRUE;
        return;
    }
    // With no real cell on one side nothing is stored, and the changed flag stays set.
    if (lRow == -1 || lNewRow == -1) return;

    if (CSpreadProperty<bool>(this, SPP_CHANGED) && entry) {
        bool registered = true;
        switch (lCol) {
            case kNameCol:
                entry->SetName(text);
                break;
            case kDescriptionCol:
                entry->SetDescription(text);
                break;
            case kResultsCol:
                // A directory that does not exist is undone in the cell; the entry keeps its old
                // path and is not registered again, but the move to the new cell goes on.
                if (!AgentGrid_IsDirectory(text)) {
                    CString message;
                    AfxFormatString1(message, IDS_PATH_NOT_FOUND, text);
                    AfxMessageBox(message, MB_ICONINFORMATION);
                    SetCellText(lCol, lRow, entry->GetResultPath());
                    registered = false;
                } else {
                    entry->SetResultPath(text);
                }
                break;
            default:
                registered = false;
                break;
        }
        if (registered) entry->Register();
    }
    // Moving along one row, say from column 1 to 2 of row 3, needs no repainting.
    if (lNewRow != lRow) MoveHighlight(lRow, lNewRow);
    // Cleared so that leaving another, unedited cell does not register the agent again.
    CSpreadProperty<bool>(this, SPP_CHANGED) = false;
}

void DAdidoGrid::OnUpdateDisabled(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }

// ---- the mini grid

CMiniAgentGrid::CMiniAgentGrid() : CSpreadCtrl(IDR_GRID_POPUP) {}

CMiniAgentGrid::~CMiniAgentGrid() { DeleteAgents(); }

void CMiniAgentGrid::DeleteAgents() { DeleteAgentEntries(m_agents); }

BOOL CMiniAgentGrid::Attach(CWnd* pDialog, UINT nID, BOOL bFlag) {
    SetLayoutFile("mini.zlm");
    if (!CSpreadCtrl::Attach(pDialog, nID, bFlag)) return FALSE;
    CSpreadProperty<short>(this, SPP_SELECTMODE) = 3;  // one row at a time
    CSpreadProperty<bool>(this, SPP_KEPT_172) = false;
    return TRUE;
}

void CMiniAgentGrid::AddColumns() { AgentGrid_AddColumns(*this, 2); }

void CMiniAgentGrid::ApplyColumns() {
    CSpreadCtrl::ApplyColumns();
    // Entries of an earlier call are freed first; SetAt would replace their pointers without
    // deleting them.
    DeleteAgents();
    if (!LoadAgentEntries(m_agents) || m_agents.IsEmpty()) return;
    SetRowCount(m_agents.GetCount());
    long row = 0;
    CString key;
    CObject* object;
    for (POSITION pos = m_agents.GetStartPosition(); pos;) {
        m_agents.GetNextAssoc(pos, key, object);
        auto* entry = static_cast<DAdidoEntry*>(object);
        // Rows count from 1, so the first agent goes into row 1, below the header. The order is
        // that of the map, not alphabetical.
        ++row;
        SetCellText(1, row, entry->GetName());
        SetCellText(2, row, entry->GetDescription());
        _SpreadSetRowItemData(m_hWnd, row, (long)(LONG_PTR)entry);
    }
}

// With no row selected, or a row without an entry, rKey comes back empty and the result is FALSE.
BOOL CMiniAgentGrid::GetSelectedKey(CString& rKey) {
    rKey.Empty();
    long row = GetSelectedRow();
    DAdidoEntry* entry =
        row > 0 ? reinterpret_cast<DAdidoEntry*>((LONG_PTR)_SpreadGetRowItemData(m_hWnd, row))
                : nullptr;
    if (!entry) return FALSE;
    rKey = entry->GetKey();
    return TRUE;
}
