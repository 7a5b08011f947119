// The console runner behind the `vbs` command, in the manner of the Windows Script Host's
// console mode: `vbs [--locale NAME] [--memory MB] FILE.vbs [args]`. The script may hold
// kDefaultMemoryMegabytes at once (Limits::maxHeld), or what --memory gives; past it, error 7
// "Out of memory".
//
// CreateObject in the runner asks the factory given here; a program that wants more objects
// (the machine's "WScript.Shell", ...) registers them in it before calling RunScriptMain.
#pragma once

#include "vbs/object.h"

#include <cstddef>

namespace vbs {

constexpr size_t kDefaultMemoryMegabytes = 512;

// Runs the script named on the command line; returns the process exit status (WScript.Quit's
// code, 0 after a clean end, 1 after an error that the script did not handle or bad usage).
int RunScriptMain(int argc, char** argv, const ObjectFactory& factory);

} // namespace vbs
