// Zip files ("Compressed Folder") listed through libzip, reading the file piece by piece.
#include <zip.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ctime>

#include "webview/archive.h"

namespace webview {

double OleFromParts(int y, int mo, int d, int h, int mi, int s) {
    // Days from 1899-12-30, by the civil-from-days inverse.
    y -= mo <= 2;
    int era = (y >= 0 ? y : y - 399) / 400;
    int yoe = y - era * 400;
    int doy = (153 * (mo + (mo > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    long days = long(era) * 146097 + doe - 719468; // days since 1970-01-01
    return double(days + 25569) + (h * 3600 + mi * 60 + s) / 86400.0;
}

void PartsFromOle(double ole, int& y, int& mo, int& d, int& h, int& mi, int& s) {
    double whole = std::floor(ole);
    long secs = std::lround((ole - whole) * 86400.0);
    long z = long(whole) - 25569 + 719468;
    if (secs >= 86400) {
        secs -= 86400;
        ++z;
    }
    long era = (z >= 0 ? z : z - 146096) / 146097;
    long doe = z - era * 146097;
    long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    long mp = (5 * doy + 2) / 153;
    d = int(doy - (153 * mp + 2) / 5 + 1);
    mo = int(mp < 10 ? mp + 3 : mp - 9);
    y = int(yoe + era * 400 + (mo <= 2));
    h = int(secs / 3600);
    mi = int(secs / 60 % 60);
    s = int(secs % 60);
}

double OleFromDos(uint16_t date, uint16_t time) {
    int y = 1980 + (date >> 9), mo = (date >> 5) & 15, d = date & 31;
    if (mo < 1 || mo > 12 || d < 1) return OleFromParts(1980, 1, 1, 0, 0, 0);
    return OleFromParts(y, mo, d, time >> 11, (time >> 5) & 63, (time & 31) * 2);
}

ArchiveSource SourceOf(const std::string& data) {
    ArchiveSource s;
    s.size = data.size();
    s.read = [&data](uint64_t offset, size_t size, std::string& out) {
        out = offset < data.size() ? data.substr(size_t(offset), size) : std::string();
        return true;
    };
    return s;
}

namespace {

// libzip reads through one callback; ours serves the source from a position of its own.
struct ZipReader {
    const ArchiveSource* src;
    uint64_t pos = 0;
    zip_error_t error;
    std::string chunk;
};

zip_int64_t ZipCallback(void* state, void* data, zip_uint64_t len, zip_source_cmd_t cmd) {
    auto* r = static_cast<ZipReader*>(state);
    switch (cmd) {
    case ZIP_SOURCE_OPEN:
        r->pos = 0;
        return 0;
    case ZIP_SOURCE_READ: {
        size_t want = size_t(std::min<zip_uint64_t>(len, 1u << 20));
        if (!r->src->read(r->pos, want, r->chunk) || r->chunk.size() > want) {
            zip_error_set(&r->error, ZIP_ER_READ, 0);
            return -1;
        }
        std::memcpy(data, r->chunk.data(), r->chunk.size());
        r->pos += r->chunk.size();
        return zip_int64_t(r->chunk.size());
    }
    case ZIP_SOURCE_CLOSE:
        return 0;
    case ZIP_SOURCE_STAT: {
        auto* st = static_cast<zip_stat_t*>(data);
        zip_stat_init(st);
        st->size = r->src->size;
        st->valid |= ZIP_STAT_SIZE;
        return sizeof(*st);
    }
    case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&r->error, data, len);
    case ZIP_SOURCE_FREE:
        return 0;
    case ZIP_SOURCE_SEEK: {
        zip_int64_t to = zip_source_seek_compute_offset(r->pos, r->src->size, data, len, &r->error);
        if (to < 0) return -1;
        r->pos = zip_uint64_t(to);
        return 0;
    }
    case ZIP_SOURCE_TELL:
        return zip_int64_t(r->pos);
    case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(
            ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR,
            ZIP_SOURCE_FREE, ZIP_SOURCE_SEEK, ZIP_SOURCE_TELL, ZIP_SOURCE_SUPPORTS, -1);
    default:
        zip_error_set(&r->error, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
}

} // namespace

bool ListZip(const ArchiveSource& source, std::vector<ArchiveEntry>& out) {
    out.clear();
    zip_error_t err;
    zip_error_init(&err);
    ZipReader reader{&source, 0, {}, {}};
    zip_error_init(&reader.error);
    struct Fini {
        zip_error_t* e;
        ~Fini() { zip_error_fini(e); }
    } fini{&reader.error};
    zip_source_t* src = zip_source_function_create(ZipCallback, &reader, &err);
    if (!src) return false;
    zip_t* z = zip_open_from_source(src, ZIP_RDONLY | ZIP_CHECKCONS, &err);
    if (!z) {
        zip_source_free(src);
        zip_error_fini(&err);
        return false;
    }
    zip_int64_t n = zip_get_num_entries(z, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        zip_stat_t st;
        // Names as stored: zip files of the time hold code page bytes, which is what we keep.
        if (zip_stat_index(z, zip_uint64_t(i), ZIP_FL_ENC_RAW, &st) != 0 || !st.name) continue;
        ArchiveEntry e;
        e.path = st.name;
        for (char& c : e.path)
            if (c == '/') c = '\\';
        if (!e.path.empty() && e.path.back() == '\\') {
            e.dir = true;
            e.path.pop_back();
        }
        if (e.path.empty()) continue;
        e.size = (st.valid & ZIP_STAT_SIZE) ? st.size : 0;
        if (st.valid & ZIP_STAT_MTIME) {
            std::tm tm{};
            localtime_r(&st.mtime, &tm);
            e.modified = OleFromParts(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour,
                                      tm.tm_min, tm.tm_sec);
        }
        out.push_back(std::move(e));
    }
    zip_discard(z);
    zip_error_fini(&err);
    return true;
}

} // namespace webview
