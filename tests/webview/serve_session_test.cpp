// The window of webview --serve without a browser: the page's boxes wait for the person's
// answers, and the record holds them where a replay of the session finds them.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <thread>

#include <machine/machine.h>

#include "servesession.h"
#include "tempdir.h"
#include "webview/commands.h"

namespace {

using webview::serve::Action;
using webview::serve::Session;

const char* kPage = R"(<html><body><button id=b onclick="Ask">Ask</button><span id=out></span>
<script language=vbscript>
Sub Ask
  a = MsgBox("Go on?", 4, "Q")
  t = InputBox("Name?", "N", "def")
  out.innerText = a & ":" & t
End Sub
</script></body></html>)";

std::string Replay(const std::string& machineFolder, const std::string& commands) {
    webview::MachinePlatform p(machine::Machine::Open(machineFolder));
    std::ostringstream out;
    webview::CommandRunner r(p, out);
    r.setup = [&p](const std::vector<std::string>& a, std::string& e) { return p.Setup(a, e); };
    std::istringstream in(commands);
    r.Run(in);
    return out.str();
}

TEST(ServeSession, BoxesWaitForThePersonAndTheRecordReplaysThem) {
    TempDir dir;
    std::string page = "file C:\\t\\page.htm ";
    for (char c : std::string(kPage)) page += c == '\n' ? std::string("<LF>") : std::string(1, c);
    Replay(dir / "m", "mkdir C:\\t\n" + page + "\n");
    std::filesystem::copy(dir / "m", dir / "before", std::filesystem::copy_options::recursive);

    std::string record = dir / "session.cmd";
    {
        webview::MachinePlatform p(machine::Machine::Open(dir / "m"));
        webview::serve::Options o;
        o.record = record;
        Session s(p, o);
        std::thread window([&] { s.Run(); });
        s.Act(Action("open", "", "C:\\t\\page.htm"));
        std::string state = s.Act(Action("click", "b"));
        EXPECT_NE(state.find("\"box\":{\"kind\":\"MsgBox\",\"title\":\"Q\",\"text\":\"Go on?\","
                             "\"buttons\":[\"Yes\",\"No\"]"),
                  std::string::npos)
            << state;
        state = s.Answer(webview::kNo, "");
        EXPECT_NE(state.find("\"input\":true,\"value\":\"def\""), std::string::npos) << state;
        state = s.Answer(webview::kOk, "Ann Lee");
        EXPECT_EQ(state.find("\"box\""), std::string::npos) << state;
        state = s.Act(Action("command", "", "text out"));
        EXPECT_NE(state.find("\"\\u003e text out\",\"7:Ann Lee\""), std::string::npos) << state;
        s.Stop();
        window.join();
    }
    std::ifstream f(record);
    std::stringstream lines;
    lines << f.rdbuf();
    std::string text = lines.str();
    // The answers come before the click that showed the boxes, as a replay queues them.
    size_t answer = text.find("\nanswer No\ninput Ann Lee\n");
    ASSERT_NE(answer, std::string::npos) << text;
    EXPECT_EQ(text.find("\nclick b\n"), answer + std::string("\nanswer No\ninput Ann Lee").size())
        << text;
    EXPECT_EQ(text.rfind("clock ", 0), 0u) << text;
    EXPECT_EQ(Replay(dir / "before", text), "7:Ann Lee\n");
}

} // namespace
