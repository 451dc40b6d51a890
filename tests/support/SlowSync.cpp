// Loaded with LD_PRELOAD, it makes every fsync and fdatasync take CUEWRIGHT_SLOW_SYNC_MS milliseconds
// (300 when unset) before it does its work, as on a slow USB stick or network share.

#include <dlfcn.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <ctime>

// Found with dlsym by a program that must know the delay is in force, and how many syncs it slowed.
extern "C" {
extern const long cuewright_slow_sync_ms;
const long cuewright_slow_sync_ms = [] {
    const char* value = std::getenv("CUEWRIGHT_SLOW_SYNC_MS");
    return value ? std::atol(value) : 300L;
}();
extern std::atomic<long> cuewright_slow_sync_calls;
std::atomic<long> cuewright_slow_sync_calls{0};
}

namespace {

void delay()
{
    ++cuewright_slow_sync_calls;
    timespec left{cuewright_slow_sync_ms / 1000, (cuewright_slow_sync_ms % 1000) * 1000000};
    while (nanosleep(&left, &left) != 0) {
    }
}

template <typename Function>
Function next(const char* name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" int fsync(int fd)
{
    static const auto real = next<int (*)(int)>("fsync");
    delay();
    return real(fd);
}

extern "C" int fdatasync(int fd)
{
    static const auto real = next<int (*)(int)>("fdatasync");
    delay();
    return real(fd);
}
