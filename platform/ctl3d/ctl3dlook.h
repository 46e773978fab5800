// The 3D look's rules and bookkeeping without window calls: which controls get the sunken
// edge, and which program instances are registered and subclass their dialogs automatically.
// The calls of ctl3d.cpp apply them to windows.
#pragma once
#include <cstdint>
#include <map>

enum Ctl3dKind { CTL3D_KIND_OTHER, CTL3D_KIND_EDIT, CTL3D_KIND_LISTBOX };

// The kinds a pass over a dialog changes (the flags of Ctl3dSubclassDlg).
constexpr unsigned kCtl3dEdits = 0x0001;
constexpr unsigned kCtl3dListBoxes = 0x0002;

struct Ctl3dStyles {
    uint32_t style = 0, ex_style = 0;
    bool operator==(const Ctl3dStyles& o) const {
        return style == o.style && ex_style == o.ex_style;
    }
};

// The kind of a control by its window class name (any case).
Ctl3dKind Ctl3d_KindOf(const char* class_name);
// The styles that give a control the 3D look: a flat border becomes the sunken client edge on
// the kinds the flags choose. Everything else (buttons, group boxes, combo boxes, statics)
// draws in 3D by itself and keeps its styles.
Ctl3dStyles Ctl3d_Look(Ctl3dKind kind, Ctl3dStyles styles, unsigned flags);

class Ctl3dRegistry {
  public:
    void Register(const void* instance);
    // False for an instance that is not registered; the last unregistration also ends its
    // automatic subclassing.
    bool Unregister(const void* instance);
    bool Registered(const void* instance) const { return entries_.count(instance) != 0; }
    bool SetAutomatic(const void* instance);  // false unless registered
    bool AnyAutomatic() const;

  private:
    struct Entry {
        int count = 0;
        bool automatic = false;
    };
    std::map<const void*, Entry> entries_;
};
