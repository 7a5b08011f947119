// Drawing a rendered page with a headless browser. The browser reads a copy of the page in a
// folder of its own and never runs as root: under root it runs as "nobody", so that it keeps
// its sandbox, and in a network namespace of its own where the system grants one. Its
// processes form one group, ended at the deadline, when the run ends and when the host is.
#include "browser.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sched.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

namespace webview {

namespace {

volatile sig_atomic_t gGroup = 0;

void EndGroupAndDie(int sig) {
    if (gGroup > 0) kill(-pid_t(gGroup), SIGKILL);
    signal(sig, SIG_DFL);
    raise(sig);
}

// While one lives, the host ending by a signal ends the browser's group first.
class GroupGuard {
  public:
    explicit GroupGuard(pid_t group) {
        gGroup = group;
        struct sigaction sa = {};
        sa.sa_handler = EndGroupAndDie;
        for (int i = 0; i < 3; ++i) sigaction(kSignals[i], &sa, &old_[i]);
    }
    ~GroupGuard() {
        for (int i = 0; i < 3; ++i) sigaction(kSignals[i], &old_[i], nullptr);
        gGroup = 0;
    }
    GroupGuard(const GroupGuard&) = delete;
    GroupGuard& operator=(const GroupGuard&) = delete;

  private:
    static constexpr int kSignals[3] = {SIGINT, SIGTERM, SIGHUP};
    struct sigaction old_[3];
};

// The fonts as Windows draws them at their sizes: without smoothing, fully hinted, its names
// matched by the nearest free faces.
const char* kFontConfig = R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>
  <include ignore_missing="yes">/etc/fonts/fonts.conf</include>
  <alias binding="same"><family>Tahoma</family><prefer><family>Liberation Sans</family></prefer></alias>
  <alias binding="same"><family>MS Sans Serif</family><prefer><family>Liberation Sans</family></prefer></alias>
  <alias binding="same"><family>sans-serif</family><prefer><family>Liberation Sans</family></prefer></alias>
  <alias binding="same"><family>Verdana</family><prefer><family>DejaVu Sans</family></prefer></alias>
  <alias binding="same"><family>Courier New</family><prefer><family>Liberation Mono</family></prefer></alias>
  <alias binding="same"><family>monospace</family><prefer><family>Liberation Mono</family></prefer></alias>
  <match target="font">
    <edit name="antialias" mode="assign"><bool>false</bool></edit>
    <edit name="hinting" mode="assign"><bool>true</bool></edit>
    <edit name="hintstyle" mode="assign"><const>hintfull</const></edit>
    <edit name="autohint" mode="assign"><bool>false</bool></edit>
  </match>
</fontconfig>
)";

bool CopyFile(const std::string& from, const std::string& to) {
    std::error_code ec;
    std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, ec);
    return !ec;
}

} // namespace

std::string FindBrowser() {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin";
    size_t i = 0;
    while (i <= dirs.size()) {
        size_t e = dirs.find(':', i);
        if (e == std::string::npos) e = dirs.size();
        std::string dir = dirs.substr(i, e - i);
        for (const char* name : {"chromium", "chromium-browser"}) {
            std::string p = (dir.empty() ? "." : dir) + "/" + name;
            if (access(p.c_str(), X_OK) == 0) return p;
        }
        i = e + 1;
    }
    return {};
}

bool DrawPage(const std::string& browser, const std::string& html, const std::string& png,
              int width, int height, int seconds, std::string& error) {
    char tmpl[] = "/tmp/webview-draw-XXXXXX";
    if (!mkdtemp(tmpl)) {
        error = "no folder to draw in";
        return false;
    }
    std::string dir = tmpl;
    struct Cleanup {
        std::string dir;
        ~Cleanup() {
            std::error_code ec;
            std::filesystem::remove_all(dir, ec);
        }
    } cleanup{dir};
    std::string page = dir + "/page.html", picture = dir + "/page.png", fonts = dir + "/fonts.conf";
    if (!CopyFile(html, page)) {
        error = "cannot read " + html;
        return false;
    }
    if (!(std::ofstream(fonts) << kFontConfig)) {
        error = "cannot write " + fonts;
        return false;
    }
    uid_t uid = geteuid();
    gid_t gid = getegid();
    if (uid == 0) {
        const passwd* pw = getpwnam("nobody");
        if (!pw || pw->pw_uid == 0) {
            error = "no user but root to draw as";
            return false;
        }
        uid = pw->pw_uid;
        gid = pw->pw_gid;
        if (chown(dir.c_str(), uid, gid) != 0 || chown(page.c_str(), uid, gid) != 0 ||
            chown(fonts.c_str(), uid, gid) != 0) {
            error = "cannot hand the page to the drawing user";
            return false;
        }
    }
    std::vector<std::string> argv = {browser,
                                     "--headless",
                                     "--disable-gpu",
                                     "--no-first-run",
                                     "--disable-extensions",
                                     "--disable-sync",
                                     "--disable-background-networking",
                                     "--disable-component-update",
                                     "--disable-default-apps",
                                     "--proxy-server=127.0.0.1:9",
                                     "--proxy-bypass-list=<-loopback>",
                                     "--host-resolver-rules=MAP * ~NOTFOUND",
                                     "--user-data-dir=" + dir + "/profile",
                                     "--screenshot=" + picture,
                                     "--window-size=" + std::to_string(width) + "," +
                                         std::to_string(height),
                                     "file://" + page};
    std::string home = "HOME=" + dir, fontVar = "FONTCONFIG_FILE=" + fonts;
    pid_t pid = fork();
    if (pid < 0) {
        error = "cannot start " + browser;
        return false;
    }
    if (pid == 0) {
        setpgid(0, 0);
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (geteuid() == 0) {
            unshare(CLONE_NEWNET); // where allowed: not even loopback outside
            if (setgroups(0, nullptr) != 0 || setgid(gid) != 0 || setuid(uid) != 0) _exit(126);
        }
        if (getuid() == 0 || geteuid() == 0) _exit(126);
        int devnull = open("/dev/null", O_RDWR);
        if (devnull >= 0) {
            dup2(devnull, 0);
            dup2(devnull, 1);
            dup2(devnull, 2);
        }
        std::vector<char*> args;
        for (auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        char pathVar[] = "PATH=/usr/local/bin:/usr/bin:/bin";
        char* env[] = {pathVar, const_cast<char*>(home.c_str()), const_cast<char*>(fontVar.c_str()),
                       nullptr};
        execve(argv[0].c_str(), args.data(), env);
        _exit(127);
    }
    setpgid(pid, pid);
    int status = 0;
    bool ended = false;
    {
        GroupGuard guard(pid);
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (!ended) {
            pid_t r = waitpid(pid, &status, WNOHANG);
            if (r == pid || r < 0) {
                ended = r == pid;
                break;
            }
            if (std::chrono::steady_clock::now() >= deadline) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        kill(-pid, SIGKILL); // whatever of the group is left
        if (!ended) waitpid(pid, &status, 0);
    }
    if (!ended) {
        error = browser + " did not end within " + std::to_string(seconds) + " s";
        return false;
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !CopyFile(picture, png)) {
        error = browser + " could not draw " + png;
        return false;
    }
    return true;
}

} // namespace webview
