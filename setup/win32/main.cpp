// main.cpp: the executable's entry point. It runs the setup and ends; there is no C runtime
// start-up code, so nothing here may rely on static constructors.
#include <windows.h>

#include "../module1.h"
#include "win32platform.h"

extern "C" void __cxa_pure_virtual() {
    ExitProcess(3);
}

extern "C" void __stdcall Start() {
    int code;
    {
        setup::Win32Platform platform(GetModuleHandleA(nullptr));
        code = setup::RunSetup(platform);
    }
    ExitProcess(static_cast<UINT>(code));
}
