#pragma once
// A folder of one program test's own: the program's current folder with its
// "general_settings.xml", and its XDG data, cache and runtime folders, so
// that program tests running side by side share no files.  Removed with
// everything in it at the end; a failed case keeps the program's log.
//
// Test thread only.

#include <string>
#include <vector>

class ProgramFolder {
public:
    // scripts/general_settings.xml, the settings the game ships with: the
    // logger on, the cheat keys off (so the first start's full screen stays
    // and every puzzle is solved by hand), voices, saves and the episodes
    // button on, episode 1.
    static constexpr const char* kShippedSettings =
        "<game_settings><use_logger value=\"1\"/><use_cheats value=\"0\"/><use_voice value=\"1\"/>"
        "<use_save value=\"1\"/><current_episode value=\"1\"/><use_episodes_button value=\"1\"/></game_settings>";

    // A new folder under /tmp holding `settings` as its general settings.
    explicit ProgramFolder(const std::string& settings);
    ~ProgramFolder();
    ProgramFolder(const ProgramFolder&) = delete;
    ProgramFolder& operator=(const ProgramFolder&) = delete;

    const std::string& path() const { return path_; }

    // Has OpenAL Soft's wave output ("alsoft.conf") write 16-bit samples to
    // "sound.wav" in the folder; the file's path.
    std::string soundToWaveFile() const;

    // Turns the voices off in the folder's general settings (as the options
    // screen does): each of the keeper's lines then stands its variant's
    // time rather than the two seconds of a voice the episode lacks.  False
    // when the settings name no voices on.
    bool voicesOff() const;

    // A file's whole text ("" when it cannot be read).
    static std::string read(const std::string& file);

    // This process's environment with the folder's XDG folders in place of
    // its own, and OpenAL Soft's wave output configured by "alsoft.conf" in
    // the folder.
    std::vector<std::string> environment() const;

private:
    // On a failed case: the program's log ("program.log") copied beside the
    // case's report, and its last lines written to standard error.
    void keepTheProgramsLog() const;

    std::string path_;
};
