/*
 * Shortens a name and gives it to the calling thread through pthreads.
 */
#include "platform/threadname.h"

#include <pthread.h>
#include <string>

namespace plat {

void SetCurrentThreadName(std::string_view name)
{
    constexpr std::size_t kMaxNameBytes = 15;
    // pthread_setname_np refuses a longer name outright instead of cutting it.
    const std::string cut(name.substr(0, kMaxNameBytes));
    pthread_setname_np(pthread_self(), cut.c_str());
}

} // namespace plat
