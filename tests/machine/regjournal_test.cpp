// The registry's journal: every kind of change kept beside the file and folded into it, and
// what a crash at each point of a write leaves behind.
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "machine/registry.h"
#include "tempdir.h"

using namespace machine;

namespace {

void Put(const std::string& path, const std::string& data) {
    std::ofstream(path, std::ios::binary) << data;
}

// A registry whose file is big enough that small changes stay in the journal.
struct Reg {
    TempDir dir;
    std::string file = dir / "registry.reg", journal = file + ".journal";
    std::string lock = dir / "registry.lock";
    Registry reg{file, lock};
    Reg() {
        std::string text = "REGEDIT4\n\n";
        for (int i = 0; i < 100; ++i)
            text += "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Filler\\Key" + std::to_string(i) +
                    "]\n\"Path\"=\"C:\\\\Program Files\\\\Filler\\\\" + std::to_string(i) +
                    "\"\n\n";
        reg.Import(text);
    }
    // The state as a process that opens the registry now reads it.
    std::string Fresh() { return Registry(file, lock).Export(); }
};

// Changes of every kind, none of them big.
void ChangeEverything(Registry& reg) {
    reg.Write("HKCU\\Software\\Tolvane\\FolderHtt", "AutoSize", RegValue::String("Yes"));
    reg.Write("HKCU\\Software\\Tolvane\\FolderHtt", "", RegValue::String("default"));
    reg.Write("HKCU\\Software\\Tolvane\\FolderHtt", "Count", RegValue::Dword(7));
    reg.Write("HKCU\\Software\\Tolvane\\FolderHtt", "Lines", RegValue::String("a\r\nb"));
    reg.CreateKey("HKCR\\Calyra.Empty");
    reg.Write("HKLM\\SOFTWARE\\Filler\\Key3\\Sub", "x", RegValue::String("1"));
    EXPECT_TRUE(reg.DeleteKey("HKLM\\SOFTWARE\\Filler\\Key3"));
    EXPECT_TRUE(reg.DeleteValue("HKLM\\SOFTWARE\\Filler\\Key4", "Path"));
    EXPECT_TRUE(reg.DeleteValue("HKCU\\Software\\Tolvane\\FolderHtt", ""));
    reg.Import("REGEDIT4\n\n[-HKEY_LOCAL_MACHINE\\SOFTWARE\\Filler\\Key5]\n"
               "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Filler\\Key6]\n\"Path\"=-\n\"New\"=\"n\"\n");
}

} // namespace

TEST(RegistryJournal, KeepsEveryChangeAndFoldsIntoAFileThatImports) {
    Reg r;
    std::string file = Slurp(r.file);
    ChangeEverything(r.reg);
    std::string state = r.reg.Export();
    EXPECT_EQ(Slurp(r.file), file) << "small changes go to the journal";
    EXPECT_EQ(r.Fresh(), state);
    EXPECT_FALSE(r.reg.KeyExists("HKLM\\SOFTWARE\\Filler\\Key3"));
    EXPECT_FALSE(r.reg.Read("HKLM\\SOFTWARE\\Filler\\Key4", "Path"));
    EXPECT_FALSE(r.reg.KeyExists("HKLM\\SOFTWARE\\Filler\\Key5"));
    EXPECT_TRUE(r.reg.KeyExists("HKCR\\Calyra.Empty"));

    // Enough written to outgrow the file: it is written whole, and imports as the state.
    for (int i = 0; Slurp(r.file) == file; ++i)
        r.reg.Write("HKCU\\Software\\Big", "v" + std::to_string(i),
                    RegValue::Binary(std::string(4000, 'x')));
    state = r.reg.Export();
    EXPECT_EQ(r.Fresh(), state);
    EXPECT_EQ(Slurp(r.file), state) << "the file holds everything after a fold";
    TempDir other;
    Registry imported(other / "registry.reg", other / "registry.lock");
    imported.Import(Slurp(r.file), "folded.reg");
    EXPECT_EQ(imported.Export(), state);
}

TEST(RegistryJournal, ACrashAtAnyPointLeavesTheLastCompleteState) {
    // Cut short while adding a record: the record is not there, and later writes are.
    {
        Reg r;
        r.reg.Write("HKCU\\Software\\A", "kept", RegValue::String("1"));
        std::string state = r.reg.Export();
        std::string journal = Slurp(r.journal);
        size_t end = journal.find('\0');
        std::string torn = "[HKEY_USERS\\.DEFAULT\\Software\\A]\n\"lost\"=\"1\"\n; end 4";
        Put(r.journal, journal.substr(0, end) + torn + journal.substr(end + torn.size()));
        EXPECT_EQ(r.Fresh(), state);
        Registry after(r.file, r.lock);
        after.Write("HKCU\\Software\\A", "later", RegValue::String("2"));
        Registry again(r.file, r.lock);
        EXPECT_TRUE(again.Read("HKCU\\Software\\A", "kept"));
        EXPECT_TRUE(again.Read("HKCU\\Software\\A", "later"));
        EXPECT_FALSE(again.Read("HKCU\\Software\\A", "lost"));
    }
    // Stopped between adding the record and folding (here: the fold cannot be written).
    {
        Reg r;
        std::string file = Slurp(r.file);
        std::string blocker = r.file + ".new" + std::to_string(getpid());
        ASSERT_EQ(mkdir(blocker.c_str(), 0755), 0);
        r.reg.Write("HKCU\\Software\\A", "big", RegValue::Binary(std::string(6000, 'x')));
        EXPECT_EQ(Slurp(r.file), file) << "not folded";
        EXPECT_EQ(r.Fresh(), r.reg.Export());
        EXPECT_TRUE(Registry(r.file, r.lock).Read("HKCU\\Software\\A", "big"));
        rmdir(blocker.c_str());
        r.reg.Write("HKCU\\Software\\A", "next", RegValue::String("1"));
        EXPECT_NE(Slurp(r.file), file) << "the next write folds";
        EXPECT_EQ(r.Fresh(), r.reg.Export());
    }
    // Stopped after the folded file took the old one's place, before the journal was
    // emptied: the old journal's changes are in the file, and a later one undone by the
    // folding write stays undone.
    {
        Reg r;
        r.reg.Write("HKCU\\Software\\A", "undone", RegValue::String("1"));
        std::string journal = Slurp(r.journal);
        std::string big = "00";
        for (int i = 1; i < 6000; ++i) big += ",00";
        r.reg.Import("REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\A]\n\"undone\"=-\n\"big\"=hex:" +
                     big + "\n");
        std::string state = r.reg.Export();
        ASSERT_EQ(Slurp(r.file), state) << "folded";
        Put(r.journal, journal);
        EXPECT_EQ(r.Fresh(), state);
    }
}
