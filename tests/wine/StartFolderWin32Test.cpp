// The file dialogs' start folder on Windows: the system's answers the rule is given, and the
// folder of a chosen file with either separator.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "parameters/TextCodec.h"
#include "ui/StartFolder.h"

// Each folder must come back with its trailing backslash, because callers append a file name to it
// directly, as the comparison with the module's own path does.
TEST(StartFolderWin32, TheSystemsAnswers) {
    const std::string program = ProgramFolder();
    ASSERT_FALSE(program.empty());
    EXPECT_EQ(program.back(), '\\');
    EXPECT_TRUE(IsFolder(program));
    wchar_t exe[MAX_PATH * 4] = {};
    GetModuleFileNameW(nullptr, exe, MAX_PATH * 4);
    EXPECT_EQ(Utf8ToUtf16(program) + L"unit_StartFolderWin32Test.exe", std::wstring(exe));
    EXPECT_FALSE(IsFolder(Utf16ToUtf8(exe))) << "a file is no folder";
    EXPECT_FALSE(IsFolder(program + "no such folder\\"));

    const std::string documents = DocumentsFolder();
    ASSERT_FALSE(documents.empty());
    EXPECT_EQ(documents.back(), '\\');
    EXPECT_TRUE(IsFolder(documents));
}

TEST(StartFolderWin32, AWritableFolderIsFoundWithoutLeavingAFile) {
    wchar_t temp[MAX_PATH] = {};
    ASSERT_GT(GetTempPathW(MAX_PATH, temp), 0u);
    // GetTempPathW's result already ends in a backslash. The process id keeps parallel runs apart;
    // CreateDirectoryW fails on an existing folder, so the test starts with an empty one.
    const std::wstring folder = std::wstring(temp) + L"quorin-start-" + std::to_wstring(GetCurrentProcessId()) + L"\\";
    ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
    EXPECT_TRUE(IsWritableFolder(Utf16ToUtf8(folder)));
    // RemoveDirectoryW deletes only empty folders, so its success shows that the check cleaned up
    // after itself.
    EXPECT_TRUE(RemoveDirectoryW(folder.c_str())) << "the probe file was left behind";
    EXPECT_FALSE(IsWritableFolder(Utf16ToUtf8(folder))) << "a folder that is gone";
}

TEST(StartFolderWin32, FolderOfAFileTakesEitherSeparator) {
    EXPECT_EQ(FolderOfFile("C:\\Users\\u\\radio.cfg"), "C:\\Users\\u\\");
    // The cut comes after the last separator of either kind, which is kept as written.
    EXPECT_EQ(FolderOfFile("C:\\Users\\u/radio.cfg"), "C:\\Users\\u/");
    // Without a separator there is no folder part.
    EXPECT_EQ(FolderOfFile("radio.cfg"), "");
}
