// One running copy per folder of the player's files: a copy claims the
// folder with an flock on a lock file there, held until the process ends,
// and its windows answer requests (raise, restore, "are you minimised?") on
// local sockets in the runtime folder, named after the lock file and the
// window class. A copy refused the claim finds the holder's window there;
// where no lock can be had, a copy finds that of one already running so too.
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

#include "platform/window/win32_internal.h"
#include "platform/window/win32_testing.h"

namespace {
constexpr std::chrono::milliseconds kRequestLookInterval{50};

// This process's claim on its lock file: held, refused because another
// process holds it, or not to be had, and why.
struct InstanceLock {
  // What keys the sockets of the copies on the lock file's folder; empty
  // while no claim was asked for, when there is nothing to answer for.
  std::string identity;
  int fd = -1;
  platform::InstanceClaim state = platform::InstanceClaim::kUnavailable;
  std::string failure;
};

InstanceLock& Lock() {
  static InstanceLock lock;
  return lock;
}

struct Listener {
  int listenFd = -1;
  std::string socketPath;
};

std::map<HWND, Listener>& Listeners() {
  static std::map<HWND, Listener> listeners;
  return listeners;
}

std::map<HWND, std::string>& RemoteSockets() {
  static std::map<HWND, std::string> sockets;
  return sockets;
}

std::string RuntimeFolder() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime && *runtime) return runtime;
  char path[4096];
  if (SHGetSpecialFolderPathA(nullptr, path, CSIDL_APPDATA, TRUE)) return path;
  return "/tmp";
}

// The socket of the running copy's window of a class. Class names are free
// text (the game's is its caption): keep a readable, file-safe stem and add
// the lock file's identity and the whole name to tell sockets apart, so
// that copies on other folders of files never take each other's.
std::string SocketPathFor(const InstanceLock& lock, const std::string& className) {
  std::string stem;
  for (char c : className) {
    if (stem.size() >= 40) break;
    stem += (std::isalnum(static_cast<unsigned char>(c)) ? c : '_');
  }
  uint32_t hash = 2166136261u;
  const std::string key = lock.identity + ':' + className;
  for (unsigned char c : key) hash = (hash ^ c) * 16777619u;
  char suffix[24];
  std::snprintf(suffix, sizeof suffix, "-%08x.sock", hash);
  return RuntimeFolder() + "/" + stem + suffix;
}

// What stands at the lock file's name, by what it is rather than its path,
// which may differ between copies (a linked home folder); the path where
// nothing does. Every copy sees it, whether or not it can take the lock.
std::string LockIdentity(const std::string& path) {
  struct stat status;
  if (lstat(path.c_str(), &status) != 0) return path;
  return std::to_string(status.st_dev) + ':' + std::to_string(status.st_ino);
}

// The lock file opened without following a link or waiting on a pipe; a
// plain file only. -1, and why, when none can be had. Open for writing: a
// network file system (NFS, CIFS) carries an exclusive flock out as a lock
// over the whole file, granted only to a file open for writing. Read-only
// where writing is refused (a read-only lock file of the player's).
int OpenLockFile(const std::string& path, std::string* why) {
  constexpr int kFlags = O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
  int fd = open(path.c_str(), O_RDWR | kFlags, 0600);
  if (fd < 0 && (errno == EACCES || errno == EROFS)) fd = open(path.c_str(), O_RDONLY | kFlags, 0600);
  if (fd < 0) {
    *why = errno == ELOOP ? "a link stands there" : std::strerror(errno);
    return -1;
  }
  struct stat status;
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    close(fd);
    *why = "no plain file stands there";
    return -1;
  }
  return fd;
}

bool FillSocketAddress(const std::string& path, sockaddr_un* address) {
  if (path.size() >= sizeof address->sun_path) return false;
  std::memset(address, 0, sizeof *address);
  address->sun_family = AF_UNIX;
  std::memcpy(address->sun_path, path.c_str(), path.size() + 1);
  return true;
}

// A connection to the socket at `path`, or -1.
int Connect(const std::string& path) {
  sockaddr_un address;
  if (!FillSocketAddress(path, &address)) return -1;
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) return fd;
  close(fd);
  return -1;
}

int Listen(const std::string& path) {
  sockaddr_un address;
  if (!FillSocketAddress(path, &address)) return -1;
  // One a live copy answers at is that copy's (where no lock can be had,
  // two may run); one nobody answers at was left by a copy that died.
  if (int live = Connect(path); live >= 0) {
    close(live);
    return -1;
  }
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  unlink(path.c_str());
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(fd, 4) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

std::string& AnsweredRequests() {
  static std::string answered;
  return answered;
}

char Answer(HWND window, char request) {
  AnsweredRequests() += request;
  switch (request) {
    case 'F':
      SetForegroundWindow(window);
      return 'k';
    case 'R':
      ShowWindow(window, SW_RESTORE);
      return 'k';
    case 'I': return IsIconic(window) ? '1' : '0';
    default: return '?';
  }
}

void ServeClient(HWND window, int client) {
  pollfd pfd{client, POLLIN, 0};
  char request = 0;
  if (poll(&pfd, 1, 200) > 0 && read(client, &request, 1) == 1) {
    char reply = Answer(window, request);
    // The asker may have given up and gone: no SIGPIPE for that.
    if (send(client, &reply, 1, MSG_NOSIGNAL) != 1) { /* nothing more to do */ }
  }
  close(client);
}
}  // namespace

namespace platform {

InstanceClaim ClaimInstance(const std::string& lockPath) {
  InstanceLock& lock = Lock();
  if (lock.fd >= 0) close(lock.fd);
  lock = InstanceLock{};
  std::string why;
  int fd = OpenLockFile(lockPath, &why);
  lock.identity = LockIdentity(lockPath);
  if (fd >= 0) {
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
      // Never let go nor removed: the process's end releases it, after the
      // last of its files is written.
      lock.fd = fd;
      lock.state = InstanceClaim::kClaimed;
      return lock.state;
    }
    const int error = errno;
    close(fd);
    if (error == EWOULDBLOCK) {
      lock.state = InstanceClaim::kHeldElsewhere;
      return lock.state;
    }
    why = std::strerror(error);
  }
  lock.failure = "The lock file " + lockPath + " cannot be had (" + why +
                 "): another copy of the program on the same files is kept out only once this one's window shows";
  return lock.state;
}

const std::string& InstanceClaimFailure() { return Lock().failure; }

}  // namespace platform

namespace platform::detail {

void ListenForInstanceRequests(HWND window, const std::string& className) {
  if (Lock().identity.empty() || Lock().state == InstanceClaim::kHeldElsewhere) return;
  Listener listener;
  listener.socketPath = SocketPathFor(Lock(), className);
  listener.listenFd = Listen(listener.socketPath);
  if (listener.listenFd >= 0) Listeners()[window] = listener;
}

void StopInstanceRequests(HWND window) {
  auto it = Listeners().find(window);
  if (it == Listeners().end()) return;
  close(it->second.listenFd);
  unlink(it->second.socketPath.c_str());
  Listeners().erase(it);
}

void ServiceInstanceRequests() {
  // Events are pumped several times a frame; a knocking copy waits up to a
  // second for its answer, so looking a few times a second is plenty and
  // spares the frame its system calls.
  static std::chrono::steady_clock::time_point lastLook;
  const auto now = std::chrono::steady_clock::now();
  if (lastLook.time_since_epoch().count() != 0 && now - lastLook < kRequestLookInterval) return;
  lastLook = now;
  for (auto& [window, listener] : Listeners()) {
    for (int client; (client = accept4(listener.listenFd, nullptr, nullptr, SOCK_CLOEXEC)) >= 0;)
      ServeClient(window, client);
  }
}

char RemoteRequest(HWND window, char request) {
  auto it = RemoteSockets().find(window);
  if (it == RemoteSockets().end()) return 0;
  int fd = Connect(it->second);
  if (fd < 0) return 0;
  char reply = 0;
  if (send(fd, &request, 1, MSG_NOSIGNAL) == 1) {
    // The owner answers when it next pumps its events; don't wait long.
    pollfd pfd{fd, POLLIN, 0};
    if (poll(&pfd, 1, 1000) <= 0 || read(fd, &reply, 1) != 1) reply = 0;
  }
  close(fd);
  return reply;
}

}  // namespace platform::detail

// Another process's window is the one of the copy that holds the claim this
// one was refused, or that runs where no lock can be had, when it answers at
// its socket (a copy with another runtime folder, or still starting, cannot
// be reached).
HWND FindWindowA(LPCSTR className, LPCSTR) {
  if (!className) return nullptr;
  if (HWND local = platform::detail::FindLocalWindow(className)) return local;
  if (Lock().identity.empty() || Lock().state == platform::InstanceClaim::kClaimed) return nullptr;
  const std::string socketPath = SocketPathFor(Lock(), className);
  int fd = Connect(socketPath);
  if (fd < 0) return nullptr;
  close(fd);
  HWND remote = platform::detail::AddRemoteWindow(className);
  RemoteSockets()[remote] = socketPath;
  return remote;
}

std::string platform::testing::TakeAnsweredInstanceRequests() {
  std::string answered;
  answered.swap(AnsweredRequests());
  return answered;
}
