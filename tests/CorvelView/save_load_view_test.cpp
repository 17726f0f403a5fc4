// The profile's save files: writing the sections and blobs, reading them
// back, the options, and the reading order when play starts.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <sys/resource.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <clocale>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "CorvelModel/placeholder_log.h"
#include "CorvelView/Minigames/barking_dog_view.h"
#include "CorvelView/GameParameters/game_parameters.h"
#include "CorvelView/GameStates/TrophyRoom/trophy_room_view.h"
#include "CorvelView/GameStates/ProfilesScreen/profiles_screen_view.h"
#include "CorvelView/GameStates/save_sequence.h"
#include "CorvelView/SaveLoadView/player_files.h"
#include "CorvelView/SaveLoadView/replace_file.h"
#include "CorvelView/SaveLoadView/save_load_view.h"
#include "CorvelView/SocialCards/social_cards_view.h"
#include "save_folder.h"
#include "test_support/log_capture.h"
#include "test_support/unwritable_folder.h"
#include "tinyxml_ext/tinyxml_ext.h"

namespace {

const uint8_t kBytes[] = {0x00, 0x7F, 0x80, 0xFF, 0x1A};

// One of everything a save sequence hands over, blobs before and after the
// section calls.
void saveSampleProgress()
{
    TSaveLoadView::SaveBlob("first_blob", kBytes, sizeof kBytes);
    TSaveLoadView::SaveParameter("door", "open");
    TSaveLoadView::SaveParameter("quote", "a \"b\" & <c>");
    TSaveLoadView::SaveJournalRecord("rec_1");
    TSaveLoadView::SaveTutorialRecord("tut_rec");
    TSaveLoadView::SaveRegion("north");
    TSaveLoadView::SaveLocation("mill");
    TSaveLoadView::SaveCurrentRegion("north");
    TSaveLoadView::SaveSecretMessageStartSlot(1, 1);
    TSaveLoadView::SaveSecretMessageFinalSlot(2, 0, 1);
    TSaveLoadView::SaveSecretMessageLetter(3, 1, 10.9f, -10.9f, 0.5f, 1.0f, 2.0f, 3.0f, 100.7f, 200.2f, -0.9f,
                                           4.0f, 5.0f, 6.0f);
    TSaveLoadView::SaveSecretMessageSkipStep(2);
    TSaveLoadView::SaveSkeletonHieroglyphStartSlot(0, 1);
    TSaveLoadView::SaveSkeletonHieroglyphFinalSlot(4, 1, 0);
    TSaveLoadView::SaveSkeleton(5, 0, 1.5f, 2.5f, 3.5f, 11.1f, 22.2f, 33.3f, 90, 180, 270, 64, 32);
    TSaveLoadView::SaveSkeletonHieroglyphSkipStep(1);
    TSaveLoadView::SaveFiveDollarPiece(6, 1, 45.6f, 300.3f, 400.4f, 90.0f, 310.0f, 410.0f, 12.0f, 13.0f);
    TSaveLoadView::SaveFiveDollarSkipStep(3);
    TSaveLoadView::SaveBarkingDogSkipStep(4);
    TSaveLoadView::SaveTrophy("trophy_a");
    TSaveLoadView::SaveCard("card_b");
    TSaveLoadView::SaveCutScene("scene_c");
    TSaveLoadView::SaveTutorial("tutorial_d");
    TSaveLoadView::SaveQueuedTutorial("tutorial_e", false);
    TSaveLoadView::SaveQueuedTutorial("tutorial_f", true);
    TSaveLoadView::SaveBlob("empty_blob", nullptr, 0);
}

const char kSharedSave[] =
    "<root>\n"
    "    <trophies>\n        <trophy id=\"trophy_a\" />\n    </trophies>\n"
    "    <social_cards>\n        <card id=\"card_b\" />\n    </social_cards>\n"
    "    <cut_scenes>\n        <cut_scene id=\"scene_c\" />\n    </cut_scenes>\n"
    "    <tutorials>\n        <tutorial id=\"tutorial_d\" />\n        <queued id=\"tutorial_e\" />\n"
    "        <queued id=\"tutorial_f\" panel=\"1\" />\n    </tutorials>\n"
    "</root>\n";

// The placeholder operations logged so far, in the order of their first call.
std::vector<std::string> placeholderCalls(const LogCapture& log)
{
    std::vector<std::string> calls;
    for (const LoggedLine& line : log.lines())
        if (line.text.rfind("placeholder: ", 0) == 0)
            calls.push_back(line.text.substr(std::strlen("placeholder: ")));
    return calls;
}

class SaveLoadViewTest : public ::testing::Test {
protected:
    SaveFolder folder_;
    LogCapture log_;
};

TEST_F(SaveLoadViewTest, SaveWritesTheGoldenFilesAndTheSameFilesAgain)
{
    saveSampleProgress();
    ASSERT_TRUE(TSaveLoadView::Save());
    const std::string golden =
        SaveFolder::read(std::string(std::getenv("CORVEL_SOURCE_DIR")) + "/tests/CorvelView/data/save.xml");
    ASSERT_FALSE(golden.empty());
    EXPECT_EQ(SaveFolder::read(folder_.savePath()), golden);
    EXPECT_EQ(SaveFolder::read(folder_.sharedPath()), kSharedSave);
    EXPECT_TRUE(log_.contains("##### SAVE! #####", 3));
    EXPECT_TRUE(log_.contains("Save path: \"" + folder_.savePath() + "\"", 3));

    // The sections were emptied: the same calls give the same files.
    saveSampleProgress();
    ASSERT_TRUE(TSaveLoadView::Save());
    EXPECT_EQ(SaveFolder::read(folder_.savePath()), golden);
    EXPECT_EQ(SaveFolder::read(folder_.sharedPath()), kSharedSave);
}

TEST_F(SaveLoadViewTest, BlobsLoadBackOnlyIntoADestinationOfTheirSize)
{
    saveSampleProgress();
    ASSERT_TRUE(TSaveLoadView::Save());
    ASSERT_TRUE(TSaveLoadView::Load());
    EXPECT_TRUE(TSaveLoadView::IsSaveFileLoaded());

    uint8_t exact[sizeof kBytes] = {};
    EXPECT_TRUE(TSaveLoadView::LoadBlob("first_blob", exact, sizeof exact));
    EXPECT_EQ(std::memcmp(exact, kBytes, sizeof kBytes), 0);
    EXPECT_TRUE(TSaveLoadView::LoadBlob("empty_blob", exact, 0));

    uint8_t other[8];
    std::memset(other, 0xAB, sizeof other);
    EXPECT_FALSE(TSaveLoadView::LoadBlob("first_blob", other, 4));
    EXPECT_FALSE(TSaveLoadView::LoadBlob("first_blob", other, 8));
    EXPECT_FALSE(TSaveLoadView::LoadBlob("missing_blob", other, 8));
    for (uint8_t byte : other)
        EXPECT_EQ(byte, 0xAB);
    EXPECT_TRUE(log_.contains("TSaveLoadView: blob \"first_blob\" holds 5 bytes, its destination 4; not loaded"));

    // Texts with markup characters come back as they were.
    TSaveLoadView::LoadFlagSystem();
    EXPECT_STREQ(TGameParameters::GetParameter("quote"), "a \"b\" & <c>");
    TGameParameters::Free();
}

TEST_F(SaveLoadViewTest, ABlobLargerThanFiveMillionBytesRoundTrips)
{
    // 18 levels of 150 interactive objects.
    std::vector<uint8_t> objects(18u * 279600u);
    for (size_t i = 0; i < objects.size(); ++i)
        objects[i] = static_cast<uint8_t>(i * 131u + (i >> 9));
    TSaveLoadView::SaveBlob("interactive_objects", objects.data(), uint32_t(objects.size()));
    ASSERT_TRUE(TSaveLoadView::Save());
    ASSERT_TRUE(TSaveLoadView::Load());
    std::vector<uint8_t> loaded(objects.size());
    ASSERT_TRUE(TSaveLoadView::LoadBlob("interactive_objects", loaded.data(), uint32_t(loaded.size())));
    EXPECT_TRUE(loaded == objects);
}

TEST_F(SaveLoadViewTest, BlobTextsDecodeByPairsOfUpperCaseDigits)
{
    struct Case {
        const char* text;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"0A1", {0x0A}},              // an odd last character is ignored
        {"0a", {0x10}},               // a lower-case digit counts as 16...
        {"a0", {0x00}},               // ...and the high nibble keeps the low eight bits
        {"ff", {0x10}},
        {"FFG0", {0xFF, 0x00}},
        {"9B", {0x9B}},
    };
    std::string text = "<root>";
    for (size_t i = 0; i < std::size(cases); ++i)
        text += "<blob" + std::to_string(i) + ">" + cases[i].text + "</blob" + std::to_string(i) + ">";
    SaveFolder::write(folder_.savePath(), text + "</root>");
    ASSERT_TRUE(TSaveLoadView::Load());
    for (size_t i = 0; i < std::size(cases); ++i) {
        std::vector<uint8_t> bytes(cases[i].bytes.size(), 0x55);
        EXPECT_TRUE(TSaveLoadView::LoadBlob(("blob" + std::to_string(i)).c_str(), bytes.data(),
                                            uint32_t(bytes.size())))
            << cases[i].text;
        EXPECT_EQ(bytes, cases[i].bytes) << cases[i].text;
    }
}

TEST_F(SaveLoadViewTest, AFileThatCannotBeReadLeavesNothingLoaded)
{
    struct Case {
        bool exists;
        const char* text;
        const char* logged;
    };
    const Case cases[] = {
        {false, "", "TSaveLoadView: could not open file: "},
        {true, "", "TSaveLoadView: file size is zero \n"},
        {true, "<root><first_blob>00</first_blob>", "TSaveLoadView: could not parse file \""},
    };
    for (const Case& c : cases) {
        // A good file first: a failed read drops what it held.
        SaveFolder::write(folder_.savePath(), "<root><first_blob>00</first_blob></root>");
        ASSERT_TRUE(TSaveLoadView::Load());
        if (c.exists)
            SaveFolder::write(folder_.savePath(), c.text);
        else
            std::filesystem::remove(folder_.savePath());
        log_.clear();
        EXPECT_FALSE(TSaveLoadView::Load()) << c.logged;
        EXPECT_FALSE(TSaveLoadView::IsSaveFileLoaded());
        EXPECT_TRUE(log_.contains(c.logged, 3)) << c.logged;
        uint8_t byte = 7;
        EXPECT_FALSE(TSaveLoadView::LoadBlob("first_blob", &byte, 1));
        EXPECT_EQ(byte, 7);
    }
    // The shared and options files stay silent when they are missing.
    log_.clear();
    EXPECT_FALSE(TSaveLoadView::LoadSharedFile());
    EXPECT_FALSE(TSaveLoadView::LoadOptionsFile());
    EXPECT_FALSE(TSaveLoadView::IsSharedFileLoaded());
    EXPECT_FALSE(TSaveLoadView::IsOptionsFileLoaded());
    EXPECT_FALSE(log_.contains("TSaveLoadView"));
}

TEST_F(SaveLoadViewTest, AFailedWriteKeepsTheOldFileAndReportsIt)
{
    saveSampleProgress();
    ASSERT_TRUE(TSaveLoadView::Save());
    const std::string before = SaveFolder::read(folder_.savePath());

    // Files may not grow past 4 KiB while the next save runs.
    struct sigaction ignore {}, previous {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ignore, &previous);
    rlimit limit{}, saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    limit.rlim_cur = 4096;
    limit.rlim_max = saved.rlim_max;
    setrlimit(RLIMIT_FSIZE, &limit);
    const std::vector<uint8_t> big(8192, 0x42);
    TSaveLoadView::SaveBlob("big", big.data(), uint32_t(big.size()));
    const bool saved_ok = TSaveLoadView::Save();
    setrlimit(RLIMIT_FSIZE, &saved);
    sigaction(SIGXFSZ, &previous, nullptr);

    EXPECT_FALSE(saved_ok);
    EXPECT_TRUE(log_.contains("Could not save file " + folder_.savePath(), 2));
    EXPECT_EQ(SaveFolder::read(folder_.savePath()), before);
    // No half-written file stays beside it.
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder_.path() + "/data/Gloamwick/Episode01/0"))
        files += entry.is_regular_file();
    EXPECT_EQ(files, 1);
}

// A file that cannot be written keeps its old text while the profile's
// other files are still written, and each failing save leaves the player one
// notice, however many of its files failed; a notice not yet taken is not
// doubled by the next failing save.
TEST_F(SaveLoadViewTest, AFailedFileKeepsItsOldTextTheOthersAreWrittenAndEachFailingSaveIsToldOnce)
{
    saveSampleProgress();
    ASSERT_TRUE(TSaveLoadView::Save());
    // A folder in the shared file's place: the rename over it fails, for the superuser too.
    const auto block = [](const std::string& path) {
        std::filesystem::remove(path);
        std::filesystem::create_directory(path);
    };
    block(folder_.sharedPath());
    TSaveLoadView::SaveParameter("door", "shut");
    EXPECT_FALSE(SaveGameProgress());
    EXPECT_NE(SaveFolder::read(folder_.savePath()).find("<parameter name=\"door\" value=\"shut\" />"),
              std::string::npos)
        << "the save was held back by the shared file";
    EXPECT_TRUE(std::filesystem::is_directory(folder_.sharedPath()));
    EXPECT_TRUE(log_.contains("Could not save file " + folder_.sharedPath(), 2));
    EXPECT_TRUE(log_.contains(std::string("Save error: ") + std::strerror(EISDIR), 2));
    TSaveLoadView::SaveOption("music_volume", 0.5f);
    EXPECT_TRUE(TSaveLoadView::SaveOptionsFile());
    EXPECT_FALSE(SaveFolder::read(folder_.optionsPath()).empty());

    ASSERT_TRUE(PlayerFiles::HasUntoldFailure());
    ShowSaveFailure();
    EXPECT_TRUE(log_.contains("Message box type: \"save_failed\""));
    EXPECT_FALSE(PlayerFiles::HasUntoldFailure());

    // Still failing, now with both files of the save: the player is told
    // again, once for the save.
    block(folder_.savePath());
    EXPECT_FALSE(SaveGameProgress());
    EXPECT_EQ(PlayerFiles::TakeUntoldFailure(), std::strerror(EISDIR));
    EXPECT_FALSE(PlayerFiles::HasUntoldFailure());
    // Two failing saves before the notice is taken leave one notice.
    EXPECT_FALSE(SaveGameProgress());
    EXPECT_FALSE(SaveGameProgress());
    EXPECT_EQ(PlayerFiles::TakeUntoldFailure(), std::strerror(EISDIR));
    EXPECT_FALSE(PlayerFiles::HasUntoldFailure());

    // Good saves leave nothing to tell.
    std::filesystem::remove(folder_.sharedPath());
    std::filesystem::remove(folder_.savePath());
    ASSERT_TRUE(SaveGameProgress());
    EXPECT_FALSE(PlayerFiles::HasUntoldFailure());
}

// Folders removed since the profile was made (the slot's shared folder, the
// episode's slot folder, the whole store) are made again by the next write
// of each of the player's files, private to the user, and nothing is left
// to tell.
TEST_F(SaveLoadViewTest, EveryFileIsWrittenAgainWhenItsFolderWasRemoved)
{
    const std::string data = folder_.path() + "/data";
    const std::string list = data + "/Gloamwick Shared/profiles_list.xml";
    for (const std::string& removed : {data + "/Gloamwick Shared/0", data + "/Gloamwick/Episode01/0", data}) {
        SCOPED_TRACE(removed);
        std::filesystem::remove_all(removed);
        saveSampleProgress();
        EXPECT_TRUE(TSaveLoadView::Save());
        TSaveLoadView::SaveOption("music_volume", 0.25f);
        EXPECT_TRUE(TSaveLoadView::SaveOptionsFile());
        TProfilesScreenView::SaveProfilesList();
        EXPECT_NE(SaveFolder::read(folder_.savePath()).find("<flag_system>"), std::string::npos);
        EXPECT_EQ(SaveFolder::read(folder_.sharedPath()), kSharedSave);
        EXPECT_NE(SaveFolder::read(folder_.optionsPath()).find("<music_volume value=\"0.250000\" />"),
                  std::string::npos);
        EXPECT_NE(SaveFolder::read(list).find("<profile name=\"player\""), std::string::npos);
        struct stat status {};
        ASSERT_EQ(stat(removed.c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 07777, 0700u);
        EXPECT_TRUE(log_.contains("The missing folder \"" + removed, 3));
    }
    EXPECT_FALSE(log_.contains("Couldn't create file for write!"));
    EXPECT_FALSE(PlayerFiles::HasUntoldFailure());
}

// The folder-making write on its own: missing folders along the way are
// made; a path that cannot be written is refused with the system's reason,
// leaving what was there and nothing beside it.
TEST_F(SaveLoadViewTest, AReplacedFileGetsItsFoldersOrTheReasonItCannot)
{
    const std::string base = folder_.path() + "/replace";
    std::filesystem::create_directories(base + "/folder.xml");
    SaveFolder::write(base + "/file", "a file");
    struct Case {
        std::string path;
        int error;  // 0: written
    };
    const Case cases[] = {
        {base + "/a/b c/d/new.xml", 0},
        {base + "/file/new.xml", ENOTDIR},
        {base + "/file/deeper/new.xml", ENOTDIR},
        {base + "/folder.xml", EISDIR},
        {"", EINVAL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        int error = -1;
        const bool written = ReplaceFileAtomically(c.path, "<text />", "Closing test file error", &error);
        EXPECT_EQ(written, c.error == 0);
        if (c.error == 0) {
            EXPECT_EQ(SaveFolder::read(c.path), "<text />");
            EXPECT_EQ(error, -1) << "a success touched the error";
        } else {
            EXPECT_EQ(error, c.error) << std::strerror(error);
            EXPECT_TRUE(log_.contains(std::string("Save error: ") + std::strerror(c.error), 2));
        }
    }
    EXPECT_EQ(SaveFolder::read(base + "/file"), "a file");
    EXPECT_TRUE(std::filesystem::is_empty(base + "/folder.xml"));
    int entries = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(base)) {
        EXPECT_EQ(entry.path().filename().string().find(".xml."), std::string::npos) << entry.path();
        ++entries;
    }
    EXPECT_EQ(entries, 6) << "a, b c, d, new.xml, file and folder.xml";
}

// A folder that refuses new files (read-only): the old file stays whole,
// nothing is left beside it, and the reason is the system's.
TEST_F(SaveLoadViewTest, AReadOnlyFolderKeepsTheOldFile)
{
    SaveFolder::write(folder_.savePath(), "<old />");
    UnwritableFolder readOnly(folder_.path() + "/data/Gloamwick/Episode01/0");
    if (readOnly.how().empty())
        GTEST_SKIP() << "the folder cannot be made read-only here";
    SCOPED_TRACE("read-only " + readOnly.how());
    int error = 0;
    EXPECT_FALSE(ReplaceFileAtomically(folder_.savePath(), "<new />", "Closing save file error", &error));
    EXPECT_EQ(error, readOnly.error()) << std::strerror(error);
    EXPECT_TRUE(log_.contains("Couldn't create file for write!", 2));
    readOnly.writableAgain();
    EXPECT_EQ(SaveFolder::read(folder_.savePath()), "<old />");
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder_.path() + "/data/Gloamwick/Episode01/0"))
        files += entry.is_regular_file();
    EXPECT_EQ(files, 1);
}

// A stop at any moment of a save: the child process saves generation after
// generation until it is killed.  Both files always parse, the shared file is
// the save's generation or the one after it, and the next start's clean-up
// leaves no unfinished file.
TEST_F(SaveLoadViewTest, AKillAtAnyMomentLeavesAPairThatBelongsTogether)
{
    constexpr long kRun = 1000000;  // generations of one child: run * kRun + n
    const std::vector<uint8_t> padding(200000, 0x5A);
    const auto saveGeneration = [&](long generation) {
        const std::string text = std::to_string(generation);
        TSaveLoadView::SaveBlob("padding", padding.data(), uint32_t(padding.size()));
        TSaveLoadView::SaveParameter("generation", text.c_str());
        TSaveLoadView::SaveTrophy(text.c_str());
        return TSaveLoadView::Save();
    };
    ASSERT_TRUE(saveGeneration(0));
    const auto generationIn = [](const std::string& text, const std::string& before) {
        const size_t at = text.find(before);
        return at == std::string::npos ? -1 : std::stol(text.substr(at + before.size()));
    };
    std::srand(74);
    for (long run = 1; run <= 30; ++run) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (long n = 0; n < kRun; ++n)
                saveGeneration(run * kRun + n);
            _exit(0);
        }
        usleep(useconds_t(1000 + std::rand() % 40000));
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);

        const std::string save = SaveFolder::read(folder_.savePath());
        const std::string shared = SaveFolder::read(folder_.sharedPath());
        TiXmlDocument saveDocument, sharedDocument;
        ASSERT_TRUE(TiXmlExt::parseText(saveDocument, save.data(), save.size(), "save.xml")) << run;
        ASSERT_TRUE(TiXmlExt::parseText(sharedDocument, shared.data(), shared.size(), "shared_save.xml")) << run;
        const long saved = generationIn(save, "<parameter name=\"generation\" value=\"");
        const long sharedGeneration = generationIn(shared, "<trophy id=\"");
        ASSERT_GE(saved, 0) << run;
        EXPECT_TRUE(sharedGeneration == saved || sharedGeneration == saved + 1 ||
                    (sharedGeneration % kRun == 0 && sharedGeneration > saved))
            << "run " << run << ": save " << saved << ", shared " << sharedGeneration;

        TProfilesScreenView::RemoveUnfinishedFiles();
        for (const std::string folder : {folder_.path() + "/data/Gloamwick/Episode01/0",
                                         folder_.path() + "/data/Gloamwick Shared/0"})
            for (const auto& entry : std::filesystem::directory_iterator(folder))
                EXPECT_EQ(entry.path().filename().string().find(".xml."), std::string::npos) << entry.path();
    }
}

TEST_F(SaveLoadViewTest, OptionsAreWrittenWithAPointAndReadByName)
{
    SaveFolder::write(folder_.optionsPath(), "<options><music_volume value=\"0.5\" /></options>");
    ASSERT_TRUE(TSaveLoadView::LoadOptionsFile());
    EXPECT_TRUE(TSaveLoadView::IsOptionsFileLoaded());
    EXPECT_FLOAT_EQ(TSaveLoadView::GetOption("music_volume"), 0.5f);
    EXPECT_THROW(TSaveLoadView::GetOption("full_screen"), TiXmlExt::ElementException);
    EXPECT_TRUE(log_.contains("absent tag \"full_screen\"", 3));

    // A locale with a decimal comma, where one is installed, changes nothing.
    const bool comma = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") || std::setlocale(LC_NUMERIC, "fr_FR.UTF-8");
    TSaveLoadView::SaveOption("music_volume", 0.25f);
    TSaveLoadView::SaveOption("full_screen", 1.0f);
    ASSERT_TRUE(TSaveLoadView::SaveOptionsFile());
    if (comma)
        std::setlocale(LC_NUMERIC, "C");
    EXPECT_EQ(SaveFolder::read(folder_.optionsPath()),
              "<options>\n    <music_volume value=\"0.250000\" />\n    <full_screen value=\"1.000000\" />\n"
              "</options>\n");
    // The options were emptied by the write.
    ASSERT_TRUE(TSaveLoadView::SaveOptionsFile());
    EXPECT_EQ(SaveFolder::read(folder_.optionsPath()), "<options />\n");
}

// A save file with every section; "barking_dog" holds a foreign element
// before its skip step.
const char kFullSave[] =
    "<root><blob>00</blob><inventory />"
    "<flag_system><parameter name=\"door\" value=\"open\" /></flag_system>"
    "<journal><record name=\"r\" /><hint name=\"h\" /><tutorial_record name=\"t\" /></journal>"
    "<map><region name=\"n\" /><location name=\"l\" /><current_region name=\"n\" /></map>"
    "<secret_message><skip_step value=\"1\" /></secret_message>"
    "<skeleton_hieroglyph><skip_step value=\"1\" /></skeleton_hieroglyph>"
    "<five_dollar><skip_step value=\"1\" /></five_dollar>"
    "<barking_dog><foreign /><skip_step value=\"2\" /></barking_dog></root>";

TEST_F(SaveLoadViewTest, PlayStartReadsEverySectionInItsOrderAndSkipsForeignElements)
{
    SaveFolder::write(folder_.savePath(), kFullSave);
    SaveFolder::write(folder_.sharedPath(),
                      "<root><trophies><trophy id=\"a\" /></trophies><social_cards><card id=\"b\" /></social_cards>"
                      "<cut_scenes><cut_scene id=\"c\" /></cut_scenes><tutorials><tutorial id=\"d\" /></tutorials>"
                      "</root>");
    ASSERT_TRUE(TSaveLoadView::Load());
    ASSERT_TRUE(TSaveLoadView::LoadSharedFile());
    ResetPlaceholderLog();
    log_.clear();
    TTrophyRoomView::Clear();
    TSocialCardsView::Clear();
    LoadGameProgress();

    EXPECT_FALSE(log_.contains("caught"));
    EXPECT_STREQ(TGameParameters::GetParameter("door"), "open");
    EXPECT_EQ(TTrophyRoomView::GetTrophies(), std::vector<std::string>{"a"});
    EXPECT_EQ(TSocialCardsView::GetCardsCount(), 1);
    // The modules behind the loaders that are still stand-ins show the order.
    const std::vector<std::string> order = {
        "TTrophyRoomView::AddTrophy", "TSocialCardsView::AddCard", "TTrophyCutScenesViewerView::UnlockCutScene",
        "TTutorialView::AddShownTutorial", "THiddenObjectsManager::LoadFinished", "THiddenObjectsManager::LoadRounds",
        "TJournalView::AddRecord", "TJournalView::SetHintDisabled", "TJournalView::AddTutorialRecord",
        "TLuaTimers::LoadLuaTimers", "TLevelsManager::Load", "TInteractiveObjectsModel::Load",
        "TInventoryModel::Load", "TMapView::OpenNewRegion", "TMapView::OpenNewLocation",
        "TMapView::SetCurrentRegion", "TSecretMessageView::SetSkipStep", "TSkeletonHieroglyphView::SetSkipStep",
        "TFiveDollarBillView::SetSkipStep"};
    const std::vector<std::string> calls = placeholderCalls(log_);
    size_t next = 0;
    for (const std::string& call : calls) {
        const auto at = std::find(order.begin() + long(next), order.end(), call);
        ASSERT_NE(at, order.end()) << call << " out of order or unexpected";
        next = size_t(at - order.begin()) + 1;
    }
    // The barking dog, the last, took its step past a foreign element.
    EXPECT_EQ(TBarkingDogView::GetSkipStep(), 2);
}

TEST_F(SaveLoadViewTest, PlayStartLogsAMissingSectionAndGoesOn)
{
    // No "journal" and no "map": their loaders are logged, the rest load.
    SaveFolder::write(folder_.savePath(),
                      "<root><flag_system><parameter name=\"door\" value=\"open\" /></flag_system>"
                      "<barking_dog><skip_step value=\"2\" /></barking_dog></root>");
    ASSERT_TRUE(TSaveLoadView::Load());
    ResetPlaceholderLog();
    LoadGameProgress();
    EXPECT_TRUE(log_.contains("TSaveLoadView::LoadJournal: TiXmlExt::ElementException caught", 3));
    EXPECT_TRUE(log_.contains("TSaveLoadView::LoadMap: TiXmlExt::ElementException caught", 3));
    EXPECT_STREQ(TGameParameters::GetParameter("door"), "open");
    EXPECT_EQ(TBarkingDogView::GetSkipStep(), 2);

    // A file without "root": every loader is logged, none ends the sequence.
    SaveFolder::write(folder_.savePath(), "<other />");
    ASSERT_TRUE(TSaveLoadView::Load());
    log_.clear();
    LoadGameProgress();
    EXPECT_TRUE(log_.contains("TSaveLoadView::LoadBarkingDog: TiXmlExt::ElementException caught", 3));
    EXPECT_THROW(TSaveLoadView::LoadFlagSystem(), TiXmlExt::ElementException);
}

}  // namespace
