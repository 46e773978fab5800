// The 3D look's rules: sunken edges for bordered edits and list boxes; the registrations.
#include "platform/ctl3d/ctl3dlook.h"

#include <cctype>

namespace {
constexpr uint32_t kBorder = 0x00800000;      // WS_BORDER
constexpr uint32_t kClientEdge = 0x00000200;  // WS_EX_CLIENTEDGE

// The loop stops at the end of the shorter name, so the last comparison holds only when both end
// together: "Edit" against "EditX" compares the terminator with 'X' and fails.
bool SameName(const char* a, const char* b) {
    for (; *a && *b; ++a, ++b)
        if (std::tolower((unsigned char)*a) != std::tolower((unsigned char)*b)) return false;
    return *a == *b;
}
}  // namespace

Ctl3dKind Ctl3d_KindOf(const char* class_name) {
    if (!class_name) return CTL3D_KIND_OTHER;
    if (SameName(class_name, "Edit")) return CTL3D_KIND_EDIT;
    if (SameName(class_name, "ListBox")) return CTL3D_KIND_LISTBOX;
    return CTL3D_KIND_OTHER;
}

Ctl3dStyles Ctl3d_Look(Ctl3dKind kind, Ctl3dStyles styles, unsigned flags) {
    const bool chosen = (kind == CTL3D_KIND_EDIT && (flags & kCtl3dEdits)) ||
                        (kind == CTL3D_KIND_LISTBOX && (flags & kCtl3dListBoxes));
    // Both words change together or not at all, and an unchanged result lets the caller skip the
    // window. Style 0x50800000 with extended style 0 becomes 0x50000000 with 0x200; a second pass
    // finds no border and changes nothing.
    if (!chosen || !(styles.style & kBorder) || (styles.ex_style & kClientEdge)) return styles;
    styles.style &= ~kBorder;
    styles.ex_style |= kClientEdge;
    return styles;
}

void Ctl3dRegistry::Register(const void* instance) { ++entries_[instance].count; }

bool Ctl3dRegistry::Unregister(const void* instance) {
    auto it = entries_.find(instance);
    if (it == entries_.end()) return false;
    // Registrations are counted, so two Register calls need two Unregister calls; erasing the
    // entry drops its automatic flag with it.
    if (--it->second.count == 0) entries_.erase(it);
    return true;
}

bool Ctl3dRegistry::SetAutomatic(const void* instance) {
    auto it = entries_.find(instance);
    if (it == entries_.end()) return false;
    it->second.automatic = true;
    return true;
}

bool Ctl3dRegistry::AnyAutomatic() const {
    for (const auto& e : entries_)
        if (e.second.automatic) return true;
    return false;
}
