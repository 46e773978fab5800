// Scoped GDI work for painting and measuring, shared by every program of the suite: a window's
// context, a memory context and an object selected into a context for a block, objects deleted
// when they go out of use, and a bitmap copied through a memory context. Each is undone in the
// reverse order of declaration, as GDI wants.
#pragma once
#include <windows.h>

// A window's context (the screen's for a null window) for one scope, released at its end.
class GdiWindowDC {
  public:
    explicit GdiWindowDC(HWND window) : window_(window), dc_(GetDC(window)) {}
    ~GdiWindowDC() {
        if (dc_) ReleaseDC(window_, dc_);
    }
    GdiWindowDC(const GdiWindowDC&) = delete;
    GdiWindowDC& operator=(const GdiWindowDC&) = delete;
    operator HDC() const { return dc_; }

  private:
    HWND window_;
    HDC dc_;
};

// A memory context compatible with another (the screen's for null) for one scope, deleted at its
// end; null when it cannot be made.
class GdiMemoryDC {
  public:
    explicit GdiMemoryDC(HDC compatible) : dc_(CreateCompatibleDC(compatible)) {}
    ~GdiMemoryDC() {
        if (dc_) DeleteDC(dc_);
    }
    GdiMemoryDC(const GdiMemoryDC&) = delete;
    GdiMemoryDC& operator=(const GdiMemoryDC&) = delete;
    operator HDC() const { return dc_; }

  private:
    HDC dc_;
};

// Selects an object into a context until the end of the scope, then puts the one it replaced
// back. A null context or object selects nothing.
class GdiSelection {
  public:
    GdiSelection(HDC dc, HGDIOBJ object)
        : dc_(dc), old_(dc && object ? SelectObject(dc, object) : nullptr) {}
    ~GdiSelection() { Restore(); }
    // Puts the replaced object back now (before the context is released, say); the end of the
    // scope then does nothing more.
    void Restore() {
        if (old_) SelectObject(dc_, old_);
        old_ = nullptr;
    }
    GdiSelection(const GdiSelection&) = delete;
    GdiSelection& operator=(const GdiSelection&) = delete;

  private:
    HDC dc_;
    HGDIOBJ old_;
};

// A pen, brush, font or region made for one scope and deleted at its end (null is allowed).
// Declare it before the GdiSelection that selects it, so that it is put back first.
template <class Handle>
class GdiObject {
  public:
    explicit GdiObject(Handle handle) : handle_(handle) {}
    ~GdiObject() {
        if (handle_) DeleteObject(handle_);
    }
    GdiObject(const GdiObject&) = delete;
    GdiObject& operator=(const GdiObject&) = delete;
    operator Handle() const { return handle_; }

  private:
    Handle handle_;
};

// Deletes the object a kept handle names, if any, and clears the handle.
template <class Handle>
void Gdi_Delete(Handle& handle) {
    if (handle) DeleteObject(handle);
    handle = nullptr;
}

// Copies a bitmap's top-left width x height pixels to (x, y) of the context.
inline void Gdi_DrawBitmap(HDC dc, int x, int y, int width, int height, HBITMAP bitmap) {
    GdiMemoryDC memory(dc);
    if (!memory) return;
    GdiSelection picture(memory, bitmap);
    BitBlt(dc, x, y, width, height, memory, 0, 0, SRCCOPY);
}
