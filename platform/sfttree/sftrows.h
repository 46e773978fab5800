// The row model of the tree control: a flat list of rows, each with a level, where a row's
// children are the rows after it that are deeper. Rows below a collapsed row are hidden but
// keep their indices. No window calls: the control (sfttree.cpp) draws and drives it, and the
// model is tested alone.
#pragma once
#include <string>
#include <vector>

class SftRows {
  public:
    struct Row {
        std::string text;
        int level = 0;
        bool expanded = false;  // its children are shown (when it has any)
        bool selected = false;
        void* picture = nullptr;  // a picture of its own, else the control's by kind
    };

    int Count() const { return (int)rows_.size(); }
    bool Valid(int index) const { return index >= 0 && index < Count(); }
    const Row& At(int index) const { return rows_[index]; }

    int Add(const std::string& text);
    int Insert(int index, const std::string& text);  // before the index; at the end past it
    bool SetText(int index, const std::string& text);
    // Deletes the row; a collapsed row takes its hidden descendants with it.
    bool Delete(int index);
    void Clear();
    int Level(int index) const { return Valid(index) ? rows_[index].level : -1; }
    bool SetLevel(int index, int level);
    bool SetPicture(int index, void* picture);

    bool HasChildren(int index) const;
    int Parent(int index) const;          // -1 for a top row
    int LastDescendant(int index) const;  // the index itself when it has no children
    bool ChildrenShown(int index) const { return HasChildren(index) && rows_[index].expanded; }
    // Expands or collapses one level (the children show collapsed) or all levels below.
    bool Expand(int index, bool expand, bool all_levels);
    bool Toggle(int index, bool all_levels) {
        return Expand(index, !ChildrenShown(index), all_levels);
    }
    bool IsShown(int index) const;  // no collapsed row above it
    bool MakeShown(int index);      // expands the rows above it

    // The shown rows in order; a row's place among them, or -1 when hidden.
    std::vector<int> ShownRows() const;
    int ShownPlace(int index) const;

    int Caret() const { return caret_; }
    void SetCaret(int index) { caret_ = Valid(index) ? index : -1; }
    void Select(int index, bool on);  // index -1: every row
    int SelectedCount() const;
    std::vector<int> Selected() const;
    // A click on a row: alone, Ctrl toggles it, Shift takes the shown rows from the anchor to
    // it (Ctrl+Shift adds them). Single selection always takes the row alone.
    void Click(int index, bool ctrl, bool shift, bool multiple);

  private:
    void Removed(int first, int count);

    std::vector<Row> rows_;
    int caret_ = -1;
    int anchor_ = -1;
};
