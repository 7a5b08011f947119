// The setup folder the hostile pages stand in, and a page whose load runs its script's Go.
#pragma once
#include <string>

namespace hostile {

inline const char* const kSetup = "C:\\Program Files\\Calyras Webview Setup";

// The page of a VBScript script, with body as the markup of its body.
inline std::string ScriptPage(const std::string& script, const std::string& body = "x") {
    return "<html><head><title>T</title><script language=VBScript>\r\n" + script +
           "\r\n</script></head><body onload=Go()>" + body + "</body></html>";
}

} // namespace hostile
