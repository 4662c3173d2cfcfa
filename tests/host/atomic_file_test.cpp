/*
 * Exercises atomic file writing on real files in a temporary directory. A typical test prepares a
 * target, writes through write_file_atomically or an AtomicFile, then reads the target back and
 * lists the directory, so that both lost content and a leftover temporary file show. Besides plain
 * replacement it covers abandoned and failed writes, symbolic links, permissions, and targets that
 * are pipes or devices.
 */
#include "host/atomic_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/temp_dir.h"

namespace orbis::test {
namespace {

// A file that cannot be opened reads as an empty string, which fails the comparisons here because
// they all expect text.
std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void put(const std::string& path, const std::string& text) {
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before the caller goes on.
    std::ofstream(path, std::ios::binary) << text;
}

TEST(AtomicFile, ReplacesTheTargetAndLeavesNoTemporaryFile) {
    TempDir dir;
    const std::string path = dir.file("out.txt");
    std::string error;
    ASSERT_TRUE(write_file_atomically(path, "first", error)) << error;
    ASSERT_TRUE(write_file_atomically(path, "second, longer", error)) << error;
    EXPECT_EQ(slurp(path), "second, longer");
    EXPECT_EQ(dir.files(), std::vector<std::string>{"out.txt"});
}

TEST(AtomicFile, UncommittedOrFailedWritesKeepTheOldContent) {
    TempDir dir;
    const std::string path = dir.file("keep.txt");
    put(path, "old content");
    {
        // The inner scope makes the destructor run before the checks below.
        AtomicFile file;
        std::string error;
        ASSERT_TRUE(file.open(path, error)) << error;
        file.write("half of the new");
    }  // dropped without commit
    EXPECT_EQ(slurp(path), "old content");
    EXPECT_EQ(dir.files(), std::vector<std::string>{"keep.txt"});

    // A full disk, as a file-size limit in a child process: the write fails, the old file stays.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // The limit is set in a child because it would otherwise stay in force for the rest of the
    // test process.
    if (child == 0) {
        // By default this signal kills the process; ignored, the oversized write returns an error
        // instead.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
        std::string error;
        const bool ok = write_file_atomically(path, std::string(100000, 'x'), error);
        // Leaves at once, so the child neither destroys its copy of dir nor carries on running the
        // remaining tests. Status 0 means the write failed for the expected reason.
        _exit(!ok && error.find("File too large") != std::string::npos ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // The exit status has meaning only after a normal exit, so a child killed by a signal fails
    // too.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(slurp(path), "old content");
    EXPECT_EQ(dir.files(), std::vector<std::string>{"keep.txt"});
}

TEST(AtomicFile, FollowsALinkAndKeepsPermissions) {
    TempDir dir;
    const std::string real = dir.file("real.txt");
    const std::string link = dir.file("link.txt");
    put(real, "old");
    // chmod ignores the umask, so the mode is exactly 0640 whatever the environment.
    chmod(real.c_str(), 0640);
    std::filesystem::create_symlink(real, link);
    std::string error;
    ASSERT_TRUE(write_file_atomically(link, "new", error)) << error;
    // Renaming onto the link's own path would have turned it into a plain file and left real.txt
    // old.
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(slurp(real), "new");
    struct stat st {};
    ASSERT_EQ(stat(real.c_str(), &st), 0);
    // The mask drops the file type bits that st_mode also carries.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST(AtomicFile, UnwritablePlacesGiveTheSystemsReason) {
    TempDir dir;
    std::filesystem::create_directory(dir.file("sub"));
    struct Case {
        std::string path;
        std::string reason;
    };
    const Case cases[] = {{dir.file("missing/out.txt"), "No such file or directory"},
                          {dir.file("sub"), "Is a directory"}};
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(write_file_atomically(c.path, "x", error)) << c.path;
        EXPECT_NE(error.find(c.path), std::string::npos) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    EXPECT_TRUE(std::filesystem::is_directory(dir.file("sub")));
}

// A device or a pipe has no content to keep: it is written in place, never replaced by a plain
// file (which, run as root, would put a file where /dev/null was).
TEST(AtomicFile, WritesIntoAPipeRatherThanReplacingIt) {
    TempDir dir;
    const std::string fifo = dir.file("pipe");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // A reader must exist before the write, or opening the pipe for writing could block.
    // O_NONBLOCK lets this open return with no writer yet, as the same thread does both.
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    std::string error;
    EXPECT_TRUE(write_file_atomically(fifo, "through", error)) << error;
    struct stat st {};
    ASSERT_EQ(stat(fifo.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    // Zero filled, so the 7 bytes read are followed by the terminator EXPECT_STREQ needs.
    char got[16] = {};
    EXPECT_EQ(::read(reader, got, sizeof got), 7);
    EXPECT_STREQ(got, "through");
    ::close(reader);
    EXPECT_EQ(dir.files(), std::vector<std::string>{"pipe"});

    // A device that refuses the bytes gives its reason.
    EXPECT_FALSE(write_file_atomically("/dev/full", "x", error));
    EXPECT_NE(error.find("No space left on device"), std::string::npos) << error;
    ASSERT_EQ(stat("/dev/full", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
}

}  // namespace
}  // namespace orbis::test
