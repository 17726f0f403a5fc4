#pragma once
// The general settings read from a "general_settings.xml" of the test's own,
// written to a temporary working folder and removed again.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "CorvelView/SystemSettings/system_settings.h"

inline void readSettingsFile(const std::string& xml)
{
    char folder[] = "/tmp/settings_XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    std::ofstream(std::string(folder) + "/general_settings.xml") << xml;
    char previous[4096];
    ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
    ASSERT_EQ(chdir(folder), 0);
    TSystemSettings::Initialize();
    ASSERT_EQ(chdir(previous), 0);
    std::remove((std::string(folder) + "/general_settings.xml").c_str());
    rmdir(folder);
}
