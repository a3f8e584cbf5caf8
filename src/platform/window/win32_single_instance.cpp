// One running copy per folder of the player's files: a copy claims the
// folder with an flock on a lock file there, held until the process ends,
// and its windows answer requests (raise, restore, "are you minimised?") on
// local sockets in the runtime folder, named after the lock file and the
// window class. A copy refused the claim finds the holder's window there.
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

#include "platform/platform_report.h"
#include "platform/window/win32_internal.h"
#include "platform/window/win32_testing.h"

namespace {
constexpr std::chrono::milliseconds kRequestLookInterval{50};

// This process's claim on its lock file: held, or refused because another
// process holds it.
struct InstanceLock {
  // The lock file, by what it is rather than its path, which may differ
  // between copies (a linked home folder).
  dev_t device = 0;
  ino_t inode = 0;
  int fd = -1;
  platform::InstanceClaim state = platform::InstanceClaim::kUnavailable;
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

// The socket of the claim holder's window of a class. Class names are free
// text (the game's is its caption): keep a readable, file-safe stem and add
// the name key of the lock file and the whole name to tell sockets apart, so
// that copies on other folders of files never take each other's.
std::string SocketPathFor(const InstanceLock& lock, const std::string& className) {
  std::string stem;
  for (char c : className) {
    if (stem.size() >= 40) break;
    stem += (std::isalnum(static_cast<unsigned char>(c)) ? c : '_');
  }
  uint32_t hash = 2166136261u;
  const std::string key = std::to_string(lock.device) + ':' + std::to_string(lock.inode) + ':' + className;
  for (unsigned char c : key) hash = (hash ^ c) * 16777619u;
  char suffix[24];
  std::snprintf(suffix, sizeof suffix, "-%08x.sock", hash);
  return RuntimeFolder() + "/" + stem + suffix;
}

// The lock file opened without following a link or waiting on a pipe, its
// identity kept in `lock`; a plain file only. -1, and why, when none can be had.
int OpenLockFile(const std::string& path, InstanceLock* lock, std::string* why) {
  int fd = open(path.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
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
  lock->device = status.st_dev;
  lock->inode = status.st_ino;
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
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  unlink(path.c_str());  // a stale socket of a copy that died; we hold its claim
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
  int fd = OpenLockFile(lockPath, &lock, &why);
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
  PLATFORM_REPORT("The lock file " + lockPath + " cannot be had (" + why +
                  "): another copy of the program on the same files is not kept out");
  return lock.state;
}

}  // namespace platform

namespace platform::detail {

void ListenForInstanceRequests(HWND window, const std::string& className) {
  if (Lock().state != InstanceClaim::kClaimed) return;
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
// one was refused, when it answers at its socket (a copy with another
// runtime folder, or still starting, cannot be reached).
HWND FindWindowA(LPCSTR className, LPCSTR) {
  if (!className) return nullptr;
  if (HWND local = platform::detail::FindLocalWindow(className)) return local;
  if (Lock().state != platform::InstanceClaim::kHeldElsewhere) return nullptr;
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
