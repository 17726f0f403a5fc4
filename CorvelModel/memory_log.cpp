/*
 * Turns the platform's byte count into whole mebibytes, rounding down, so 1,572,864 bytes log as
 * 1.
 */
#include "CorvelModel/memory_log.h"

#include <cstdint>

#include "logger/logger.h"
#include "platform/process/process.h"

void LogMemoryInUse(const char* tag)
{
    uint64_t bytes = 0;
    if (platformMemoryInUse(&bytes))
        LOG_MESSAGE(3, "%s memory used %u MB", tag, static_cast<unsigned>(bytes >> 20));
    else
        LOG_MESSAGE(3, "%s ERROR", tag);
}
