/*
 * Gives one run of the game a directory of its own under /tmp and deletes it when the object dies.
 * path_ is the only state; when it is empty, the destructor saves no log and removes nothing.
 * environment() just names the subfolders the constructor made and an alsoft.conf that
 * soundToWaveFile() writes, so that call belongs before the program's start.
 */
#include "program_folder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

extern char** environ;

ProgramFolder::ProgramFolder(const std::string& settings)
{
    char pattern[] = "/tmp/gloamwick_program_XXXXXX";
    // mkdtemp writes the final name over the X's, so the pattern has to be a writable array.
    if (mkdtemp(pattern))
        path_ = pattern;
    for (const char* sub : {"/data", "/cache", "/run"})
        mkdir((path_ + sub).c_str(), 0700);
    std::ofstream(path_ + "/general_settings.xml") << settings;
}

ProgramFolder::~ProgramFolder()
{
    if (!path_.empty() && ::testing::Test::HasFailure())
        keepTheProgramsLog();
    const std::string command = "rm -rf '" + path_ + "'";
    if (!path_.empty() && std::system(command.c_str()) != 0)
        ADD_FAILURE() << "could not remove " << path_;
}

void ProgramFolder::keepTheProgramsLog() const
{
    const std::string log = read(path_ + "/program.log");
    if (log.empty())
        return;
    // Beside the case's report when it writes one ("xml:PATH"), so that the
    // whole log outlives the folder.
    const std::string output = ::testing::GTEST_FLAG(output);
    if (output.rfind("xml:", 0) == 0 && output.size() > 8 && output.compare(output.size() - 4, 4, ".xml") == 0) {
        // Cuts the 4 characters of "xml:" and the 4 of ".xml": "xml:out/a.xml" has 13, so 5 remain
        // and the log goes to "out/a.program.log".
        const std::string kept = output.substr(4, output.size() - 8) + ".program.log";
        std::ofstream(kept, std::ios::binary | std::ios::trunc) << log;
        std::fprintf(stderr, "the program's log: %s\n", kept.c_str());
    }
    // Its end, where a sanitizer's report or the last stage the program
    // reached stands.
    size_t from = log.size();
    // Walks back to just after the 81st newline from the end. A newline that ends the log counts
    // first, which leaves 80 whole lines; a shorter log is printed from its start.
    for (int lines = 0; from > 0; --from)
        if (log[from - 1] == '\n' && ++lines > 80)
            break;
    std::fprintf(stderr, "the end of the program's log:\n%s\n", log.c_str() + from);
}

std::string ProgramFolder::read(const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool ProgramFolder::voicesOff() const
{
    const std::string path = path_ + "/general_settings.xml";
    std::string settings = read(path);
    const std::string voices = "<use_voice value=\"1\"/>";
    // Matches the exact text, so a second call finds nothing and returns false with the file
    // untouched.
    const size_t at = settings.find(voices);
    if (at == std::string::npos)
        return false;
    settings.replace(at, voices.size(), "<use_voice value=\"0\"/>");
    std::ofstream out(path, std::ios::trunc);
    out << settings;
    return bool(out.flush());
}

std::string ProgramFolder::soundToWaveFile() const
{
    const std::string wav = path_ + "/sound.wav";
    std::ofstream(path_ + "/alsoft.conf") << "[general]\ndrivers = wave\nsample-type = int16\n[wave]\nfile = " << wav
                                          << "\n";
    return wav;
}

std::vector<std::string> ProgramFolder::environment() const
{
    std::vector<std::string> entries;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        // Inherited values are dropped because a lookup commonly stops at the first of two equal
        // names. The "=" in each prefix spares longer names that begin alike.
        if (text.rfind("XDG_DATA_HOME=", 0) != 0 && text.rfind("XDG_CACHE_HOME=", 0) != 0 &&
            text.rfind("XDG_RUNTIME_DIR=", 0) != 0 && text.rfind("ALSOFT_DRIVERS=", 0) != 0 &&
            text.rfind("ALSOFT_CONF=", 0) != 0)
            entries.push_back(text);
    }
    // Sound goes to OpenAL Soft's wave-file output in the folder.
    entries.push_back("ALSOFT_DRIVERS=wave");
    entries.push_back("ALSOFT_CONF=" + path_ + "/alsoft.conf");
    entries.push_back("XDG_DATA_HOME=" + path_ + "/data");
    entries.push_back("XDG_CACHE_HOME=" + path_ + "/cache");
    entries.push_back("XDG_RUNTIME_DIR=" + path_ + "/run");
    return entries;
}
