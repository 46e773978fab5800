// A grid window in a parent that records its events, read and written through the numbered
// properties, with the row operations the program builds on them (adding a row, Select All,
// Invert Selection, row moves and restoring a saved row order).
#pragma once
#include <windows.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/spread/spreadgrid.h"
#include "platform/spread/spreadprops.h"

class GridTest : public ::testing::Test {
  protected:
    HWND parent = nullptr, grid = nullptr;
    std::vector<SpreadEvent> events;
    std::function<void(SpreadEvent*)> on_event;  // answers an event, after it is recorded

    void SetUp() override;
    void TearDown() override;
    HWND MakeGrid(int id = 7);

    long N(int index, int element = 0) { return Spread_GetNumber(grid, index, element); }
    void Set(int index, long value) { Spread_SetNumber(grid, index, 0, value); }
    void SetAt(int index, int element, long value) {
        Spread_SetNumber(grid, index, element, value);
    }
    std::string Text(int index) { return Spread_GetText(grid, index); }
    void SetText(int index, const std::string& text) { Spread_SetText(grid, index, 0, text); }
    void Act(int action) { Spread_Action(grid, action); }
    std::string Cell(long col, long row) {
        Set(SPP_COL, col);
        Set(SPP_ROW, row);
        return Text(SPP_TEXT);
    }
    void SetCell(long col, long row, const std::string& text) {
        Set(SPP_COL, col);
        Set(SPP_ROW, row);
        SetText(SPP_TEXT, text);
    }
    void Columns(const std::vector<std::string>& headers);
    void AddRow(const std::string& text);
    void SelectAll();
    void Invert();
    void MoveRow(long from, long to);
    long FindRowByKey(long key, long start);
    std::vector<long> SaveRowKeys();
    void RestoreRowOrder(const std::vector<long>& keys);
    std::string Column(long col);  // rows 1 to the row count, joined by "|"
    // The client point in the middle of a cell, by the grid's geometry.
    POINT Middle(long col, long row);
    void Click(long col, long row, UINT msg = WM_LBUTTONDOWN, WPARAM keys = 0);
    void Pump();

    static GridTest* current_;
    static LRESULT CALLBACK ParentProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
};
