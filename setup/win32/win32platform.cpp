// win32platform.cpp: resources, the shell object's RegRead (or the registry read straight),
// files and their errors, events, clock, number formatting, program launch and message boxes
// on Win32.
#include "win32platform.h"

#include "../text.h"

namespace setup {
namespace {

// The Windows Script Host shell object and the dispatch interface it is used through.
const CLSID kShellClass = {
    0xF935DC22, 0x1CF0, 0x11D0, {0xAD, 0xB9, 0x00, 0xC0, 0x4F, 0xD5, 0x8A, 0x0B}};
const IID kShellInterface = {
    0x24BE5A30, 0xEDFE, 0x11D2, {0xB9, 0x33, 0x00, 0x10, 0x4B, 0x36, 0x5C, 0x9F}};
const IID kNoInterface = {0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};

HANDLE ToHandle(FileHandle* file) {
    return reinterpret_cast<HANDLE>(file);
}

// The first group size of a grouping text such as "3;0".
UINT GroupSize(const char* grouping) {
    UINT n = 0;
    while (*grouping >= '0' && *grouping <= '9') n = n * 10 + static_cast<UINT>(*grouping++ - '0');
    return n;
}

} // namespace

Win32Platform::~Win32Platform() {
    if (shell_) shell_->Release();
    if (comStarted_) CoUninitialize();
}

bool Win32Platform::CreateShell(ShellClass how) {
    if (!comStarted_) {
        if (FAILED(CoInitialize(nullptr))) return false;
        comStarted_ = true;
    }
    CLSID shellClass = kShellClass;
    WCHAR progId[] = L"WScript.Shell";
    if (how == ShellClass::ProgId && FAILED(CLSIDFromProgID(progId, &shellClass))) return false;
    return SUCCEEDED(CoCreateInstance(shellClass, nullptr, CLSCTX_INPROC_SERVER, kShellInterface,
                                      reinterpret_cast<void**>(&shell_)));
}

bool Win32Platform::RegRead(const char* path, char* value, size_t capacity) {
    if (!shell_) return false;
    WCHAR methodName[] = L"RegRead";
    LPOLESTR names[] = {methodName};
    DISPID method;
    if (FAILED(shell_->GetIDsOfNames(kNoInterface, names, 1, LOCALE_USER_DEFAULT, &method)))
        return false;

    WCHAR widePath[MAX_PATH];
    if (!MultiByteToWideChar(CP_ACP, 0, path, -1, widePath, MAX_PATH)) return false;
    VARIANTARG argument;
    VariantInit(&argument);
    argument.vt = VT_BSTR;
    argument.bstrVal = SysAllocString(widePath);
    DISPPARAMS params = {&argument, nullptr, 1, 0};
    VARIANT result;
    VariantInit(&result);
    HRESULT hr = shell_->Invoke(method, kNoInterface, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params,
                                &result, nullptr, nullptr);
    VariantClear(&argument);
    bool ok = SUCCEEDED(hr) && SUCCEEDED(VariantChangeType(&result, &result, 0, VT_BSTR)) &&
              WideCharToMultiByte(CP_ACP, 0, result.bstrVal, -1, value, static_cast<int>(capacity),
                                  nullptr, nullptr) > 0;
    VariantClear(&result);
    return ok;
}

bool Win32Platform::ReadMachineValue(const char* key, const char* name, char* value,
                                     size_t capacity) {
    HKEY opened;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, key, 0, KEY_QUERY_VALUE, &opened) != ERROR_SUCCESS)
        return false;
    DWORD type = 0, size = static_cast<DWORD>(capacity - 1);
    LONG status =
        RegQueryValueExA(opened, name, nullptr, &type, reinterpret_cast<BYTE*>(value), &size);
    RegCloseKey(opened);
    if (status != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) return false;
    value[size] = '\0'; // the stored text need not end in a NUL
    return value[0] != '\0';
}

bool Win32Platform::LoadResource(const char* type, uint16_t id, Resource& out) {
    HRSRC found = FindResourceA(nullptr, MAKEINTRESOURCEA(id), type);
    if (!found) return false;
    HGLOBAL loaded = ::LoadResource(nullptr, found);
    if (!loaded) return false;
    out.data = static_cast<const uint8_t*>(LockResource(loaded));
    out.size = SizeofResource(nullptr, found);
    return out.data != nullptr;
}

int Win32Platform::MakeDirectory(const char* path) {
    if (CreateDirectoryA(path, nullptr)) return 0;
    return GetLastError() == ERROR_ALREADY_EXISTS ? kErrPathFileAccess : 76;
}

bool Win32Platform::SetAttributes(const char* path, uint32_t attributes) {
    return SetFileAttributesA(path, attributes) != 0;
}

FileHandle* Win32Platform::OpenFile(const char* path) {
    HANDLE h = CreateFileA(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                           OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    return h == INVALID_HANDLE_VALUE ? nullptr : reinterpret_cast<FileHandle*>(h);
}

bool Win32Platform::WriteFile(FileHandle* file, const uint8_t* data, uint32_t size) {
    DWORD written = 0;
    if (!::WriteFile(ToHandle(file), data, size, &written, nullptr)) return false;
    if (written == size) return true;
    SetLastError(ERROR_DISK_FULL); // a short write leaves no error of its own
    return false;
}

bool Win32Platform::TruncateFile(FileHandle* file) {
    return SetEndOfFile(ToHandle(file)) != 0;
}

bool Win32Platform::CloseFile(FileHandle* file) {
    return CloseHandle(ToHandle(file)) != 0;
}

void Win32Platform::ErrorText(char* out, size_t capacity) {
    DWORD code = GetLastError();
    DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                             code, 0, out, static_cast<DWORD>(capacity), nullptr);
    while (n && (out[n - 1] == '\r' || out[n - 1] == '\n' || out[n - 1] == ' ')) out[--n] = '\0';
    if (n) return;
    char number[12];
    IntToText(static_cast<int32_t>(code), number);
    CopyText(out, capacity, "Error ");
    AppendText(out, capacity, number);
    AppendText(out, capacity, ".");
}

void Win32Platform::ProcessEvents() {
    splash_.PaintChanged();
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

uint32_t Win32Platform::Ticks() {
    return GetTickCount();
}

void Win32Platform::Sleep(uint32_t milliseconds) {
    ::Sleep(milliseconds);
}

bool Win32Platform::FormatWhole(int32_t value, char* out, size_t capacity) {
    if (!formatRead_) {
        char grouping[16], number[4];
        GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_ILZERO, number, sizeof number);
        format_.LeadingZero = static_cast<UINT>(number[0] - '0');
        GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_INEGNUMBER, number, sizeof number);
        format_.NegativeOrder = static_cast<UINT>(number[0] - '0');
        GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SGROUPING, grouping, sizeof grouping);
        format_.Grouping = GroupSize(grouping);
        GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, decimal_, sizeof decimal_);
        GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_STHOUSAND, thousand_, sizeof thousand_);
        format_.lpDecimalSep = decimal_;
        format_.lpThousandSep = thousand_;
        formatRead_ = true;
    }
    char digits[12];
    IntToText(value, digits);
    if (GetNumberFormatA(LOCALE_USER_DEFAULT, 0, digits, &format_, out, static_cast<int>(capacity)))
        return true;
    return CopyText(out, capacity, digits);
}

bool Win32Platform::Launch(const char* commandLine) {
    char command[MAX_PATH + 32];
    if (!CopyText(command, sizeof command, commandLine)) return false;
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION process;
    if (!CreateProcessA(nullptr, command, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process))
        return false;
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}

void Win32Platform::ShowMessage(const char* title, const char* text) {
    MessageBoxA(nullptr, text, title, MB_OK | MB_ICONSTOP | MB_SETFOREGROUND);
}

} // namespace setup
