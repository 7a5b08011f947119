// `webview --serve`: the HTTP server on 127.0.0.1 that shows the window to a browser and
// takes the person's actions, until SIGINT or SIGTERM.
#include <httplib.h>
#include <pthread.h>
#include <signal.h>

#include <iostream>
#include <thread>

#include "servesession.h"
#include "webview/serve.h"
#include "webview/ui.h"

namespace webview::serve {

// The page and its assets (servepage.cpp, made from serve/ at build time).
extern const char* const kPageHtml;
extern const char* const kPageCss;
extern const char* const kPageJs;

namespace {

// The page's own rule: its script and style only, no frame of it elsewhere; the window's
// picture shows in a frame of the page's own making.
const char* kPolicy = "default-src 'none'; script-src 'self'; style-src 'self' 'unsafe-inline'; "
                      "img-src 'self' data:; connect-src 'self'; frame-src 'self'; "
                      "base-uri 'none'; form-action 'none'; frame-ancestors 'none'";

void Send(httplib::Response& res, const std::string& body, const char* type) {
    res.set_header("Content-Security-Policy", kPolicy);
    res.set_header("X-Content-Type-Options", "nosniff");
    res.set_header("Cache-Control", "no-store");
    res.set_header("Referrer-Policy", "no-referrer");
    res.set_content(body, type);
}

long long Number(const httplib::Request& req, const char* name) {
    std::string v = req.get_param_value(name);
    char* end = nullptr;
    long long n = std::strtoll(v.c_str(), &end, 10);
    return v.empty() || *end ? -1 : n;
}

Action ActionOf(const httplib::Request& req) {
    Action a;
    a.kind = req.get_param_value("kind");
    a.id = req.get_param_value("id");
    a.text = req.get_param_value("text");
    a.item = int(std::clamp<long long>(Number(req, "item"), -1, 1 << 30));
    a.ctrl = req.get_param_value("ctrl") == "1";
    a.shift = req.get_param_value("shift") == "1";
    a.width = Number(req, "width");
    a.height = Number(req, "height");
    return a;
}

} // namespace

int Run(MachinePlatform& platform, const Options& o) {
    // The signals that end the server wait for the main thread alone.
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGINT);
    sigaddset(&stop, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stop, nullptr);

    Session session(platform, o);
    if (!o.record.empty() && !session.RecordOpen()) {
        std::cerr << "webview: cannot write " << o.record << "\n";
        return 1;
    }
    httplib::Server svr;
    int port = o.port;
    if (port == 0)
        port = svr.bind_to_any_port("127.0.0.1");
    else if (!svr.bind_to_port("127.0.0.1", port))
        port = -1;
    if (port <= 0) {
        std::cerr << "webview: cannot listen on 127.0.0.1:" << o.port << "\n";
        return 1;
    }
    svr.set_payload_max_length(1 << 20);
    svr.set_pre_routing_handler([port](const httplib::Request& req, httplib::Response& res) {
        RequestInfo r{req.method, req.get_header_value("Host"), req.has_header("Origin"),
                      req.get_header_value("Origin"), req.get_header_value("Sec-Fetch-Site")};
        std::string why;
        if (RequestAllowed(r, port, why)) return httplib::Server::HandlerResponse::Unhandled;
        res.status = 403;
        Send(res, "refused: " + why + "\n", "text/plain");
        return httplib::Server::HandlerResponse::Handled;
    });
    svr.Get("/", [](const httplib::Request&, httplib::Response& res) {
        Send(res, kPageHtml, "text/html; charset=utf-8");
    });
    svr.Get("/serve.css", [](const httplib::Request&, httplib::Response& res) {
        Send(res, kPageCss, "text/css; charset=utf-8");
    });
    svr.Get("/serve.js", [](const httplib::Request&, httplib::Response& res) {
        Send(res, kPageJs, "text/javascript; charset=utf-8");
    });
    svr.Get("/state", [&](const httplib::Request& req, httplib::Response& res) {
        long long after = Number(req, "after");
        Send(res, session.State(after < 0 ? 0 : uint64_t(after)), "application/json");
    });
    svr.Post("/action", [&](const httplib::Request& req, httplib::Response& res) {
        Send(res, session.Act(ActionOf(req)), "application/json");
    });
    svr.Post("/answer", [&](const httplib::Request& req, httplib::Response& res) {
        int button = HostUI::ButtonByName(req.get_param_value("button"));
        Send(res, session.Answer(button, req.get_param_value("text")), "application/json");
    });
    svr.set_error_handler([](const httplib::Request&, httplib::Response& res) {
        if (res.body.empty()) Send(res, "not here\n", "text/plain");
    });

    std::thread window([&] { session.Run(); });
    std::thread http([&] { svr.listen_after_bind(); });
    std::cout << "webview: serving " << o.machineFolder << " at http://127.0.0.1:" << port << "/"
              << (o.record.empty() ? "" : ", recording to " + o.record) << std::endl;
    int sig = 0;
    sigwait(&stop, &sig);
    session.Stop();
    svr.stop();
    http.join();
    window.join();
    return 0;
}

} // namespace webview::serve
