// machine: a command for people and tests to make a machine folder, read and write its
// registry, import and export .reg files, and list its folders.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "codepage.h"
#include "filelock.h"
#include "machine/machine.h"
#include "objects/objects.h"
#include "vbs/runner.h"

using namespace machine;

namespace {

const char* kUsage =
    "usage: machine FOLDER create [--drive-c DIR] [--no-xattrs]\n"
    "       machine FOLDER reg read KEY\\VALUE        (a path ending in \\ reads the default)\n"
    "       machine FOLDER reg write KEY\\VALUE DATA [REG_SZ|REG_EXPAND_SZ|REG_DWORD|REG_BINARY]\n"
    "       machine FOLDER reg delete KEY\\VALUE      (a path ending in \\ deletes the key)\n"
    "       machine FOLDER reg import FILE.reg\n"
    "       machine FOLDER reg export [KEY] [FILE.reg]\n"
    "       machine FOLDER ls [WINDOWS-FOLDER]\n"
    "       machine FOLDER run FILE.vbs [ARGS]     (with the machine's scripting objects)\n"
    "Text is shown in UTF-8; registry files are code page 1252, as Windows writes them.\n";

void SplitValue(const std::string& path, std::string& key, std::string& name) {
    size_t slash = path.rfind('\\');
    if (slash == std::string::npos) throw Error(Err::InvalidArgument, "no value name in " + path);
    key = path.substr(0, slash);
    name = path.substr(slash + 1);
}

std::string Show(const RegValue& v) {
    char buf[32];
    switch (v.type) {
    case kRegSz:
    case kRegExpandSz:
        return ToUtf8(v.AsString());
    case kRegDword:
        snprintf(buf, sizeof buf, "%u", v.AsDword());
        return buf;
    case kRegMultiSz: {
        std::string s;
        for (const auto& item : v.AsMultiString()) s += (s.empty() ? "" : "\n") + ToUtf8(item);
        return s;
    }
    default: {
        std::string s;
        for (unsigned char c : v.data) {
            snprintf(buf, sizeof buf, "%s%02x", s.empty() ? "" : " ", c);
            s += buf;
        }
        return s;
    }
    }
}

std::string Date(double ole) {
    double days = std::floor(ole);
    long long secs = std::llround((ole - days) * 86400.0);
    long long z = static_cast<long long>(days) - 25569 + 719468; // days since 0000-03-01
    long long era = (z >= 0 ? z : z - 146096) / 146097;
    long long doe = z - era * 146097;
    long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    long long y = yoe + era * 400, doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    long long mp = (5 * doy + 2) / 153, d = doy - (153 * mp + 2) / 5 + 1;
    long long m = mp < 10 ? mp + 3 : mp - 9;
    char buf[96];
    snprintf(buf, sizeof buf, "%04lld-%02lld-%02lld %02lld:%02lld", y + (m <= 2), m, d, secs / 3600,
             secs / 60 % 60);
    return buf;
}

int Reg(Machine& m, const std::vector<std::string>& a) {
    if (a.empty()) throw Error(Err::InvalidArgument, "reg needs a command");
    Registry& r = m.registry();
    const std::string& cmd = a[0];
    if (cmd == "read" && a.size() == 2) {
        std::string key, name;
        SplitValue(FromUtf8(a[1]), key, name);
        auto v = r.Read(key, name);
        if (!v) {
            fprintf(stderr, "machine: no registry value %s\n", a[1].c_str());
            return 1;
        }
        printf("%s\n", Show(*v).c_str());
        return 0;
    }
    if (cmd == "write" && (a.size() == 3 || a.size() == 4)) {
        std::string key, name, data = FromUtf8(a[2]);
        SplitValue(FromUtf8(a[1]), key, name);
        std::string type = a.size() == 4 ? Fold(a[3]) : "REG_SZ";
        RegValue v;
        if (type == "REG_SZ")
            v = RegValue::String(data);
        else if (type == "REG_EXPAND_SZ")
            v = RegValue::String(data, kRegExpandSz);
        else if (type == "REG_DWORD") {
            auto n = RegValue::DwordOf(data);
            if (!n) throw Error(Err::InvalidArgument, "not a REG_DWORD number: " + a[2]);
            v = RegValue::Dword(*n);
        } else if (type == "REG_BINARY") {
            std::string bytes;
            for (size_t i = 0; i < data.size();) {
                while (i < data.size() && (data[i] == ' ' || data[i] == ',')) ++i;
                if (i >= data.size()) break;
                bytes += static_cast<char>(std::stoi(data.substr(i, 2), nullptr, 16));
                i += 2;
            }
            v = RegValue::Binary(bytes);
        } else {
            throw Error(Err::InvalidArgument, "unknown type " + a[3]);
        }
        r.Write(key, name, v);
        return 0;
    }
    if (cmd == "delete" && a.size() == 2) {
        std::string path = FromUtf8(a[1]);
        bool ok;
        if (!path.empty() && path.back() == '\\') {
            ok = r.DeleteKey(path.substr(0, path.size() - 1));
        } else {
            std::string key, name;
            SplitValue(path, key, name);
            ok = r.DeleteValue(key, name);
        }
        if (!ok) fprintf(stderr, "machine: %s does not exist\n", a[1].c_str());
        return ok ? 0 : 1;
    }
    if (cmd == "import" && a.size() == 2) {
        std::string text;
        if (!ReadWholeFile(a[1], text)) throw Error(Err::FileNotFound, "cannot read " + a[1]);
        r.Import(text, a[1]);
        return 0;
    }
    if (cmd == "export" && a.size() <= 3) {
        std::string text = r.Export(a.size() >= 2 ? FromUtf8(a[1]) : "");
        for (size_t i = 0; i < text.size(); ++i)
            if (text[i] == '\n') text.insert(i++, 1, '\r'); // regedit writes CR LF
        if (a.size() == 3)
            ReplaceFile(a[2], text);
        else
            fwrite(text.data(), 1, text.size(), stdout);
        return 0;
    }
    fputs(kUsage, stderr);
    return 2;
}

int RunScript(std::shared_ptr<Machine> m, const std::vector<std::string>& args) {
    vbs::ObjectFactory factory;
    RegisterObjects(factory, m, std::make_shared<ConsoleUi>());
    std::vector<char*> argv;
    static char name[] = "machine";
    argv.push_back(name);
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    return vbs::RunScriptMain(static_cast<int>(args.size() + 1), argv.data(), factory);
}

int List(Machine& m, const std::string& folder) {
    FileSystem& fs = m.files();
    std::string path = FromUtf8(folder);
    printf("%s\n", ToUtf8(fs.FullPath(path)).c_str());
    for (const FileInfo& f : fs.List(path)) {
        std::string attrs = "-----";
        if (f.attributes & kReadOnly) attrs[0] = 'R';
        if (f.attributes & kHidden) attrs[1] = 'H';
        if (f.attributes & kSystem) attrs[2] = 'S';
        if (f.attributes & kArchive) attrs[3] = 'A';
        if (f.attributes & kDirectory) attrs[4] = 'D';
        std::string size = f.isFolder ? "<DIR>" : std::to_string(f.size);
        printf("%s  %-12s  %10s  %s  %s\n", attrs.c_str(), ToUtf8(f.shortName).c_str(),
               size.c_str(), Date(f.modified).c_str(), ToUtf8(f.name).c_str());
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() < 2) {
        fputs(kUsage, stderr);
        return 2;
    }
    try {
        MachineOptions opt;
        std::string cmd = args[1];
        if (cmd == "create") {
            for (size_t i = 2; i < args.size(); ++i) {
                if (args[i] == "--drive-c" && i + 1 < args.size())
                    opt.driveC = args[++i];
                else if (args[i] == "--no-xattrs")
                    opt.useXattrs = false;
                else {
                    fputs(kUsage, stderr);
                    return 2;
                }
            }
        }
        auto m = Machine::Open(args[0], opt);
        if (cmd == "create") return 0;
        if (cmd == "reg") return Reg(*m, std::vector<std::string>(args.begin() + 2, args.end()));
        if (cmd == "ls") return List(*m, args.size() > 2 ? args[2] : "C:\\");
        if (cmd == "run" && args.size() > 2)
            return RunScript(m, std::vector<std::string>(args.begin() + 2, args.end()));
        fputs(kUsage, stderr);
        return 2;
    } catch (const Error& e) {
        fprintf(stderr, "machine: %s\n", ToUtf8(e.what()).c_str());
        return 1;
    } catch (const std::exception& e) {
        fprintf(stderr, "machine: %s\n", e.what());
        return 1;
    }
}
