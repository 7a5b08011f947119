// The built-in default machine: what a fresh Windows ME shows the product of its folders,
// files and registry. The templates and the picture in the Web folder are small stand-ins.
#include <string>

#include "machine/error.h"
#include "machine/machine.h"

namespace machine {

namespace {

const char* kFolders[] = {
    "C:\\WINDOWS",
    "C:\\WINDOWS\\SYSTEM",
    "C:\\WINDOWS\\TEMP",
    "C:\\WINDOWS\\COMMAND",
    "C:\\WINDOWS\\Web",
    "C:\\WINDOWS\\Desktop",
    "C:\\WINDOWS\\Start Menu",
    "C:\\WINDOWS\\Start Menu\\Programs",
    "C:\\WINDOWS\\Start Menu\\Programs\\StartUp",
    "C:\\WINDOWS\\Start Menu\\Programs\\Accessories",
    "C:\\WINDOWS\\SendTo",
    "C:\\WINDOWS\\Favorites",
    "C:\\WINDOWS\\Fonts",
    "C:\\WINDOWS\\Recent",
    "C:\\WINDOWS\\ShellNew",
    "C:\\WINDOWS\\NetHood",
    "C:\\WINDOWS\\PrintHood",
    "C:\\WINDOWS\\Application Data",
    "C:\\WINDOWS\\Cookies",
    "C:\\WINDOWS\\History",
    "C:\\WINDOWS\\Temporary Internet Files",
    "C:\\WINDOWS\\All Users",
    "C:\\WINDOWS\\All Users\\Desktop",
    "C:\\WINDOWS\\All Users\\Start Menu",
    "C:\\WINDOWS\\All Users\\Start Menu\\Programs",
    "C:\\WINDOWS\\All Users\\Start Menu\\Programs\\StartUp",
    "C:\\My Documents",
    "C:\\My Documents\\My Pictures",
    "C:\\Program Files",
    "C:\\Program Files\\Common Files",
    "C:\\Program Files\\Internet Explorer",
    "C:\\Program Files\\Accessories",
};

// Folders that Windows marks as system folders; for the first three that is what makes
// Explorer honour the desktop.ini that hides their contents.
const char* kSystemFolders[] = {
    "C:\\WINDOWS",
    "C:\\WINDOWS\\SYSTEM",
    "C:\\Program Files",
    "C:\\WINDOWS\\Fonts",
    "C:\\WINDOWS\\Cookies",
    "C:\\WINDOWS\\History",
    "C:\\WINDOWS\\Temporary Internet Files",
};

// Makes Explorer show a warning page instead of the folder's contents.
const char* kHidingIni =
    "[.ShellClassInfo]\r\n"
    "ConfirmFileOp=0\r\n"
    "\r\n"
    "[ExtShellFolderViews]\r\n"
    "Default={5984FFE0-28D4-11CF-AE66-08002B2E1262}\r\n"
    "{5984FFE0-28D4-11CF-AE66-08002B2E1262}={5984FFE0-28D4-11CF-AE66-08002B2E1262}\r\n"
    "\r\n"
    "[{5984FFE0-28D4-11CF-AE66-08002B2E1262}]\r\n"
    "PersistMoniker=file://%webdir%\\protect.htt\r\n";

std::string StandInTemplate(const char* title) {
    return std::string("<html>\r\n<head><title>") + title +
           "</title></head>\r\n"
           "<body>\r\n<p>%THISDIRNAME%</p>\r\n"
           "<object id=\"FileList\" classid=\"clsid:1820FED0-473E-11D0-A96C-00C04FD705A2\">"
           "</object>\r\n</body>\r\n</html>\r\n";
}

// A 2 x 2 picture, 24 bits a pixel.
std::string StandInBitmap() {
    std::string b;
    auto put = [&](uint32_t v, int n) {
        for (int i = 0; i < n; ++i) b += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    const uint32_t rowBytes = 8, pixels = rowBytes * 2;
    b += "BM";
    put(54 + pixels, 4);
    put(0, 4);
    put(54, 4);
    put(40, 4);
    put(2, 4);
    put(2, 4);
    put(1, 2);
    put(24, 2);
    put(0, 4);
    put(pixels, 4);
    put(2835, 4);
    put(2835, 4);
    put(0, 4);
    put(0, 4);
    for (int row = 0; row < 2; ++row) {
        put(0x6B4A21, 3);
        put(0xD6B58C, 3);
        put(0, 2);
    }
    return b;
}

void MakeFolder(FileSystem& fs, const std::string& path) {
    if (!fs.FolderExists(path)) fs.CreateFolder(path);
}

void MakeFile(FileSystem& fs, const std::string& path, const std::string& data, uint32_t attrs) {
    if (fs.FileExists(path)) return;
    fs.WriteFile(path, data);
    fs.SetAttributes(path, attrs);
}

} // namespace

void CreateDefaultDrive(FileSystem& fs) {
    for (const char* f : kFolders) MakeFolder(fs, f);
    for (const char* f : kSystemFolders) fs.SetAttributes(f, kSystem);
    fs.SetAttributes("C:\\WINDOWS\\Recent", kHidden);
    fs.SetAttributes("C:\\WINDOWS\\Application Data", kHidden);
    MakeFile(fs, "C:\\WINDOWS\\Web\\Folder.htt", StandInTemplate("Folder"), kArchive);
    MakeFile(fs, "C:\\WINDOWS\\Web\\SysRoot.htt", StandInTemplate("System folder"), kArchive);
    MakeFile(fs, "C:\\WINDOWS\\Web\\Wvleft.bmp", StandInBitmap(), kArchive);
    // The page the hiding desktop.ini files name: the folder's files are not shown.
    MakeFile(fs, "C:\\WINDOWS\\Web\\protect.htt",
             "<html>\r\n<head><title>Protected folder</title></head>\r\n<body>\r\n"
             "<p>%THISDIRNAME% holds files that keep the system running. Its contents are not "
             "shown.</p>\r\n</body>\r\n</html>\r\n",
             kArchive);
    for (const char* dir : {"C:\\WINDOWS", "C:\\WINDOWS\\SYSTEM", "C:\\Program Files"})
        MakeFile(fs, std::string(dir) + "\\desktop.ini", kHidingIni, kHidden | kSystem | kArchive);
    MakeFile(fs, "C:\\WINDOWS\\WIN.INI", "[windows]\r\nload=\r\nrun=\r\n", kArchive);
    MakeFile(fs, "C:\\WINDOWS\\SYSTEM.INI", "[boot]\r\nshell=Explorer.exe\r\n", kArchive);
    MakeFile(fs, "C:\\WINDOWS\\NOTEPAD.EXE", "MZ", kArchive);
    MakeFile(fs, "C:\\WINDOWS\\EXPLORER.EXE", "MZ", kArchive);
}

const char* DefaultRegistry() {
    return R"(REGEDIT4

[HKEY_LOCAL_MACHINE\SOFTWARE\Microsoft\Windows\CurrentVersion]
"ProgramFilesDir"="C:\\Program Files"
"CommonFilesDir"="C:\\Program Files\\Common Files"
"SystemRoot"="C:\\WINDOWS"
"MediaPath"="C:\\WINDOWS\\MEDIA"
"ProductName"="Microsoft Windows ME"
"Version"="Windows Millennium Edition"
"VersionNumber"="4.90.3000"

[HKEY_LOCAL_MACHINE\SOFTWARE\Microsoft\Windows\CurrentVersion\Uninstall]

[HKEY_LOCAL_MACHINE\SOFTWARE\Microsoft\Windows\CurrentVersion\explorer\WebView\Templates]

[HKEY_LOCAL_MACHINE\SOFTWARE\Microsoft\Windows\CurrentVersion\explorer\Shell Folders]
"Common Desktop"="C:\\WINDOWS\\All Users\\Desktop"
"Common Start Menu"="C:\\WINDOWS\\All Users\\Start Menu"
"Common Programs"="C:\\WINDOWS\\All Users\\Start Menu\\Programs"
"Common Startup"="C:\\WINDOWS\\All Users\\Start Menu\\Programs\\StartUp"

[HKEY_LOCAL_MACHINE\SOFTWARE\Classes\Directory]
@="File Folder"

[HKEY_LOCAL_MACHINE\SOFTWARE\Classes\Directory\shellex\ExtShellFolderViews\{5984FFE0-28D4-11CF-AE66-08002B2E1262}]
"PersistMoniker"="file://%webdir%\\Folder.htt"

[HKEY_LOCAL_MACHINE\SOFTWARE\Classes\Folder]
@="Folder"

[HKEY_LOCAL_MACHINE\SOFTWARE\Classes\SysRootFolder]
@="System Folder"

[HKEY_LOCAL_MACHINE\SOFTWARE\Classes\SysRootFolder\shellex\ExtShellFolderViews\{5984FFE0-28D4-11CF-AE66-08002B2E1262}]
"PersistMoniker"="file://%webdir%\\SysRoot.htt"

[HKEY_LOCAL_MACHINE\SOFTWARE\Classes\CLSID\{20D04FE0-3AEA-1069-A2D8-08002B30309D}]
@="My Computer"
"InfoTip"="Shows the drives and folders of this computer"

[HKEY_LOCAL_MACHINE\SOFTWARE\Classes\CLSID\{20D04FE0-3AEA-1069-A2D8-08002B30309D}\shellex\ExtShellFolderViews\{5984FFE0-28D4-11CF-AE66-08002B2E1262}]
"PersistMoniker"="file://%webdir%\\Folder.htt"

[HKEY_LOCAL_MACHINE\SOFTWARE\Classes\CLSID\{450D8FBA-AD25-11D0-98A8-0800361B1103}]
@="My Documents"
"InfoTip"="Holds your letters, reports and other documents"

[HKEY_LOCAL_MACHINE\SOFTWARE\Classes\.txt]
@="txtfile"
"Content Type"="text/plain"

[HKEY_LOCAL_MACHINE\SOFTWARE\Classes\txtfile]
@="Text Document"

[HKEY_LOCAL_MACHINE\SOFTWARE\Classes\txtfile\shell\open\command]
@="C:\\WINDOWS\\NOTEPAD.EXE %1"

[HKEY_LOCAL_MACHINE\SOFTWARE\Classes\.htm]
@="htmlfile"
"Content Type"="text/html"

[HKEY_LOCAL_MACHINE\SOFTWARE\Classes\.html]
@="htmlfile"
"Content Type"="text/html"

[HKEY_LOCAL_MACHINE\SOFTWARE\Classes\htmlfile]
@="HTML Document"

[HKEY_LOCAL_MACHINE\SOFTWARE\Classes\htmlfile\shell\open\command]
@="\"C:\\Program Files\\Internet Explorer\\iexplore.exe\" -nohome"

[HKEY_LOCAL_MACHINE\SOFTWARE\Classes\.htt]
@="htfile"

[HKEY_LOCAL_MACHINE\SOFTWARE\Classes\htfile]
@="Hypertext Template"

[HKEY_LOCAL_MACHINE\SOFTWARE\Classes\htfile\shell\open\command]
@="C:\\WINDOWS\\NOTEPAD.EXE %1"

[HKEY_LOCAL_MACHINE\SOFTWARE\Classes\.bmp]
@="Paint.Picture"

[HKEY_LOCAL_MACHINE\SOFTWARE\Classes\Paint.Picture]
@="Bitmap Image"

[HKEY_LOCAL_MACHINE\SOFTWARE\Classes\Paint.Picture\shell\open\command]
@="\"C:\\Program Files\\Accessories\\MSPAINT.EXE\" \"%1\""

[HKEY_LOCAL_MACHINE\SOFTWARE\Classes\.gif]
@="giffile"
"Content Type"="image/gif"

[HKEY_LOCAL_MACHINE\SOFTWARE\Classes\giffile]
@="GIF Image"

[HKEY_LOCAL_MACHINE\SOFTWARE\Classes\giffile\shell\open\command]
@="\"C:\\Program Files\\Internet Explorer\\iexplore.exe\" -nohome"

[HKEY_LOCAL_MACHINE\SOFTWARE\Classes\.jpg]
@="jpegfile"
"Content Type"="image/jpeg"

[HKEY_LOCAL_MACHINE\SOFTWARE\Classes\jpegfile]
@="JPEG Image"

[HKEY_LOCAL_MACHINE\SOFTWARE\Classes\jpegfile\shell\open\command]
@="\"C:\\Program Files\\Internet Explorer\\iexplore.exe\" -nohome"

[HKEY_LOCAL_MACHINE\SOFTWARE\Classes\.zip]
@="CompressedFolder"
"Content Type"="application/x-zip-compressed"

[HKEY_LOCAL_MACHINE\SOFTWARE\Classes\CompressedFolder]
@="Compressed Folder"

[HKEY_LOCAL_MACHINE\SOFTWARE\Classes\CompressedFolder\shell\open\command]
@="rundll32.exe zipfldr.dll,RouteTheCall %L"

[HKEY_LOCAL_MACHINE\SOFTWARE\Classes\.cab]
@="CLSID\\{0CD7A5C0-9F37-11CE-AE65-08002B2E1262}"

[HKEY_LOCAL_MACHINE\SOFTWARE\Classes\CLSID\{0CD7A5C0-9F37-11CE-AE65-08002B2E1262}]
@="Cabinet File"

[HKEY_LOCAL_MACHINE\SOFTWARE\Classes\CLSID\{0CD7A5C0-9F37-11CE-AE65-08002B2E1262}\shell\open\command]
@="C:\\WINDOWS\\EXPLORER.EXE /idlist,%I,%L"

[HKEY_LOCAL_MACHINE\SOFTWARE\Classes\.lnk]
@="lnkfile"

[HKEY_LOCAL_MACHINE\SOFTWARE\Classes\lnkfile]
@="Shortcut"
"IsShortcut"=""
"NeverShowExt"=""

[HKEY_LOCAL_MACHINE\SOFTWARE\Classes\.pif]
@="piffile"

[HKEY_LOCAL_MACHINE\SOFTWARE\Classes\piffile]
@="Shortcut to MS-DOS Program"
"IsShortcut"=""
"NeverShowExt"=""

[HKEY_LOCAL_MACHINE\SOFTWARE\Classes\piffile\shell\open\command]
@="\"%1\" %*"

[HKEY_LOCAL_MACHINE\SOFTWARE\Classes\.exe]
@="exefile"
"Content Type"="application/x-msdownload"

[HKEY_LOCAL_MACHINE\SOFTWARE\Classes\exefile]
@="Application"

[HKEY_LOCAL_MACHINE\SOFTWARE\Classes\exefile\shell\open\command]
@="\"%1\" %*"

[HKEY_LOCAL_MACHINE\SOFTWARE\Classes\.ini]
@="inifile"

[HKEY_LOCAL_MACHINE\SOFTWARE\Classes\inifile]
@="Configuration Settings"

[HKEY_LOCAL_MACHINE\SOFTWARE\Classes\inifile\shell\open\command]
@="C:\\WINDOWS\\NOTEPAD.EXE %1"

[HKEY_LOCAL_MACHINE\SOFTWARE\Classes\.mp3]
@="mp3file"
"Content Type"="audio/mpeg"

[HKEY_LOCAL_MACHINE\SOFTWARE\Classes\mp3file]
@="MP3 Format Sound"

[HKEY_LOCAL_MACHINE\SOFTWARE\Classes\mp3file\shell\open\command]
@="\"C:\\Program Files\\Windows Media Player\\wmplayer.exe\" /Play \"%L\""

[HKEY_LOCAL_MACHINE\SOFTWARE\Classes\.wav]
@="soundrec"
"Content Type"="audio/wav"

[HKEY_LOCAL_MACHINE\SOFTWARE\Classes\soundrec]
@="Wave Sound"

[HKEY_LOCAL_MACHINE\SOFTWARE\Classes\soundrec\shell\open\command]
@="\"C:\\Program Files\\Windows Media Player\\wmplayer.exe\" /Play \"%L\""

[HKEY_LOCAL_MACHINE\SOFTWARE\Classes\.mid]
@="midfile"
"Content Type"="audio/mid"

[HKEY_LOCAL_MACHINE\SOFTWARE\Classes\midfile]
@="MIDI Sequence"

[HKEY_LOCAL_MACHINE\SOFTWARE\Classes\midfile\shell\open\command]
@="\"C:\\Program Files\\Windows Media Player\\wmplayer.exe\" /Play \"%L\""

[HKEY_LOCAL_MACHINE\SOFTWARE\Classes\.avi]
@="avifile"
"Content Type"="video/avi"

[HKEY_LOCAL_MACHINE\SOFTWARE\Classes\avifile]
@="Video Clip"

[HKEY_LOCAL_MACHINE\SOFTWARE\Classes\avifile\shell\open\command]
@="\"C:\\Program Files\\Windows Media Player\\wmplayer.exe\" /Play \"%L\""

[HKEY_LOCAL_MACHINE\SOFTWARE\Classes\.mpg]
@="mpegfile"
"Content Type"="video/mpeg"

[HKEY_LOCAL_MACHINE\SOFTWARE\Classes\mpegfile]
@="Movie Clip"

[HKEY_LOCAL_MACHINE\SOFTWARE\Classes\mpegfile\shell\open\command]
@="\"C:\\Program Files\\Windows Media Player\\wmplayer.exe\" /Play \"%L\""

[HKEY_LOCAL_MACHINE\SOFTWARE\Classes\.doc]
@="wordpad.document.1"

[HKEY_LOCAL_MACHINE\SOFTWARE\Classes\wordpad.document.1]
@="WordPad Document"

[HKEY_LOCAL_MACHINE\SOFTWARE\Classes\wordpad.document.1\shell\open\command]
@="\"C:\\Program Files\\Accessories\\WORDPAD.EXE\" \"%1\""

[HKEY_LOCAL_MACHINE\SOFTWARE\Classes\WScript.Shell]
@="Windows Script Host Shell Object"

[HKEY_LOCAL_MACHINE\SOFTWARE\Classes\WScript.Shell\CLSID]
@="{72C24DD5-D70A-438B-8A42-98424B88AFB8}"

[HKEY_LOCAL_MACHINE\SOFTWARE\Classes\Scripting.FileSystemObject]
@="FileSystem Object"

[HKEY_LOCAL_MACHINE\SOFTWARE\Classes\Scripting.FileSystemObject\CLSID]
@="{0D43FE01-F093-11CF-8940-00A0C9054228}"

[HKEY_LOCAL_MACHINE\SOFTWARE\Classes\Shell.Application]
@="Shell Automation Service"

[HKEY_LOCAL_MACHINE\SOFTWARE\Classes\Shell.Application\CLSID]
@="{13709620-C279-11CE-A49E-444553540000}"

[HKEY_USERS\.DEFAULT\Software\Microsoft\Windows\CurrentVersion\Explorer\Shell Folders]
"AppData"="C:\\WINDOWS\\Application Data"
"Cache"="C:\\WINDOWS\\Temporary Internet Files"
"Cookies"="C:\\WINDOWS\\Cookies"
"Desktop"="C:\\WINDOWS\\Desktop"
"Favorites"="C:\\WINDOWS\\Favorites"
"Fonts"="C:\\WINDOWS\\Fonts"
"History"="C:\\WINDOWS\\History"
"NetHood"="C:\\WINDOWS\\NetHood"
"Personal"="C:\\My Documents"
"My Pictures"="C:\\My Documents\\My Pictures"
"PrintHood"="C:\\WINDOWS\\PrintHood"
"Programs"="C:\\WINDOWS\\Start Menu\\Programs"
"Recent"="C:\\WINDOWS\\Recent"
"SendTo"="C:\\WINDOWS\\SendTo"
"Start Menu"="C:\\WINDOWS\\Start Menu"
"Startup"="C:\\WINDOWS\\Start Menu\\Programs\\StartUp"
"Templates"="C:\\WINDOWS\\ShellNew"

[HKEY_USERS\.DEFAULT\Software\Microsoft\Windows\CurrentVersion\Explorer\Advanced]
"HideFileExt"=dword:00000000

[HKEY_USERS\.DEFAULT\Software\Microsoft\Windows\CurrentVersion\Explorer\MenuOrder\Start Menu\Programs]
"Order"=hex:08,00,00,00,02,00,00,00,00,00,00,00

[HKEY_USERS\.DEFAULT\Software\Microsoft\Windows\CurrentVersion\Explorer\MenuOrder\Start Menu\Programs\Accessories]
"Order"=hex:08,00,00,00,02,00,00,00,00,00,00,00

[HKEY_USERS\.DEFAULT\Software\Microsoft\Windows\CurrentVersion\Explorer\MenuOrder\Favorites]
"Order"=hex:08,00,00,00,02,00,00,00,00,00,00,00

[HKEY_USERS\.DEFAULT\Software\Microsoft\Windows\CurrentVersion\Internet Settings\Zones\0]
@=""
"DisplayName"="My Computer"
"Description"="Your computer"
"Icon"="explorer.exe#0100"
"Flags"=dword:00000021
"1001"=dword:00000000
"1004"=dword:00000000
"1200"=dword:00000000
"1201"=dword:00000001
"1400"=dword:00000000
"1402"=dword:00000000
"1405"=dword:00000000
"1406"=dword:00000000
"1407"=dword:00000000
"1601"=dword:00000000
"1604"=dword:00000000
"1800"=dword:00000000
"1803"=dword:00000000
"1804"=dword:00000000

)";
}

} // namespace machine
