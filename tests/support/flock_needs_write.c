// Preloaded into the game by its process tests, this stands in for the
// client of a network file system (NFS, CIFS) that carries an exclusive
// flock out as a lock over the whole file: one is granted only to a file
// open for writing, and asked on one open read-only it fails as there.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>

int flock(int fd, int operation) {
  static int (*real_flock)(int, int);
  if (!real_flock) real_flock = (int (*)(int, int))dlsym(RTLD_NEXT, "flock");
  if (operation & LOCK_EX) {
    const int flags = fcntl(fd, F_GETFL);
    if (flags >= 0 && (flags & O_ACCMODE) == O_RDONLY) {
      errno = EBADF;
      return -1;
    }
  }
  return real_flock(fd, operation);
}
