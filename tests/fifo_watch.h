// A FIFO at a name where the game looks for a file, watching whether a reader
// opens it and waits there for a writer, as one that opens a name blindly
// would: the game would stop before its window until a signal ended it. A
// reader found waiting is let go after a while (a writer comes and goes at
// once, and it reads an empty file), so that its test fails rather than
// hangs. The FIFO stays when the watch ends.
#pragma once
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

class FifoWatch {
 public:
  explicit FifoWatch(const std::string& path) : made_(mkfifo(path.c_str(), 0600) == 0) {
    if (made_) watcher_ = std::thread([this, path] { Watch(path); });
  }
  ~FifoWatch() {
    stop_ = true;
    if (watcher_.joinable()) watcher_.join();
  }
  FifoWatch(const FifoWatch&) = delete;
  FifoWatch& operator=(const FifoWatch&) = delete;

  bool Made() const { return made_; }
  // Whether a reader waited at the FIFO until the watch let it go.
  bool ReaderWaited() const { return waited_; }

 private:
  // Longer than any open of a name takes; a reader that refuses the FIFO
  // holds it open for a moment only, long before.
  static constexpr std::chrono::milliseconds kPatience{1500};

  void Watch(const std::string& path) {
    const auto start = std::chrono::steady_clock::now();
    while (!stop_) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      if (std::chrono::steady_clock::now() - start < kPatience) continue;
      // Opens only while some reader holds the FIFO open.
      const int writer = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
      if (writer < 0) continue;
      waited_ = true;
      close(writer);
    }
  }

  const bool made_;
  std::atomic<bool> stop_{false};
  std::atomic<bool> waited_{false};
  std::thread watcher_;
};

// What a test puts at a file's name that is no plain file: a FIFO nobody
// writes to (watched), or a link to a device that reads without end.
class NoPlainFileAt {
 public:
  enum class Kind { kFifo, kDevice };

  NoPlainFileAt(Kind kind, const std::string& path) : kind_(kind) {
    if (kind == Kind::kFifo)
      fifo_ = std::make_unique<FifoWatch>(path);
    else
      linked_ = symlink("/dev/zero", path.c_str()) == 0;
  }

  bool Made() const { return fifo_ ? fifo_->Made() : linked_; }
  // As a reader names it.
  const char* What() const { return kind_ == Kind::kFifo ? "a FIFO" : "a device"; }
  // What stands at the name itself, a link not followed.
  std::filesystem::file_type Type() const {
    return kind_ == Kind::kFifo ? std::filesystem::file_type::fifo : std::filesystem::file_type::symlink;
  }
  bool ReaderWaited() const { return fifo_ && fifo_->ReaderWaited(); }

 private:
  Kind kind_;
  std::unique_ptr<FifoWatch> fifo_;
  bool linked_ = false;
};
