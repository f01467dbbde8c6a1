// SPDX-License-Identifier: GPL-3.0-or-later
// A file system that stops answering, as a dead network share does: reading the file "stuck"
// and listing the folder "hang" never return while it runs. Everything else answers at once.
// Usage: stallfs <mount point> (runs in the foreground; killing it ends the stalled calls).
#define FUSE_USE_VERSION 31
#include <fuse3/fuse.h>

#include <cerrno>
#include <cstring>
#include <initializer_list>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char STUCK_TEXT[] = "hello\n";

void StallForEver()
{
    for (;;)
        ::pause();
}

int GetAttr(const char *path, struct stat *st, fuse_file_info *)
{
    std::memset(st, 0, sizeof *st);
    if (std::strcmp(path, "/") == 0 || std::strcmp(path, "/hang") == 0) {
        st->st_mode = S_IFDIR | 0755;
        st->st_nlink = 2;
        return 0;
    }
    if (std::strcmp(path, "/stuck") == 0) {
        st->st_mode = S_IFREG | 0644;
        st->st_nlink = 1;
        st->st_size = sizeof STUCK_TEXT - 1;
        return 0;
    }
    return -ENOENT;
}

int ReadDir(const char *path, void *buffer, fuse_fill_dir_t fill, off_t, fuse_file_info *, fuse_readdir_flags)
{
    if (std::strcmp(path, "/hang") == 0)
        StallForEver();
    if (std::strcmp(path, "/") != 0)
        return -ENOENT;
    for (const char *name : {".", "..", "stuck", "hang"})
        fill(buffer, name, nullptr, 0, fuse_fill_dir_flags(0));
    return 0;
}

int Open(const char *path, fuse_file_info *info)
{
    if (std::strcmp(path, "/stuck") != 0)
        return -ENOENT;
    info->direct_io = 1; // every read reaches Read, none is served from the page cache
    return 0;
}

int Read(const char *, char *, size_t, off_t, fuse_file_info *)
{
    StallForEver();
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    fuse_operations operations{};
    operations.getattr = GetAttr;
    operations.readdir = ReadDir;
    operations.open = Open;
    operations.read = Read;
    return fuse_main(argc, argv, &operations, nullptr);
}
