#pragma once
// Process-wide log: every report carries a level, the source line, file and
// function, and a printf-style text, and reaches each client whose maximum
// level admits it.  Levels 0..7 print as M A C E W N I D (anything else: D).

#include <cstdint>
#include <fstream>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

class LoggerClient {
public:
    virtual ~LoggerClient() = default;
    virtual void onMessage(int32_t level, int32_t line, const char* fileName,
                           const char* functionName, const char* message) = 0;
};

class Logger {
public:
    static constexpr size_t kBufferSize = 10240;

    static Logger& instance();

    // Takes ownership of the client; it is deleted with the logger.
    void addClient(LoggerClient* client, int32_t maxLevel);
    // Removes the first registration of the client without deleting it.
    void removeClient(LoggerClient* client);

    // Locks the logger until the following message() has delivered the text.
    Logger& head(int32_t level, int32_t line, const char* fileName, const char* functionName);
    void message(const char* format, ...) __attribute__((format(printf, 2, 3)));

    ~Logger();

private:
    Logger() = default;
    Logger(const Logger&) = delete;
    Logger& operator=(const Logger&) = delete;

    int32_t level_ = 7;
    int32_t line_ = 0;
    const char* file_ = "";
    const char* function_ = "";
    std::timed_mutex mutex_;
    std::vector<std::pair<int32_t, LoggerClient*>> clients_;
};

// The letter of a level in every output line.
char loggerLevelLetter(int32_t level);

// Appends "L: text" lines to a file, flushing each one.
class LoggerClientFile : public LoggerClient {
public:
    explicit LoggerClientFile(const char* path);
    explicit LoggerClientFile(const std::string& path) : LoggerClientFile(path.c_str()) {}
    void onMessage(int32_t level, int32_t line, const char* fileName, const char* functionName,
                   const char* message) override;
    bool isOpen() const { return stream_.is_open(); }

private:
    std::ofstream stream_;
};

// Writes "L: text" lines to standard output, coloured by level when standard
// output is a terminal.  There is no console to allocate here: the flag only
// makes standard output and standard error unbuffered, as a fresh console is.
class LoggerClientCout : public LoggerClient {
public:
    explicit LoggerClientCout(bool allocateConsole);
    void onMessage(int32_t level, int32_t line, const char* fileName, const char* functionName,
                   const char* message) override;

    // The console colour attribute of a level (the classic 16-colour codes).
    static int colourAttribute(int32_t level);
    // ANSI escape sequence for a colour attribute.
    static const char* ansiColour(int attribute);

private:
    bool colours_;
};

// Holds the reports made while the log has no clients of its own yet (the
// settings that say whether to log are read first), and hands them on once
// it has: it registers itself on construction; release() unregisters it and
// reports the held lines again, in their order, with their levels and
// sources, to the clients registered by then.  At most `maxLines` are held;
// later ones are dropped.  Main thread only.
class LoggerClientHold : public LoggerClient {
public:
    explicit LoggerClientHold(size_t maxLines = 256);
    // Unregisters it if release() did not.
    ~LoggerClientHold() override;
    LoggerClientHold(const LoggerClientHold&) = delete;
    LoggerClientHold& operator=(const LoggerClientHold&) = delete;

    void onMessage(int32_t level, int32_t line, const char* fileName, const char* functionName,
                   const char* message) override;
    // Unregisters the hold and reports what it held; a second call does nothing.
    void release();

private:
    struct Report {
        int32_t level;
        int32_t line;
        std::string file;
        std::string function;
        std::string message;
    };
    size_t maxLines_;
    bool registered_ = true;
    std::vector<Report> reports_;
};

// Formats at most 2047 characters and writes them to standard error, past the
// logger and its clients.
void outputDebugMessage(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The function of a debug report as "Class::method", from the compiler's full
// signature: no return type, parameters or template arguments, so
// "SceneNode* SceneNode::attachChild(SceneNode*)" gives "SceneNode::attachChild",
// a member of CallbackSystem<T, Tag> "CallbackSystem::attach" and a free
// function its plain name.
std::string debugFunctionName(const char* signature);

// The level-1 reports of DEBUG_CHECK and DEBUG_NOENTRY; `signature` is the
// compiler's text for the enclosing function.
void reportDebugCheck(const char* expression, const char* file, int line, const char* signature);
void reportNoEntry(const char* file, int line, const char* signature);

#define LOG_MESSAGE(level, ...) \
    ::Logger::instance().head((level), __LINE__, __FILE__, __PRETTY_FUNCTION__).message(__VA_ARGS__)

#define DEBUG_CHECK(expression)                                                       \
    do {                                                                              \
        if (!(expression))                                                            \
            ::reportDebugCheck(#expression, __FILE__, __LINE__, __PRETTY_FUNCTION__); \
    } while (false)

#define DEBUG_NOENTRY ::reportNoEntry(__FILE__, __LINE__, __PRETTY_FUNCTION__)
