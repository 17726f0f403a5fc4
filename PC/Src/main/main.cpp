// The game program's entry.  It grows into the full start-up sequence as the
// render system and the game flow land; for now it brings up the engine core.
#include "logger/logger.h"

int main()
{
    Logger::instance().addClient(new LoggerClientCout(false), 4);
    LOG_MESSAGE(6, "Gloamwick: engine core started");
    return 0;
}
