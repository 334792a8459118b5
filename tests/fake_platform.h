// A scripted platform for in-process tests: the file is a string, raw reads
// can be cut to any sizes, the k-th read can fail, the heap can refuse, and
// every call is recorded. It replaces src/platform/<target>/ at link time.
#ifndef VERPROBE_TESTS_FAKE_PLATFORM_H
#define VERPROBE_TESTS_FAKE_PLATFORM_H

#include <stdint.h>

#include <string>
#include <vector>

#include "platform/platform.h"

namespace fake {

// The system codes the fake records: "no such file" for a missing file,
// and a read's failure.
const uint32_t kNoSuchFileCode = 2;
const uint32_t kReadErrorCode = 30;

enum class CallKind { Open, Read, Close, Allocate, Release };

struct Call {
    CallKind kind;
    uint16_t requested;  // bytes asked for by a read
    int16_t result;      // what the call gave (reads: the count or -1)
};

struct Platform {
    // The script, set by a test before the run.
    std::string file;                  // the file's bytes
    bool file_exists = true;
    // What a failed open records (file_exists false): by default the
    // system's "no such file".
    verprobe::platform::Failure open_refusal = {verprobe::platform::kOpenRefused,
                                                kNoSuchFileCode};
    std::vector<uint16_t> read_sizes;  // read i gives at most read_sizes[i]
    int fail_read_at = 0;              // this read (1-based) fails; 0: none
    bool heap_refuses = false;
    bool close_fails = false;

    // What the run did.
    std::vector<Call> calls;
    std::string opened_name;
    size_t offset = 0;   // file position
    int opens = 0;       // successful opens
    int closes = 0;
    int blocks_held = 0;  // allocated and not yet released

    int reads() const;
    std::vector<uint16_t> read_requests() const;
};

// The one platform the code under test talks to; reset() starts afresh.
Platform &platform();
Platform &reset();

// The fake's handle number: any other handle reaching it is a fault.
const int16_t kHandle = 7;

// Told of every misuse of the platform (a read on a closed file, a release
// of a block never given...). Each harness links its own: the unit tests
// record a test failure, the fuzzer stops on the spot.
void report_fault(const char *what);

}  // namespace fake

#endif
