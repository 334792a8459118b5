// Finding a DOS-style name on a file system that tells letter case apart.
#ifndef VERPROBE_CASE_FOLDED_NAME_H
#define VERPROBE_CASE_FOLDED_NAME_H

#include <limits.h>

namespace verprobe {
namespace platform {

const int kCaseFoldedNameSize = NAME_MAX + 1;

// Finds the entry of the current directory whose name equals name ignoring
// ASCII letter case (of several, the least in byte order) and copies its
// name to found. A name with a slash is not looked for. False when there is
// none (errno ENOENT) or the directory cannot be read (its errno).
bool find_case_folded(const char *name, char found[kCaseFoldedNameSize]);

}  // namespace platform
}  // namespace verprobe

#endif
