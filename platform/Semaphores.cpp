#include "platform/Semaphores.h"

#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <semaphore.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/RuntimeFolders.h"

namespace platform {
namespace {

// Retries a call that a signal interrupted.
template <class F>
int Retry(F call) {
  int result;
  do {
    result = call();
  } while (result == -1 && errno == EINTR);
  return result;
}

void WaitOn(sem_t* sem) {
  Retry([&] { return sem_wait(sem); });
}

bool TryWaitOn(sem_t* sem) {
  return Retry([&] { return sem_trywait(sem); }) == 0;
}

// Posts `count` units when the value stays within `maximum`. The caller
// serialises releases, so the value read cannot grow meanwhile.
bool ReleaseOn(sem_t* sem, int count, int maximum) {
  int value = 0;
  if (count <= 0 || sem_getvalue(sem, &value) != 0) return false;
  if (value < 0) value = 0;
  if (value > maximum - count) return false;
  for (int i = 0; i < count; ++i) sem_post(sem);
  return true;
}

class PrivateSemaphore final : public Semaphore {
 public:
  PrivateSemaphore(int initial, int maximum) : maximum_(maximum) {
    sem_init(&sem_, 0, static_cast<unsigned>(initial));
  }
  ~PrivateSemaphore() override { sem_destroy(&sem_); }

  void Wait() override { WaitOn(&sem_); }
  bool TryWait() override { return TryWaitOn(&sem_); }
  bool Release(int count) override {
    std::lock_guard<std::mutex> lock(release_);
    return ReleaseOn(&sem_, count, maximum_);
  }

 private:
  sem_t sem_;
  int maximum_;
  std::mutex release_;
};

std::string FileNameOf(std::string name) {
  for (const char* prefix : {"Global\\", "Local\\"}) {
    const std::string p(prefix);
    if (name.compare(0, p.size(), p) == 0) {
      name.erase(0, p.size());
      break;
    }
  }
  for (char& c : name) {
    if (c == '/' || c == '\\') c = '_';
  }
  return name;
}

int OpenFile(const std::string& path) {
  return Retry([&] { return open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600); });
}

// The count lives in a file mapping shared by every process that has the name
// open. Each holder keeps a shared lock on the count file; an opener that gets
// an exclusive lock on it is alone and sets the count afresh. A second file's
// lock serialises openers and releases.
class NamedSemaphore final : public Semaphore {
 public:
  ~NamedSemaphore() override {
    if (sem_) munmap(sem_, sizeof(sem_t));
    if (count_fd_ >= 0) close(count_fd_);
    if (guard_fd_ >= 0) close(guard_fd_);
  }

  bool Open(const std::string& base, int initial, int maximum) {
    maximum_ = maximum;
    guard_fd_ = OpenFile(base + ".lock");
    count_fd_ = OpenFile(base + ".sem");
    if (guard_fd_ < 0 || count_fd_ < 0) return false;
    if (Retry([&] { return flock(guard_fd_, LOCK_EX); }) != 0) return false;
    const bool ok = Attach(initial);
    const int saved = errno;
    flock(guard_fd_, LOCK_UN);
    errno = saved;
    return ok;
  }

  void Wait() override { WaitOn(sem_); }
  bool TryWait() override { return TryWaitOn(sem_); }
  bool Release(int count) override {
    if (Retry([&] { return flock(guard_fd_, LOCK_EX); }) != 0) return false;
    const bool ok = ReleaseOn(sem_, count, maximum_);
    flock(guard_fd_, LOCK_UN);
    return ok;
  }

 private:
  bool Attach(int initial) {
    const bool alone = flock(count_fd_, LOCK_EX | LOCK_NB) == 0;
    if (alone && ftruncate(count_fd_, sizeof(sem_t)) != 0) return false;
    struct stat info;
    if (fstat(count_fd_, &info) != 0) return false;
    if (info.st_size < static_cast<off_t>(sizeof(sem_t))) {
      errno = EINVAL;
      return false;
    }
    void* mapped = mmap(nullptr, sizeof(sem_t), PROT_READ | PROT_WRITE, MAP_SHARED, count_fd_, 0);
    if (mapped == MAP_FAILED) return false;
    sem_ = static_cast<sem_t*>(mapped);
    if (alone && sem_init(sem_, 1, static_cast<unsigned>(initial)) != 0) return false;
    // Converting the lock is not atomic, but openers wait on the guard.
    return Retry([&] { return flock(count_fd_, LOCK_SH); }) == 0;
  }

  int guard_fd_ = -1;
  int count_fd_ = -1;
  sem_t* sem_ = nullptr;
  int maximum_ = 0;
};

}  // namespace

std::unique_ptr<Semaphore> Semaphore::Open(const std::string& name, int initial, int maximum) {
  if (initial < 0 || maximum <= 0 || initial > maximum) {
    errno = EINVAL;
    return nullptr;
  }
  if (name.empty()) return std::make_unique<PrivateSemaphore>(initial, maximum);
  const std::string file = FileNameOf(name);
  std::string folder;
  if (file.empty()) {
    errno = EINVAL;
    return nullptr;
  }
  if (!RuntimeFolder(&folder)) return nullptr;
  auto semaphore = std::make_unique<NamedSemaphore>();
  if (!semaphore->Open(folder + "/" + file, initial, maximum)) {
    const int saved = errno;
    semaphore.reset();
    errno = saved;
    return nullptr;
  }
  return semaphore;
}

}  // namespace platform
