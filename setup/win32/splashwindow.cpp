// splashwindow.cpp: the progress window: a fixed dialog frame without a title bar, two frames,
// the logo and the labels, laid out in twips at the screen's real DPI and painted by hand.
#include "splashwindow.h"

#include "../text.h"

extern "C" const unsigned char g_logoBmp[]; // the logo as a bitmap file, linked in as data

namespace setup {
namespace {

const char kClassName[] = "CalyraSplash";
const int kClientWidthTwips = 7380, kClientHeightTwips = 4170;
const DWORD kStyle = WS_POPUP | WS_DLGFRAME | WS_CLIPCHILDREN;
const DWORD kExStyle = WS_EX_TOOLWINDOW | WS_EX_DLGMODALFRAME; // no taskbar button

enum Kind { kFrame, kPicture, kText };
enum Font { kArial18, kArial3225, kArial12, kSans975, kNoFont };
const COLORREF kDarkBlue = RGB(0, 0, 192);

struct FontSpec {
    const char* face;
    int hundredthsOfPoint;
    int weight;
};
const FontSpec kFonts[] = {
    {"Arial", 1800, FW_BOLD},
    {"Arial", 3225, FW_BOLD},
    {"Arial", 1200, FW_BOLD},
    {"MS Sans Serif", 975, FW_NORMAL},
};

const int kLabel6 = 10, kLabel8 = 12;

struct Item {
    const char* name;
    Kind kind;
    int container; // index of the frame that holds it, -1 for the window
    int left, top, width, height;
    const char* text;
    Font font;
    bool darkBlue;
    bool autoSize;
};

#define NOTEXT nullptr, kNoFont, false, false
const Item kItems[] = {
    {"Frame1", kFrame, -1, 150, 60, 7080, 3555, NOTEXT},
    {"imgLogo", kPicture, 0, 120, 240, 3450, 3225, NOTEXT},
    {"lblCompanyProduct", kText, 0, 4065, 225, 2775, 435, "Tolvane", kArial18, true, true},
    {"lblProductName", kText, 0, 4080, 660, 2745, 765, "Webview", kArial3225, true, true},
    {"Label1", kText, 0, 5212, 1320, 480, 435, "for", kArial18, true, true},
    {"Label2", kText, 0, 4185, 1800, 2535, 435, "Windows ME\xAE", kArial18, true, true},
    {"Label3", kText, 0, 4815, 2280, 1275, 285, "Version 1.3", kArial12, true, true},
    {"Label5", kText, 0, 4282, 2880, 2340, 435, "Self-Extractor", kArial18, true, true},
    {"Frame2", kFrame, -1, 120, 3600, 7095, 495, NOTEXT},
    {"Label4", kText, 8, 120, 120, 2655, 255, " Please wait.  Extracting files...   ", kSans975,
     false, false},
    {"Label6", kText, 8, 2880, 120, 255, 255, nullptr, kSans975, false, false},
    {"Label7", kText, 8, 3120, 120, 375, 255, "of 7", kSans975, false, false},
    {"Label8", kText, 8, 3720, 120, 735, 255, nullptr, kSans975, false, false},
};
#undef NOTEXT
const int kItemCount = sizeof kItems / sizeof kItems[0];

bool Overlap(const RECT& a, const RECT& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Whether a frame's edge, two pixels wide along its border, reaches into the dirty area.
bool EdgeIn(const RECT& frame, const RECT& dirty) {
    RECT inner = {frame.left + 2, frame.top + 2, frame.right - 2, frame.bottom - 2};
    bool inside = dirty.left >= inner.left && dirty.right <= inner.right &&
                  dirty.top >= inner.top && dirty.bottom <= inner.bottom;
    return Overlap(frame, dirty) && !inside;
}

} // namespace

int SplashWindow::Pixels(int twips, bool vertical) const {
    return MulDiv(twips, vertical ? dpiY_ : dpiX_, 1440);
}

void SplashWindow::Layout() {
    HDC screen = GetDC(nullptr);
    for (int i = 0; i < kItemCount; ++i) {
        const Item& item = kItems[i];
        int x = Pixels(item.left, false), y = Pixels(item.top, true);
        if (item.container >= 0) x += rects_[item.container].left, y += rects_[item.container].top;
        RECT r = {x, y, x + Pixels(item.width, false), y + Pixels(item.height, true)};
        if (item.autoSize) {
            SIZE size;
            HGDIOBJ old = SelectObject(screen, fonts_[item.font]);
            GetTextExtentPoint32A(screen, item.text, static_cast<int>(TextLength(item.text)),
                                  &size);
            SelectObject(screen, old);
            r.right = x + size.cx;
            r.bottom = y + size.cy;
        }
        rects_[i] = r;
    }
    ReleaseDC(nullptr, screen);
}

// Paints the items that reach into the dirty area: a caption change repaints its label alone.
void SplashWindow::Paint(HDC dc, const RECT& dirty) {
    SetBkMode(dc, OPAQUE);
    SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
    for (int i = 0; i < kItemCount; ++i) {
        const Item& item = kItems[i];
        RECT r = rects_[i];
        if (item.kind == kFrame ? !EdgeIn(r, dirty) : !Overlap(r, dirty)) continue;
        if (item.kind == kFrame) {
            DrawEdge(dc, &r, EDGE_ETCHED, BF_RECT);
        } else if (item.kind == kPicture) {
            const BITMAPFILEHEADER* file = reinterpret_cast<const BITMAPFILEHEADER*>(g_logoBmp);
            const BITMAPINFO* info = reinterpret_cast<const BITMAPINFO*>(g_logoBmp + sizeof *file);
            int w = info->bmiHeader.biWidth, h = info->bmiHeader.biHeight;
            SetDIBitsToDevice(dc, r.left, r.top, w, h, 0, 0, 0, h, g_logoBmp + file->bfOffBits,
                              info, DIB_RGB_COLORS);
        } else {
            const char* text = i == kLabel6 ? label6_ : i == kLabel8 ? label8_ : item.text;
            SelectObject(dc, fonts_[item.font]);
            SetTextColor(dc, item.darkBlue ? kDarkBlue : GetSysColor(COLOR_BTNTEXT));
            ExtTextOutA(dc, r.left, r.top, ETO_OPAQUE | ETO_CLIPPED, &r, text,
                        static_cast<UINT>(TextLength(text)), nullptr);
        }
    }
}

LRESULT CALLBACK SplashWindow::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTA*>(lParam);
        SetWindowLongA(hwnd, GWL_USERDATA, reinterpret_cast<LONG>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<SplashWindow*>(GetWindowLongA(hwnd, GWL_USERDATA));
    if (message == WM_PAINT && self) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        self->Paint(dc, ps.rcPaint);
        EndPaint(hwnd, &ps);
        return 0;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

bool SplashWindow::Show() {
    HDC screen = GetDC(nullptr);
    dpiX_ = GetDeviceCaps(screen, LOGPIXELSX);
    dpiY_ = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);

    WNDCLASSA wc = {};
    wc.style = CS_OWNDC; // one DC for every paint: fonts stay selected, nothing to set up again
    wc.lpfnWndProc = WindowProc;
    wc.hInstance = instance_;
    wc.hIcon = LoadIconA(instance_, MAKEINTRESOURCEA(1));
    wc.hCursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(32512)); // IDC_ARROW
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = kClassName;
    if (!RegisterClassA(&wc)) return false;

    for (int f = 0; f < kNoFont; ++f)
        fonts_[f] = CreateFontA(-MulDiv(kFonts[f].hundredthsOfPoint, dpiY_, 7200), 0, 0, 0,
                                kFonts[f].weight, FALSE, FALSE, FALSE, ANSI_CHARSET,
                                OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                DEFAULT_PITCH | FF_DONTCARE, kFonts[f].face);
    Layout();

    RECT frame = {0, 0, Pixels(kClientWidthTwips, false), Pixels(kClientHeightTwips, true)};
    AdjustWindowRectEx(&frame, kStyle, FALSE, kExStyle);
    int width = frame.right - frame.left, height = frame.bottom - frame.top;
    int x = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
    int y = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
    hwnd_ = CreateWindowExA(kExStyle, kClassName, "", kStyle, x, y, width, height, nullptr, nullptr,
                            instance_, this);
    if (!hwnd_) return false;
    HANDLE small = LoadImageA(instance_, MAKEINTRESOURCEA(1), IMAGE_ICON, 16, 16, 0);
    SendMessageA(hwnd_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small));
    SendMessageA(hwnd_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(wc.hIcon));
    ShowWindow(hwnd_, SW_SHOWNORMAL);
    SetForegroundWindow(hwnd_);
    return true;
}

void SplashWindow::SetLabel(Label label, const char* text) {
    int index = label == Label::Label6 ? kLabel6 : kLabel8;
    CopyText(index == kLabel6 ? label6_ : label8_, sizeof label6_, text);
    changed_[label == Label::Label6 ? 0 : 1] = true;
}

// Paints the labels whose text changed, straight into the window: under Wine a round of
// invalidation and WM_PAINT for each caption costs ten times the drawing itself.
void SplashWindow::PaintChanged() {
    if (!hwnd_ || !(changed_[0] || changed_[1])) return;
    RECT dirty = rects_[changed_[0] ? kLabel6 : kLabel8];
    if (changed_[0] && changed_[1]) dirty.right = rects_[kLabel8].right;
    changed_[0] = changed_[1] = false;
    HDC dc = GetDC(hwnd_);
    Paint(dc, dirty);
    ReleaseDC(hwnd_, dc);
}

void SplashWindow::Unload() {
    if (hwnd_) DestroyWindow(hwnd_);
    hwnd_ = nullptr;
    for (HFONT& font : fonts_)
        if (font) DeleteObject(font), font = nullptr;
    UnregisterClassA(kClassName, instance_);
}

} // namespace setup
