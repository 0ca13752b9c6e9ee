#include "platform/ProcessGroupSeal.h"

#include <cstddef>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

#if defined(__x86_64__)
constexpr __u32 nativeArchitecture = AUDIT_ARCH_X86_64;
constexpr __u32 compatibleArchitecture = AUDIT_ARCH_I386;
// The x32 interface of the same processor numbers its calls with this bit added.
constexpr __u32 x32Bit = 0x40000000;
#elif defined(__aarch64__)
constexpr __u32 nativeArchitecture = AUDIT_ARCH_AARCH64;
constexpr __u32 compatibleArchitecture = AUDIT_ARCH_ARM;
constexpr __u32 x32Bit = 0;
#else
#error "No process group seal for this processor"
#endif
// The 32-bit interfaces of both processors number the two calls alike.
constexpr __u32 compatibleSetsid = 66;
constexpr __u32 compatibleSetpgid = 57;

constexpr __u32 succeedWithoutEffect = SECCOMP_RET_ERRNO | 0;

// Jumps count the instructions skipped after the jump itself.
const sock_filter filter[] = {
    /* 0 */ BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
    /* 1 */ BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, compatibleArchitecture, 6, 0),          // to 8
    /* 2 */ BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, nativeArchitecture, 0, 9),              // else to 12
    /* 3 */ BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
    /* 4 */ BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_setsid, 6, 0),                     // to 11
    /* 5 */ BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_setpgid, 5, 0),                    // to 11
    /* 6 */ BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, x32Bit | __NR_setsid, 4, 0),            // to 11
    /* 7 */ BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, x32Bit | __NR_setpgid, 3, 4),           // to 11, else to 12
    /* 8 */ BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
    /* 9 */ BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, compatibleSetsid, 1, 0),                // to 11
    /* 10 */ BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, compatibleSetpgid, 0, 1),              // to 11, else to 12
    /* 11 */ BPF_STMT(BPF_RET | BPF_K, succeedWithoutEffect),
    /* 12 */ BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
};

const sock_fprog program = {sizeof(filter) / sizeof(filter[0]), const_cast<sock_filter *>(filter)};

} // namespace

bool ProcessGroupSeal::apply()
{
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           ::syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, 0, &program) == 0;
}
