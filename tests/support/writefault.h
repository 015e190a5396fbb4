// Faults injected into the program's low-level writes through the write
// gate's test hook, and children that run a step under them.
#pragma once
#include <functional>
#include <string>

// The process dies by SIGKILL at its nth write from now (1 the first).
void wf_kill_at(long n);
// A full disk: a write that would grow a file past budget more bytes is cut
// short there and fails with ENOSPC; creating, renaming and removing work.
void wf_disk_full_after(long budget);
// Every write, create, rename, truncate and removal fails with err.
void wf_refuse_all(int err);
// No more faults.
void wf_clear();
// Writes seen since the last wf_ call.
long wf_writes();

// Runs setup, then act with the process killed at its nth write of act
// (n 0: no kill), in a child process. 1 when the child was killed, 0 when
// act ended (the child exits 0), -1 when the child failed otherwise.
int wf_child(const std::function<void()> &setup, const std::function<void()> &act, long n);

// Mounts a small tmpfs on dir (root with mount rights only); 1 when mounted.
int wf_mount_tmpfs(const std::string &dir, long bytes);
// Mounts dir read-only on itself; 1 when done.
int wf_remount_readonly(const std::string &dir);
void wf_unmount(const std::string &dir);

#include <map>
// Every plain file of a folder with its bytes; names in skip left out.
std::map<std::string, std::string> wf_folder(const std::string &dir, const char *skip = "PROJECT.LOK");
// Makes the folder hold exactly these files (other plain files removed).
void wf_put_folder(const std::string &dir, const std::map<std::string, std::string> &files);
