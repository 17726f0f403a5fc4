/*
 * Delivers each report in two steps: head() locks the logger and stores the source of the report,
 * then message() formats the text, calls the clients whose maximum level admits it and unlocks.
 * The two calls must therefore come as a pair on one thread. The debug-check reporters shorten the
 * compiler's signature and then take the same path, so they must run while the mutex is free. The
 * file and terminal clients print at once, while the hold client stores copies and later sends
 * them through the logger again.
 */
#include "logger/logger.h"

#include <unistd.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <iostream>

Logger& Logger::instance()
{
    // Built on first use, so reports made during static initialisation already find a logger.
    static Logger logger;
    return logger;
}

Logger::~Logger()
{
    // Deletes what is still registered: a client removed earlier stays with its owner, and one
    // object must not be left in the list twice.
    for (auto& entry : clients_)
        delete entry.second;
    clients_.clear();
}

void Logger::addClient(LoggerClient* client, int32_t maxLevel)
{
    clients_.emplace_back(maxLevel, client);
}

void Logger::removeClient(LoggerClient* client)
{
    auto it = std::find_if(clients_.begin(), clients_.end(),
                           [client](const auto& entry) { return entry.second == client; });
    if (it != clients_.end())
        clients_.erase(it);
}

Logger& Logger::head(int32_t level, int32_t line, const char* fileName, const char* functionName)
{
    // Checked before the lock so that the check's own report can be written.
    DEBUG_CHECK(fileName && functionName);
    // The lock is still held on return; only message() gives it up.
    mutex_.lock();
    level_ = level;
    line_ = line;
    // Only the pointers are stored, so both strings must live until message() has finished.
    // Temporaries in the same full expression do.
    file_ = fileName ? fileName : "";
    function_ = functionName ? functionName : "";
    return *this;
}

void Logger::message(const char* format, ...)
{
    // Longer text is cut to 10239 characters plus the terminator.
    char buffer[kBufferSize];
    buffer[0] = '\0';
    if (format) {
        va_list args;
        va_start(args, format);
        std::vsnprintf(buffer, sizeof(buffer), format, args);
        va_end(args);
    }
    // Clients run under the lock, so onMessage must not log: a nested head() would wait for this
    // same mutex. An entry with maximum 3 receives levels up to 3 and skips 4.
    for (const auto& entry : clients_) {
        if (entry.first >= level_)
            entry.second->onMessage(level_, line_, file_, function_, buffer);
    }
    // A null format still reaches the clients as an empty text before it is reported itself.
    const bool formatMissing = format == nullptr;
    mutex_.unlock();
    // Reported after the unlock: the mutex is not recursive.
    DEBUG_CHECK(!formatMissing);
}

LoggerClientHold::LoggerClientHold(size_t maxLines) : maxLines_(maxLines)
{
    Logger::instance().addClient(this, 7);
}

LoggerClientHold::~LoggerClientHold()
{
    // Otherwise the logger would keep a pointer to a destroyed hold and delete it again at
    // shutdown.
    if (registered_)
        Logger::instance().removeClient(this);
}

void LoggerClientHold::onMessage(int32_t level, int32_t line, const char* fileName, const char* functionName,
                                 const char* message)
{
    // The report copies the strings, since the pointers passed in are only good during the call.
    // When full, the earliest lines are the ones kept.
    if (reports_.size() < maxLines_)
        reports_.push_back({level, line, fileName, functionName, message});
}

void LoggerClientHold::release()
{
    if (!registered_)
        return;
    // Must come before the replay, or the repeated reports would land in this hold again.
    Logger::instance().removeClient(this);
    registered_ = false;
    std::vector<Report> reports;
    reports.swap(reports_);
    // The held text is already formatted, so it is passed through "%s" and a percent sign in it
    // stays literal.
    for (const Report& report : reports)
        Logger::instance()
            .head(report.level, report.line, report.file.c_str(), report.function.c_str())
            .message("%s", report.message.c_str());
}

namespace {

bool isIdentifierChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Whether the keyword "operator" starts at `at`.
bool operatorAt(const std::string& text, size_t at)
{
    static const size_t length = 8;
    // Both neighbours are tested so that names such as my_operator or operators do not match.
    return text.compare(at, length, "operator") == 0 && (at == 0 || !isIdentifierChar(text[at - 1])) &&
           (at + length == text.size() || !isIdentifierChar(text[at + length]));
}

void eraseAll(std::string& text, const std::string& part)
{
    // The part must not be empty: find() would succeed forever without anything being erased.
    for (size_t at; (at = text.find(part)) != std::string::npos;)
        text.erase(at, part.size());
}

// The text without its template argument lists.
std::string withoutTemplateArguments(const std::string& text)
{
    // Counting the depth handles nested lists: "Map<int, List<T>>::add" becomes "Map::add".
    std::string out;
    int depth = 0;
    for (char c : text) {
        if (c == '<')
            ++depth;
        else if (c == '>')
            depth = depth > 0 ? depth - 1 : 0;
        else if (depth == 0)
            out += c;
    }
    return out;
}

}  // namespace

std::string debugFunctionName(const char* signature)
{
    if (!signature)
        return std::string();
    std::string text(signature);
    // GCC spells the template arguments out after the signature.
    const size_t with = text.find(" [with ");
    if (with != std::string::npos)
        text.erase(with);
    // Removed before the scan, because the parentheses of the second spelling would pass for a
    // parameter list.
    eraseAll(text, "{anonymous}::");
    eraseAll(text, "(anonymous namespace)::");

    // The name ends at the parameter list: the first parenthesis outside
    // brackets, or the one after an operator's symbol.
    size_t end = text.size();
    size_t keyword = std::string::npos;
    int depth = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        // Tested before the brackets are counted, since symbols such as operator< and operator()
        // contain brackets themselves.
        if (depth == 0 && operatorAt(text, i)) {
            keyword = i;
            size_t symbol = i + 8;
            // For "operator()(int)" this steps over the symbol's own pair, so the search below
            // finds the parameter list.
            if (text.compare(symbol, 2, "()") == 0)
                symbol += 2;
            end = std::min(text.find('(', symbol), text.size());
            break;
        }
        const char c = text[i];
        if (c == '(' && depth == 0) {
            end = i;
            break;
        }
        if (c == '<' || c == '(')
            ++depth;
        else if ((c == '>' || c == ')') && depth > 0)
            --depth;
    }

    // It starts after the return type: the last space outside brackets.
    size_t start = keyword != std::string::npos ? keyword : end;
    depth = 0;
    // Walking backwards, closing brackets open a level, so spaces inside template arguments do not
    // stop the walk. In "int Pool<A, B>::get(int)" it passes the space after the comma and stops
    // after "int", which gives "Pool::get".
    while (start > 0) {
        const char c = text[start - 1];
        if (c == '>' || c == ')')
            ++depth;
        else if ((c == '<' || c == '(') && depth > 0)
            --depth;
        else if (depth == 0 && (c == ' ' || c == '*' || c == '&'))
            break;
        --start;
    }
    const size_t split = keyword != std::string::npos ? keyword : end;
    // Only the part before the keyword loses its template arguments; otherwise "Foo<T>::operator<"
    // would lose its symbol too.
    std::string name = withoutTemplateArguments(text.substr(start, split - start)) +
                       text.substr(split, end - split);
    while (!name.empty() && name.back() == ' ')
        name.pop_back();
    return name;
}

void reportDebugCheck(const char* expression, const char* file, int line, const char* signature)
{
    // This local keeps the name alive while the logger holds a bare pointer to it.
    const std::string function = debugFunctionName(signature);
    Logger::instance()
        .head(1, line, file ? file : "", function.c_str())
        .message("!!! debug check (%s) failed at %s, line %d (function %s) !!!", expression ? expression : "",
                 file ? file : "", line, function.c_str());
}

void reportNoEntry(const char* file, int line, const char* signature)
{
    const std::string function = debugFunctionName(signature);
    Logger::instance()
        .head(1, line, file ? file : "", function.c_str())
        .message("!!! debug check (noentry) failed at %s, line %d (function %s) !!!", file ? file : "", line,
                 function.c_str());
}

char loggerLevelLetter(int32_t level)
{
    static const char letters[] = "MACEWNID";
    if (level < 0 || level > 7)
        return 'D';
    return letters[level];
}

LoggerClientFile::LoggerClientFile(const char* path)
{
    DEBUG_CHECK(path);
    // Appending keeps the text of earlier runs. With a null path the stream stays closed and
    // onMessage drops every line.
    if (path)
        stream_.open(path, std::ios::out | std::ios::app);
}

void LoggerClientFile::onMessage(int32_t level, int32_t, const char* fileName,
                                 const char* functionName, const char* message)
{
    if (!stream_.is_open() || !message)
        return;
    stream_ << loggerLevelLetter(level) << ": " << message << '\n';
    stream_.flush();
}

// Decided once, so output redirected to a file or pipe carries no escape sequences.
LoggerClientCout::LoggerClientCout(bool allocateConsole) : colours_(isatty(STDOUT_FILENO) != 0)
{
    if (allocateConsole) {
        std::setvbuf(stdout, nullptr, _IONBF, 0);
        std::setvbuf(stderr, nullptr, _IONBF, 0);
    }
}

// Feeds ansiColour: level 2 gives 14, printed as yellow, while level 7 and unknown levels give 8,
// which takes the dark grey default there.
int LoggerClientCout::colourAttribute(int32_t level)
{
    switch (level) {
    case 0:
    case 1:
    case 3:
        return 12;
    case 2:
        return 14;
    case 4:
        return 11;
    case 5:
        return 1;
    case 6:
        return 7;
    default:
        return 8;
    }
}

const char* LoggerClientCout::ansiColour(int attribute)
{
    switch (attribute) {
    case 12:
        return "\033[91m";  // light red
    case 14:
        return "\033[93m";  // yellow
    case 11:
        return "\033[96m";  // light cyan
    case 1:
        return "\033[34m";  // dark blue
    case 7:
        return "\033[37m";  // grey
    default:
        return "\033[90m";  // dark grey
    }
}

void LoggerClientCout::onMessage(int32_t level, int32_t, const char*, const char*,
                                 const char* message)
{
    if (!message)
        return;
    if (colours_)
        std::fputs(ansiColour(colourAttribute(level)), stdout);
    std::fprintf(stdout, "%c: %s\n", loggerLevelLetter(level), message);
    // Resets the colour so that later output from elsewhere is not tinted.
    if (colours_)
        std::fputs("\033[0m", stdout);
    std::fflush(stdout);
}

void outputDebugMessage(const char* format, ...)
{
    char buffer[2048];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof(buffer), format, args);
    va_end(args);
    // The text is already formatted, so it is written literally, and no newline is added.
    std::fputs(buffer, stderr);
}
