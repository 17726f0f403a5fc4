#pragma once
// Records the log reports made while it exists, for assertions in tests.

#include <mutex>
#include <string>
#include <vector>

#include "logger/logger.h"

struct LoggedLine {
    int level;
    std::string text;
    // The reporting function as the report gave it (a full signature for
    // LOG_MESSAGE).
    std::string function;
};

class LogCapture : public LoggerClient {
public:
    explicit LogCapture(int maxLevel = 7) { Logger::instance().addClient(this, maxLevel); }
    ~LogCapture() override { Logger::instance().removeClient(this); }

    void onMessage(int32_t level, int32_t, const char*, const char* function, const char* message) override
    {
        std::lock_guard<std::mutex> lock(mutex_);
        lines_.push_back({level, message, function ? function : ""});
    }

    std::vector<LoggedLine> lines() const
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return lines_;
    }
    // Whether some report at the level contains the text.
    bool contains(const std::string& text, int level = -1) const
    {
        for (const auto& l : lines())
            if ((level < 0 || l.level == level) && l.text.find(text) != std::string::npos)
                return true;
        return false;
    }
    void clear()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        lines_.clear();
    }

private:
    mutable std::mutex mutex_;
    std::vector<LoggedLine> lines_;
};
