// Cabinet files ("Cabinet File") listed through libmspack, reading the file piece by piece.
#include <mspack.h>

#include <cstdlib>
#include <cstring>
#include <new>

#include "webview/archive.h"

namespace webview {

namespace {

// libmspack reads through a table of I/O functions; ours serve one source.
struct MemSystem {
    mspack_system sys;
    const ArchiveSource* data;
};

struct MemFile {
    const ArchiveSource* data;
    off_t pos;
    std::string chunk;
};

mspack_file* Open(mspack_system* self, const char*, int mode) {
    if (mode != MSPACK_SYS_OPEN_READ) return nullptr;
    auto* f = new (std::nothrow) MemFile{reinterpret_cast<MemSystem*>(self)->data, 0, {}};
    return reinterpret_cast<mspack_file*>(f);
}

void Close(mspack_file* f) {
    delete reinterpret_cast<MemFile*>(f);
}

int Read(mspack_file* file, void* buf, int bytes) {
    auto* f = reinterpret_cast<MemFile*>(file);
    if (bytes < 0) return -1;
    if (bytes == 0 || uint64_t(f->pos) >= f->data->size) return 0;
    if (!f->data->read(uint64_t(f->pos), size_t(bytes), f->chunk) ||
        f->chunk.size() > size_t(bytes))
        return -1;
    std::memcpy(buf, f->chunk.data(), f->chunk.size());
    f->pos += off_t(f->chunk.size());
    return int(f->chunk.size());
}

int Write(mspack_file*, void*, int) {
    return -1;
}

int Seek(mspack_file* file, off_t offset, int mode) {
    auto* f = reinterpret_cast<MemFile*>(file);
    off_t base = mode == MSPACK_SYS_SEEK_START ? 0
                 : mode == MSPACK_SYS_SEEK_CUR ? f->pos
                                               : off_t(f->data->size);
    off_t to = base + offset;
    if (to < 0 || to > off_t(f->data->size)) return -1;
    f->pos = to;
    return 0;
}

off_t Tell(mspack_file* file) {
    return reinterpret_cast<MemFile*>(file)->pos;
}
void Message(mspack_file*, const char*, ...) {}
void* Alloc(mspack_system*, size_t bytes) {
    return std::malloc(bytes);
}
void Free(void* p) {
    std::free(p);
}
void Copy(void* src, void* dst, size_t bytes) {
    std::memmove(dst, src, bytes);
}

} // namespace

bool ListCab(const ArchiveSource& data, std::vector<ArchiveEntry>& out) {
    out.clear();
    MemSystem ms{{Open, Close, Read, Write, Seek, Tell, Message, Alloc, Free, Copy, nullptr},
                 &data};
    mscab_decompressor* cd = mspack_create_cab_decompressor(&ms.sys);
    if (!cd) return false;
    char name[] = "cabinet";
    mscabd_cabinet* cab = cd->open(cd, name);
    if (!cab) {
        mspack_destroy_cab_decompressor(cd);
        return false;
    }
    for (mscabd_file* f = cab->files; f; f = f->next) {
        ArchiveEntry e;
        e.path = f->filename ? f->filename : "";
        for (char& c : e.path)
            if (c == '/') c = '\\';
        e.size = f->length;
        e.modified = OleFromParts(f->date_y, f->date_m, f->date_d, f->time_h, f->time_m, f->time_s);
        if (!e.path.empty()) out.push_back(std::move(e));
    }
    cd->close(cd, cab);
    mspack_destroy_cab_decompressor(cd);
    return true;
}

} // namespace webview
