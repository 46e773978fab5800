// Picture definitions and line geometry of the PCTREE control.
#include "platform/pctree/pctlook.h"

#include <algorithm>

// Hands out picture numbers and works out where the parts of a line lie, without drawing. A
// definition passes through FreeNumber and is later read back by the number it got. The geometry
// rests on RowHeight and Indent, so painting through Layout and hit testing through PlaceAt and
// OnMicro agree on the same pixels.
template <typename Map>
int PctDefs::FreeNumber(const Map& map, int wanted) {
    if (wanted < 0 || wanted > kLast) return -1;
    // The map is sorted, so this walks the run of used numbers up to the first gap: with 5 and 6
    // taken, asking for 5 gives 7.
    for (auto it = map.lower_bound(wanted); it != map.end() && it->first == wanted; ++it)
        if (++wanted > kLast) return -1;
    return wanted;
}

int PctDefs::DefinePicture(int wanted, void* open, void* closed) {
    if (!open || !closed) return -1;
    int number = FreeNumber(pictures_, wanted);
    if (number >= 0) pictures_[number] = {open, closed};
    return number;
}

int PctDefs::DefineMicro(int wanted, void* open, void* open_grayed, void* closed,
                         void* closed_grayed) {
    if (!open || !closed) return -1;
    int number = FreeNumber(micros_, wanted);
    if (number >= 0)
        micros_[number] = {
            {open, closed},
            {open_grayed ? open_grayed : open, closed_grayed ? closed_grayed : closed}};
    return number;
}

void* PctDefs::Picture(int number, bool opened) const {
    auto it = pictures_.find(number);
    if (it == pictures_.end()) return nullptr;
    return opened ? it->second.open : it->second.closed;
}

void* PctDefs::Micro(int number, bool opened, bool grayed) const {
    auto it = micros_.find(number);
    if (it == micros_.end()) return nullptr;
    const Pair& p = grayed ? it->second.grayed : it->second.plain;
    return opened ? p.open : p.closed;
}

int PctLook::RowHeight() const {
    int h = text_height + 2;
    for (const PctSlot& s : slots) h = std::max(h, s.height);
    // PlaceAt divides by this height, so it must not reach 0.
    return std::max(h, 1);
}

// With the default sizes, level 2, picture 0 only and a text 30 wide: button 32 to 48, picture at
// 48, text box 64 to 98, text at 66.
PctBoxes PctLook::Layout(int level, bool picture0, bool picture1, int text_width) const {
    PctBoxes b;
    b.micro_left = level * Indent();
    b.micro_right = b.micro_left + std::max(0, slots[2].width);
    int x = b.micro_right;
    const bool has[2] = {picture0, picture1};
    for (int s = 0; s < 2; ++s) {
        b.picture_left[s] = has[s] ? x : -1;
        if (has[s]) x += std::max(0, slots[s].width);
    }
    b.text_box_left = x;
    b.text_left = x + space_before;
    b.text_box_right = b.text_left + std::max(0, text_width) + space_after;
    b.item_left = picture0 ? b.picture_left[0] : picture1 ? b.picture_left[1] : b.text_box_left;
    b.item_right = b.text_box_right;
    return b;
}

int PctLook::PlaceAt(int top, int y, int shown_count) const {
    // Division rounds toward zero, so a y of -5 would otherwise count as the top line.
    if (y < 0) return -1;
    int place = top + y / RowHeight();
    return place < shown_count ? place : -1;
}

bool PctLook::OnMicro(int level, int x) const {
    // A button slot of width 0 is never hit, although Indent then still steps by 16.
    int left = level * Indent();
    return x >= left && x < left + slots[2].width;
}
