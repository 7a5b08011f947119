// fake_platform.h: the setup platform in memory: files, folders, resources, a registry value,
// a clock that only moves when asked, and a log of what the window was told.
#ifndef TESTS_SETUP_FAKE_PLATFORM_H
#define TESTS_SETUP_FAKE_PLATFORM_H

#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform.h"

namespace setup {

struct FakeFile {
    std::vector<uint8_t> data;
    bool readOnly = false;
    bool locked = false;
};

class FakePlatform final : public Platform {
  public:
    // What the test sets up.
    bool classIdRegistered = true, progIdRegistered = true;
    std::optional<std::string> programFiles = std::string("C:\\Program Files");
    std::map<uint16_t, std::vector<uint8_t>> resources;
    std::map<std::string, uint32_t> folders = {{"C:\\Program Files", 0}};
    std::map<std::string, FakeFile> files;
    uint32_t ticks = 1000;
    uint32_t msPerWrite = 0;          // time one write takes
    uint32_t sleepShortBy = 0;        // a sleep that wakes early by this much
    uint64_t failWritesAfter = ~0ull; // bytes until the disk is full

    // What the run did.
    std::vector<std::string> log;
    std::vector<std::string> label6, label8; // every text each label was set to
    std::vector<std::string> launched;
    std::vector<std::string> messages; // "title|text" of each message box
    std::set<std::string> created;
    uint32_t markTicks = 0, unloadTicks = 0;
    bool markTaken = false;
    int openFiles = 0;
    size_t writes = 0;

    bool CreateShell(ShellClass how) override {
        bool byClassId = how == ShellClass::ClassId;
        log.push_back(byClassId ? "shell classid" : "shell progid");
        return byClassId ? classIdRegistered : progIdRegistered;
    }
    bool RegRead(const char* path, char* value, size_t capacity) override {
        log.push_back(std::string("regread ") + path);
        return ProgramFiles(value, capacity);
    }
    bool ReadMachineValue(const char* key, const char* name, char* value,
                          size_t capacity) override {
        log.push_back(std::string("regquery ") + key + " " + name);
        return ProgramFiles(value, capacity);
    }
    bool LoadResource(const char* type, uint16_t id, Resource& out) override {
        auto it = resources.find(id);
        if (std::strcmp(type, "CUSTOM") != 0 || it == resources.end())
            return Fail("The specified resource name cannot be found in the image file."), false;
        out.data = it->second.data();
        out.size = static_cast<uint32_t>(it->second.size());
        return true;
    }
    int MakeDirectory(const char* path) override {
        std::string p = path;
        if (folders.count(p)) return kErrPathFileAccess;
        auto slash = p.rfind('\\');
        if (slash == std::string::npos || !folders.count(p.substr(0, slash))) return 76;
        folders[p] = 0;
        created.insert(p);
        return 0;
    }
    bool SetAttributes(const char* path, uint32_t attributes) override {
        auto it = folders.find(path);
        if (it == folders.end()) return false;
        it->second = attributes;
        return true;
    }

    struct Open {
        FakeFile* file;
        size_t position;
    };
    FileHandle* OpenFile(const char* path) override {
        std::string p = path;
        auto slash = p.rfind('\\');
        if (slash == std::string::npos || !folders.count(p.substr(0, slash)))
            return Fail("The system cannot find the path specified."), nullptr;
        auto it = files.find(p);
        if (it != files.end() && it->second.readOnly) return Fail("Access is denied."), nullptr;
        if (it != files.end() && it->second.locked)
            return Fail("The process cannot access the file because it is being used by another "
                        "process."),
                   nullptr;
        ++openFiles;
        return reinterpret_cast<FileHandle*>(new Open{&files[p], 0});
    }
    bool WriteFile(FileHandle* handle, const uint8_t* data, uint32_t size) override {
        auto* open = reinterpret_cast<Open*>(handle);
        ++writes;
        ticks += msPerWrite;
        uint32_t n = size;
        if (failWritesAfter < n) n = static_cast<uint32_t>(failWritesAfter);
        failWritesAfter -= n;
        auto& bytes = open->file->data;
        if (bytes.size() < open->position + n) bytes.resize(open->position + n);
        if (n) std::memcpy(bytes.data() + open->position, data, n);
        open->position += n;
        if (n != size) Fail("There is not enough space on the disk.");
        return n == size;
    }
    bool TruncateFile(FileHandle* handle) override {
        auto* open = reinterpret_cast<Open*>(handle);
        open->file->data.resize(open->position);
        return true;
    }
    bool CloseFile(FileHandle* handle) override {
        delete reinterpret_cast<Open*>(handle);
        --openFiles;
        return true;
    }
    void ErrorText(char* out, size_t capacity) override {
        std::snprintf(out, capacity, "%s", lastError.c_str());
    }
    void ProcessEvents() override { log.push_back("events"); }
    uint32_t Ticks() override {
        if (!markTaken) markTaken = true, markTicks = ticks;
        return ticks;
    }
    void Sleep(uint32_t ms) override {
        log.push_back("sleep");
        ticks += ms > sleepShortBy ? ms - sleepShortBy : 1;
    }
    bool FormatWhole(int32_t value, char* out, size_t capacity) override {
        std::string s = std::to_string(value);
        if (s.size() + 1 > capacity) return false;
        std::strcpy(out, s.c_str());
        return true;
    }
    bool Launch(const char* commandLine) override {
        launched.push_back(commandLine);
        log.push_back("launch");
        return true;
    }
    void ShowSplash() override { log.push_back("show"); }
    void SetLabel(Label label, const char* text) override {
        (label == Label::Label6 ? label6 : label8).push_back(text);
        log.push_back((label == Label::Label6 ? "label6 " : "label8 ") + std::string(text));
    }
    void UnloadSplash() override {
        unloadTicks = ticks;
        log.push_back("unload");
    }
    void ShowMessage(const char* title, const char* text) override {
        messages.push_back(std::string(title) + "|" + text);
        log.push_back("message");
    }

  private:
    std::string lastError = "The operation completed successfully.";
    void Fail(const char* why) { lastError = why; }
    bool ProgramFiles(char* value, size_t capacity) {
        if (!programFiles || programFiles->size() + 1 > capacity) return false;
        std::strcpy(value, programFiles->c_str());
        return true;
    }
};

} // namespace setup

#endif
