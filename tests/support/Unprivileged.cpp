/*
 * Takes the capabilities that override file permissions out of the calling thread's effective set
 * while the object lives, with raw capget and capset calls. The constructor saves both effective
 * words before clearing; the destructor writes them back only when the drop succeeded.
 */
#include "Unprivileged.h"

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// The capabilities that override file permission checks.
constexpr unsigned overrides = (1u << CAP_CHOWN) | (1u << CAP_DAC_OVERRIDE)
                               | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER);

bool readCapabilities(__user_cap_data_struct (&data)[2])
{
    // Version 3 uses two data structs, the low and the high 32 capability bits; pid 0 names the
    // calling thread.
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return syscall(SYS_capget, &header, data) == 0;
}

bool writeCapabilities(__user_cap_data_struct (&data)[2])
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return syscall(SYS_capset, &header, data) == 0;
}

} // namespace

Unprivileged::Unprivileged()
{
    __user_cap_data_struct data[2]{};
    if (!readCapabilities(data))
        return;
    m_saved[0] = data[0].effective;
    m_saved[1] = data[1].effective;
    // All four override bits are below 32, so only the first word needs clearing.
    data[0].effective &= ~overrides;
    m_holds = writeCapabilities(data);
}

Unprivileged::~Unprivileged()
{
    __user_cap_data_struct data[2]{};
    // Restores nothing unless the constructor actually dropped the capabilities.
    if (!m_holds || !readCapabilities(data))
        return;
    data[0].effective = m_saved[0];
    data[1].effective = m_saved[1];
    writeCapabilities(data);
}
