// The folder the game plays its sounds from, wherever the game has been put.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

namespace pilvikit::platform {
namespace {

namespace fs = std::filesystem;

// Runs `program` and returns what it wrote to stdout, byte for byte.
std::string outputOf(const fs::path& program)
{
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        return "(no pipe)";
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(pipeEnds[1], STDOUT_FILENO);
        ::close(pipeEnds[0]);
        ::close(pipeEnds[1]);
        ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        std::_Exit(127);
    }
    ::close(pipeEnds[1]);
    std::string out;
    char buffer[4096];
    for (ssize_t got; (got = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        out.append(buffer, static_cast<std::size_t>(got));
    ::close(pipeEnds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "(exited with " + std::to_string(status) + ")";
    return out;
}

struct FolderCase {
    const char* name;
    const char* folder;  // bytes, as the file system takes them
};

class ProgramFolder : public ::testing::TestWithParam<FolderCase> {};

// A folder named in another encoding than the desktop's (a Latin-1 "ä" is the byte 0xE4, no
// valid UTF-8) once came back empty, and the game looked for "/down.wav".
TEST_P(ProgramFolder, IsTheFolderOfTheExecutableByteForByte)
{
    const fs::path root = fs::temp_directory_path() / ("pilvikit-folder-" + std::to_string(::getpid()));
    const fs::path folder = root / GetParam().folder;
    fs::create_directories(folder);
    const fs::path program = folder / "pilvikit";
    fs::copy_file(PILVIKIT_PRINT_PROGRAM_FOLDER, program, fs::copy_options::overwrite_existing);

    EXPECT_EQ(outputOf(program), folder.string());

    fs::remove_all(root);
}

INSTANTIATE_TEST_SUITE_P(Names, ProgramFolder,
                         ::testing::Values(FolderCase{"Plain", "peli"}, FolderCase{"Latin1", "peli-\xe4"},
                                           FolderCase{"Utf8", "peli-\xc3\xa4-\xc3\xb6"},
                                           FolderCase{"Spaces", "Omat pelit/pilvikit suoraan"},
                                           FolderCase{"Newline", "rivi\nvaihto"},
                                           FolderCase{"InvalidUtf8Deep", "\xff\xfe/\xe4\xf6"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pilvikit::platform
