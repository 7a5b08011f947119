// machineplatform.cpp: the setup platform on a simulated Windows ME machine.
#include "machineplatform.h"

#include <ctime>
#include <unistd.h>

namespace setup {

struct MachinePlatform::OpenFileState {
    std::string path;
    std::string data;
    size_t position = 0;
};

MachinePlatform::MachinePlatform(std::shared_ptr<machine::Machine> machine, pe::File exe,
                                 bool virtualClock, std::FILE* status)
    : machine_(std::move(machine)), exe_(std::move(exe)), virtualClock_(virtualClock),
      status_(status), tty_(status && isatty(fileno(status))) {}

MachinePlatform::~MachinePlatform() = default;

// Windows' own texts for the failures the setup can meet.
bool MachinePlatform::Fail(const char* why) {
    lastError_ = why;
    return false;
}

bool MachinePlatform::Fail(const machine::Error& e) {
    switch (e.code) {
    case machine::Err::PermissionDenied:
        return Fail("Access is denied.");
    case machine::Err::PathNotFound:
        return Fail("The system cannot find the path specified.");
    case machine::Err::FileNotFound:
        return Fail("The system cannot find the file specified.");
    case machine::Err::BadFileName:
        return Fail("The filename, directory name, or volume label syntax is incorrect.");
    default:
        return Fail(e.what());
    }
}

void MachinePlatform::ErrorText(char* out, size_t capacity) {
    std::snprintf(out, capacity, "%s", lastError_.c_str());
}

bool MachinePlatform::ReadMachineValue(const char* key, const char* name, char* value,
                                       size_t capacity) {
    return RegRead(("HKEY_LOCAL_MACHINE\\" + std::string(key) + "\\" + name).c_str(), value,
                   capacity);
}

bool MachinePlatform::RegRead(const char* path, char* value, size_t capacity) {
    std::string p = path;
    size_t slash = p.rfind('\\');
    if (slash == std::string::npos) return false;
    try {
        auto v = machine_->registry().Read(p.substr(0, slash), p.substr(slash + 1));
        if (!v) return false;
        std::string text = v->AsString();
        if (text.size() + 1 > capacity) return false;
        text.copy(value, text.size());
        value[text.size()] = '\0';
        return true;
    } catch (const machine::Error&) {
        return false;
    }
}

bool MachinePlatform::LoadResource(const char* type, uint16_t id, Resource& out) {
    for (const pe::Resource& r : exe_.resources) {
        if (r.typeName != type || !r.name.empty() || r.id != id) continue;
        loaded_.push_back(exe_.data(r));
        out.data = loaded_.back().data();
        out.size = static_cast<uint32_t>(loaded_.back().size());
        return true;
    }
    return Fail("The specified resource name cannot be found in the image file.");
}

int MachinePlatform::MakeDirectory(const char* path) {
    try {
        machine_->files().CreateFolder(path);
        return 0;
    } catch (const machine::Error& e) {
        return e.code == machine::Err::FileExists ? kErrPathFileAccess : static_cast<int>(e.code);
    }
}

bool MachinePlatform::SetAttributes(const char* path, uint32_t attributes) {
    try {
        machine_->files().SetAttributes(path, attributes);
        return true;
    } catch (const machine::Error&) {
        return false;
    }
}

// The file is read when opened and written back whole when closed: the machine's file system
// keeps attributes and names its own way, so every write goes through it.
FileHandle* MachinePlatform::OpenFile(const char* path) {
    try {
        auto& files = machine_->files();
        auto info = files.Stat(path);
        std::string slashed = path;
        size_t slash = slashed.rfind('\\');
        if (slash == std::string::npos || !files.FolderExists(slashed.substr(0, slash)))
            return Fail("The system cannot find the path specified."), nullptr;
        if (info && (info->isFolder || (info->attributes & machine::kReadOnly)))
            return Fail("Access is denied."), nullptr;
        auto* state = new OpenFileState{path, info ? files.ReadFile(path) : std::string(), 0};
        return reinterpret_cast<FileHandle*>(state);
    } catch (const machine::Error& e) {
        return Fail(e), nullptr;
    }
}

bool MachinePlatform::WriteFile(FileHandle* file, const uint8_t* data, uint32_t size) {
    OpenFileState* s = reinterpret_cast<OpenFileState*>(file);
    if (s->data.size() < s->position + size) s->data.resize(s->position + size);
    s->data.replace(s->position, size, reinterpret_cast<const char*>(data), size);
    s->position += size;
    return true;
}

bool MachinePlatform::TruncateFile(FileHandle* file) {
    reinterpret_cast<OpenFileState*>(file)->data.resize(
        reinterpret_cast<OpenFileState*>(file)->position);
    return true;
}

bool MachinePlatform::CloseFile(FileHandle* file) {
    std::unique_ptr<OpenFileState> s(reinterpret_cast<OpenFileState*>(file));
    try {
        machine_->files().WriteFile(s->path, s->data);
        return true;
    } catch (const machine::Error& e) {
        return Fail(e);
    }
}

void MachinePlatform::ProcessEvents() {
    if (!status_ || !shown_) return;
    std::string line = " Please wait.  Extracting files...   " + label6_ + " of 7  " + label8_;
    if (line == printed_) return;
    // On a terminal the line is redrawn in place; elsewhere it is written once a file is done.
    if (tty_)
        std::fprintf(status_, "\r%s   ", line.c_str());
    else if (fileDone_ || printed_.empty())
        std::fprintf(status_, "%s\n", line.c_str());
    else
        return;
    std::fflush(status_);
    printed_ = line;
    fileDone_ = false;
}

uint32_t MachinePlatform::Ticks() {
    if (virtualClock_) return virtualTicks_;
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint32_t>(now.tv_sec * 1000ull + now.tv_nsec / 1000000);
}

void MachinePlatform::Sleep(uint32_t milliseconds) {
    if (virtualClock_) {
        virtualTicks_ += milliseconds;
        return;
    }
    timespec t = {static_cast<time_t>(milliseconds / 1000),
                  static_cast<long>(milliseconds % 1000) * 1000000L};
    nanosleep(&t, nullptr);
}

bool MachinePlatform::FormatWhole(int32_t value, char* out, size_t capacity) {
    return std::snprintf(out, capacity, "%d", value) < static_cast<int>(capacity);
}

bool MachinePlatform::Launch(const char* commandLine) {
    launched_.push_back(commandLine);
    return true;
}

void MachinePlatform::ShowSplash() {
    shown_ = true;
}

void MachinePlatform::SetLabel(Label label, const char* text) {
    (label == Label::Label6 ? label6_ : label8_) = text;
    if (label == Label::Label8 && label8_ == "100%") fileDone_ = true;
}

void MachinePlatform::UnloadSplash() {
    if (status_ && tty_ && !printed_.empty()) std::fprintf(status_, "\n");
    shown_ = false;
}

void MachinePlatform::ShowMessage(const char*, const char* text) {
    messages_.push_back(text);
}

std::string ExplorerFolder(const std::string& commandLine) {
    const std::string prefix = "Explorer.exe /n,\"";
    if (commandLine.compare(0, prefix.size(), prefix) != 0 || commandLine.back() != '"') return "";
    return commandLine.substr(prefix.size(), commandLine.size() - prefix.size() - 1);
}

} // namespace setup
