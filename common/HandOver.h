#pragma once

// A queued call carries what one thread made to the thread that runs the call, and QtCore's event queue
// orders the two; ThreadSanitizer does not see that order, Qt being uninstrumented. The thread that
// queues calls HandOver(token) first and the call begins with TakeOver(token), with the same token.
// Anything written after the hand-over is still reported when the call reads it.

#if defined(__SANITIZE_THREAD__)
#include <sanitizer/tsan_interface.h>

inline void HandOver(void* token)
{
    __tsan_release(token);
}

inline void TakeOver(void* token)
{
    __tsan_acquire(token);
}
#else
inline void HandOver(void*) {}
inline void TakeOver(void*) {}
#endif
