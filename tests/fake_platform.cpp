/*
 * Implements the platform calls over one static Platform, so the code under test opens, reads,
 * closes and allocates against a scripted string and a few flags. Each call appends a Call record
 * and checks the open, close and block counts. A misuse is reported through report_fault, and the
 * run goes on. reads() and read_requests() are derived from those records, so failed reads count
 * too.
 */
#include "fake_platform.h"

#include <string.h>

#include <algorithm>

#include "platform/platform.h"

namespace fake {

static Platform the_platform;

// A misuse of the platform by the code under test, told to the harness.
static void expect(bool holds, const char *what)
{
    if (!holds)
        report_fault(what);
}

Platform &platform()
{
    return the_platform;
}

Platform &reset()
{
    // Assigns a fresh Platform, so the script is dropped as well as every record and count of the
    // last run.
    the_platform = Platform();
    return the_platform;
}

int Platform::reads() const
{
    return static_cast<int>(read_requests().size());
}

std::vector<uint16_t> Platform::read_requests() const
{
    std::vector<uint16_t> sizes;
    for (const Call &call : calls) {
        if (call.kind == CallKind::Read)
            sizes.push_back(call.requested);
    }
    return sizes;
}

}  // namespace fake

namespace verprobe {
namespace platform {

using fake::Call;
using fake::CallKind;

Failure last_failure;

int16_t open_existing_file(const char *name)
{
    fake::Platform &p = fake::platform();
    p.opened_name = name;
    // A refused open records open_refusal and leaves opens as it was, so a read or close after it
    // is reported as a misuse.
    int16_t result = p.file_exists ? fake::kHandle : -1;
    p.calls.push_back(Call{CallKind::Open, 0, result});
    if (result < 0)
        last_failure = p.open_refusal;
    if (result >= 0) {
        fake::expect(p.opens == p.closes, "opened while still open");
        p.opens++;
        p.offset = 0;
    }
    return result;
}

int16_t read_file(int16_t handle, uint8_t *buffer, uint16_t count)
{
    fake::Platform &p = fake::platform();
    fake::expect(handle == fake::kHandle, "read with a handle never given");
    fake::expect(p.opens == p.closes + 1, "read on a file that is not open");
    size_t index = static_cast<size_t>(p.reads());
    int16_t result;
    // index counts the reads already recorded, failed ones included. So fail_read_at 1 fails the
    // first read, and 0 matches none.
    if (static_cast<int>(index) + 1 == p.fail_read_at) {
        memset(buffer, 0xEE, count);  // a failed read leaves no usable bytes
        result = -1;
        last_failure = {kReadFailed, fake::kReadErrorCode};
    } else {
        // With 10 bytes left, count 512 and a cap of 3 for this read, n is 3. Once offset reaches
        // the end of file, n is 0.
        size_t n = std::min<size_t>(count, p.file.size() - p.offset);
        if (index < p.read_sizes.size())
            n = std::min<size_t>(n, p.read_sizes[index]);
        memcpy(buffer, p.file.data() + p.offset, n);
        p.offset += n;
        result = static_cast<int16_t>(n);
    }
    p.calls.push_back(Call{CallKind::Read, count, result});
    return result;
}

int16_t close_file(int16_t handle)
{
    fake::Platform &p = fake::platform();
    fake::expect(handle == fake::kHandle, "close of a handle never given");
    fake::expect(p.opens == p.closes + 1, "close of a file that is not open");
    p.closes++;
    int16_t result = p.close_fails ? -1 : 0;
    p.calls.push_back(Call{CallKind::Close, 0, result});
    return result;
}

void *allocate_block(uint16_t size)
{
    fake::Platform &p = fake::platform();
    p.calls.push_back(Call{CallKind::Allocate, size, int16_t(p.heap_refuses ? -1 : 0)});
    if (p.heap_refuses)
        return nullptr;
    p.blocks_held++;
    return new uint8_t[size];
}

void release_block(void *block)
{
    fake::Platform &p = fake::platform();
    p.calls.push_back(Call{CallKind::Release, 0, 0});
    fake::expect(p.blocks_held > 0, "release of a block never given");
    p.blocks_held--;
    delete[] static_cast<uint8_t *>(block);
}

}  // namespace platform
}  // namespace verprobe
