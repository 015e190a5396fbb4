/*
 * Injects faults through the single hook pointer pl_write_hook, runs steps under them in a child
 * process, and saves and restores folders. A hook returns how many bytes may go through, or -1
 * with errno set. Arming a fault replaces the one before and restarts the shared count in writes;
 * wf_clear removes it.
 */
#include "tests/support/writefault.h"

#include <cerrno>
#include <csignal>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/testdrv.h"
#include "platform/writegate.h"

namespace {

long writes = 0, kill_at = 0, budget = 0;
int refuse_err = 0;

long kill_hook(int, long n, long long)
{
    // The count goes up first, so the process dies before the nth write is let through.
    if (++writes >= kill_at) kill(getpid(), SIGKILL);
    return n;
}

long full_hook(int fd, long n, long long off)
{
    writes++;
    if (fd < 0) return n;
    struct stat st;
    long long size = fstat(fd, &st) == 0 ? (long long)st.st_size : 0;
    // Only growth costs budget; overwriting is free. With size 100, budget 50 and 80 bytes at
    // offset 100, grow is 80, so 50 bytes fit and the budget drops to 0; the next write at 150
    // fits 0 and fails.
    long long grow = off + n - size;
    if (grow <= 0 || grow <= budget) {
        if (grow > 0) budget -= (long)grow;
        return n;
    }
    // Up to the end of the file and what is left of the disk.
    long long fits = size - off + budget;
    budget = 0;
    if (fits > 0) return (long)fits;
    errno = ENOSPC;
    return -1;
}

long refuse_hook(int, long, long long)
{
    writes++;
    errno = refuse_err;
    return -1;
}

}  // namespace

void wf_kill_at(long n)
{
    writes = 0;
    kill_at = n;
    pl_write_hook = kill_hook;
}

void wf_disk_full_after(long b)
{
    writes = 0;
    budget = b;
    pl_write_hook = full_hook;
}

void wf_refuse_all(int err)
{
    writes = 0;
    refuse_err = err;
    pl_write_hook = refuse_hook;
}

void wf_clear()
{
    writes = 0;
    pl_write_hook = nullptr;
}

long wf_writes() { return writes; }

int wf_child(const std::function<void()> &setup, const std::function<void()> &act, long n)
{
    td_before_fork();
    pid_t pid = fork();
    if (pid == 0) {
        // Setup runs before the kill is armed, so its writes do not count toward n.
        setup();
        if (n > 0) wf_kill_at(n);
        act();
        wf_clear();
        // _exit skips exit handlers and does not flush stdio buffers copied from the parent.
        _exit(0);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid) return -1;
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) return 1;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : -1;
}

int wf_mount_tmpfs(const std::string &dir, long bytes)
{
    std::string opts = "size=" + std::to_string(bytes);
    return mount("tmpfs", dir.c_str(), "tmpfs", 0, opts.c_str()) == 0;
}

int wf_remount_readonly(const std::string &dir)
{
    if (mount(dir.c_str(), dir.c_str(), nullptr, MS_BIND, nullptr) != 0) return 0;
    // Linux ignores the read-only flag on the first bind, so a second remount has to set it; if
    // that fails the bind is undone.
    if (mount(nullptr, dir.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
        umount2(dir.c_str(), MNT_DETACH);
        return 0;
    }
    return 1;
}

void wf_unmount(const std::string &dir) { umount2(dir.c_str(), MNT_DETACH); }

#include <cstdio>
#include <dirent.h>
#include <fstream>
#include <sstream>

std::map<std::string, std::string> wf_folder(const std::string &dir, const char *skip)
{
    std::map<std::string, std::string> out;
    DIR *d = opendir(dir.c_str());
    if (!d) return out;
    while (struct dirent *e = readdir(d)) {
        std::string name = e->d_name, path = dir + "/" + name;
        struct stat st;
        if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || (skip && name == skip)) continue;
        std::ifstream in(path, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        out[name] = s.str();
    }
    closedir(d);
    return out;
}

void wf_put_folder(const std::string &dir, const std::map<std::string, std::string> &files)
{
    mkdir(dir.c_str(), 0700);
    // With skip null the lock file is listed too, and goes unless files names it.
    for (auto &f : wf_folder(dir, nullptr))
        if (!files.count(f.first)) unlink((dir + "/" + f.first).c_str());
    for (auto &f : files) {
        std::ofstream out(dir + "/" + f.first, std::ios::binary | std::ios::trunc);
        out.write(f.second.data(), (std::streamsize)f.second.size());
    }
}
