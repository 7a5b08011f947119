// splashwindow.h: the progress window on Win32.
#ifndef SETUP_WIN32_SPLASHWINDOW_H
#define SETUP_WIN32_SPLASHWINDOW_H

#include <windows.h>

#include "../platform.h"

namespace setup {

class SplashWindow {
  public:
    explicit SplashWindow(HINSTANCE instance) : instance_(instance) {}
    bool Show();
    // A new text for a label; it is painted at the next PaintChanged.
    void SetLabel(Label label, const char* text);
    void PaintChanged();
    void Unload();

  private:
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    void Layout();
    void Paint(HDC dc, const RECT& dirty);
    int Pixels(int twips, bool vertical) const;

    HINSTANCE instance_;
    HWND hwnd_ = nullptr;
    int dpiX_ = 96, dpiY_ = 96;
    HFONT fonts_[4] = {};
    RECT rects_[13] = {};
    char label6_[16] = " 0";
    char label8_[16] = " 0%";
    bool changed_[2] = {}; // Label6, Label8
};

} // namespace setup

#endif
