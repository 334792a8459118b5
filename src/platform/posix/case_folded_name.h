// Finding a DOS-style name on a file system that tells letter case apart.
#ifndef VERPROBE_CASE_FOLDED_NAME_H
#define VERPROBE_CASE_FOLDED_NAME_H

namespace verprobe {
namespace platform {

// Opens, with flags, the entry of the current directory whose name equals
// name ignoring ASCII letter case; of several, the least in byte order.
// A name with a slash is not looked for. Gives the descriptor or -1.
int open_case_folded(const char *name, int flags);

// The name open_case_folded would open, into found (NAME_MAX + 1 bytes);
// false when there is none.
bool find_case_folded(const char *name, char *found);

}  // namespace platform
}  // namespace verprobe

#endif
