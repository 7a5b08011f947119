// Listings of zip and cabinet files, which the shell shows as folders.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace webview {

struct ArchiveEntry {
    std::string path; // inside the archive, "\" separated
    uint64_t size = 0;
    double modified = 0; // OLE automation date
    bool dir = false;
};

// An archive read piece by piece, so that its size does not matter: read gives up to size
// bytes from offset.
struct ArchiveSource {
    uint64_t size = 0;
    std::function<bool(uint64_t offset, size_t size, std::string& out)> read;
};
ArchiveSource SourceOf(const std::string& data); // data must outlive the source

// Both return false for a file that is not a readable archive of their kind.
bool ListZip(const ArchiveSource& src, std::vector<ArchiveEntry>& out);
bool ListCab(const ArchiveSource& src, std::vector<ArchiveEntry>& out);
inline bool ListZip(const std::string& data, std::vector<ArchiveEntry>& out) {
    return ListZip(SourceOf(data), out);
}
inline bool ListCab(const std::string& data, std::vector<ArchiveEntry>& out) {
    return ListCab(SourceOf(data), out);
}

// OLE automation date of a DOS date and time, as zip and cabinet files store them.
double OleFromDos(uint16_t date, uint16_t time);
double OleFromParts(int y, int mo, int d, int h, int mi, int s);
void PartsFromOle(double ole, int& y, int& mo, int& d, int& h, int& mi, int& s);

} // namespace webview
