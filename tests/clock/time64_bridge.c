/* The wall clock of a 32-bit program under libfaketime.
 *
 * A 32-bit program built with 64-bit times (the 32-bit Wine among them) asks glibc for the time
 * through __clock_gettime64, __gettimeofday64 and __time64, which libfaketime does not replace:
 * such a program would see the machine's own clock. Preloaded before libfaketime, this library
 * answers those calls for the wall clocks through the 32-bit clock_gettime that libfaketime does
 * replace (good until 2038), and passes every other clock to glibc unchanged. Built for both
 * widths, so that one preload list serves 32- and 64-bit programs alike; a 64-bit program never
 * calls these names. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stddef.h>
#include <stdint.h>
#include <time.h>

/* glibc's 64-bit time records on a little-endian 32-bit machine. */
struct bridge_timespec64 {
    int64_t tv_sec;
    int32_t tv_nsec;
    int32_t padding;
};
struct bridge_timeval64 {
    int64_t tv_sec;
    int64_t tv_usec;
};

typedef int (*wall_clock_fn)(clockid_t, struct timespec*);
typedef int (*clock64_fn)(clockid_t, struct bridge_timespec64*);

static int is_wall_clock(clockid_t clock) {
    return clock == CLOCK_REALTIME || clock == CLOCK_REALTIME_COARSE;
}

/* The next clock_gettime in the preload order: libfaketime's. */
static int faked_wall_clock(struct bridge_timespec64* out) {
    static wall_clock_fn next = NULL;
    if (next == NULL) {
        next = (wall_clock_fn)dlsym(RTLD_NEXT, "clock_gettime");
    }
    struct timespec now;
    if (next == NULL || next(CLOCK_REALTIME, &now) != 0) {
        return -1;
    }
    out->tv_sec = now.tv_sec;
    out->tv_nsec = (int32_t)now.tv_nsec;
    out->padding = 0;
    return 0;
}

int __clock_gettime64(clockid_t clock, struct bridge_timespec64* out) {
    if (is_wall_clock(clock)) {
        return faked_wall_clock(out);
    }
    static clock64_fn next = NULL;
    if (next == NULL) {
        next = (clock64_fn)dlsym(RTLD_NEXT, "__clock_gettime64");
    }
    return next != NULL ? next(clock, out) : -1;
}

int __gettimeofday64(struct bridge_timeval64* out, void* zone) {
    (void)zone;
    struct bridge_timespec64 now;
    if (faked_wall_clock(&now) != 0) {
        return -1;
    }
    if (out != NULL) {
        out->tv_sec = now.tv_sec;
        out->tv_usec = now.tv_nsec / 1000;
    }
    return 0;
}

int64_t __time64(int64_t* out) {
    struct bridge_timespec64 now;
    if (faked_wall_clock(&now) != 0) {
        return -1;
    }
    if (out != NULL) {
        *out = now.tv_sec;
    }
    return now.tv_sec;
}
