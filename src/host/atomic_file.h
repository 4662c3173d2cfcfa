#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

namespace orbis {

// An output file written whole or not at all: the bytes go to a temporary file beside the
// target, which replaces the target only on commit, after being flushed to disk. A write that
// fails, a run that ends early or a crash leaves the previous content as it was. A target that
// is no regular file (/dev/null, a pipe) is written in place: it has no content to keep.
class AtomicFile {
  public:
    AtomicFile() = default;
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Creates the temporary file for PATH (a symbolic link is followed to the file it names).
    bool open(const std::string& path, std::string& error);
    bool is_open() const { return file_ != nullptr; }
    // The temporary file's stream, for writers that print; null when not open.
    std::FILE* stream() const { return file_; }
    // False once any write has failed; the failure is reported by commit().
    bool write(const void* data, std::size_t size);
    bool write(std::string_view text) { return write(text.data(), text.size()); }
    // Hands what was written so far to the system; false once any write has failed.
    bool flush();
    // Flushes, syncs and renames the temporary file over the target.
    bool commit(std::string& error);
    // For a long-lived output (a recording) whose writing failed part way: keeps the first SIZE
    // bytes, which the writer knows to be whole, and commits them in place of the target; false
    // with the reason when that fails too.
    bool commit_first(std::size_t size, std::string& error);
    // Removes the temporary file, leaving the target untouched.
    void discard();
    const std::string& target() const { return target_; }

  private:
    bool open_direct(const std::string& path, std::string& error);

    std::string target_;
    // Empty when the target is written in place (a device or a pipe).
    std::string temp_;
    std::FILE* file_ = nullptr;
    int write_errno_ = 0;
};

// The whole of BYTES written to PATH through an AtomicFile; false with the system's reason.
bool write_file_atomically(const std::string& path, std::string_view bytes, std::string& error);

}  // namespace orbis
