// The file dialogs' start folder on Windows: the system's answers the rule is given, and the
// folder of a chosen file with either separator.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "parameters/TextCodec.h"
#include "ui/StartFolder.h"

TEST(StartFolderWin32, TheSystemsAnswers) {
    wchar_t exe[MAX_PATH * 4] = {};
    GetModuleFileNameW(nullptr, exe, MAX_PATH * 4);
    const std::string program = FolderOfFile(Utf16ToUtf8(exe));
    EXPECT_TRUE(IsFolder(program));
    EXPECT_FALSE(IsFolder(Utf16ToUtf8(exe))) << "a file is no folder";
    EXPECT_FALSE(IsFolder(program + "no such folder\\"));

    const std::string documents = DocumentsFolder();
    ASSERT_FALSE(documents.empty());
    EXPECT_EQ(documents.back(), '\\');
    EXPECT_TRUE(IsFolder(documents));
    EXPECT_NE(documents, program) << "never the program's folder";
}

TEST(StartFolderWin32, FolderOfAFileTakesEitherSeparator) {
    EXPECT_EQ(FolderOfFile("C:\\Users\\u\\radio.cfg"), "C:\\Users\\u\\");
    // The cut comes after the last separator of either kind, which is kept as written.
    EXPECT_EQ(FolderOfFile("C:\\Users\\u/radio.cfg"), "C:\\Users\\u/");
    // Without a separator there is no folder part.
    EXPECT_EQ(FolderOfFile("radio.cfg"), "");
}
