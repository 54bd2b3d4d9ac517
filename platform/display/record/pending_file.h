// A file that appears under its name only once it is whole.
//
// It is written, without a name, in the folder it will be in (O_TMPFILE) and linked to its name
// by Place, replacing a file of that name at once. A run that is killed before Place, even by
// SIGKILL, leaves nothing behind. Where the file system has no unnamed files, the data goes to
// a hidden ".NAME.XXXXXX.tmp" beside it, renamed by Place and removed when the file is dropped
// unplaced; only a kill that nothing can catch leaves that one behind.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <memory>
#include <string>

namespace platform {

class PendingFile {
  public:
    // Null, with one line saying why, when nothing can be written at `path`: its folder is
    // missing or not writable, or `path` names a folder.
    static std::unique_ptr<PendingFile> Open(const std::string& path, std::string* error);
    ~PendingFile(); // an unplaced file goes

    // Appends `data`.
    bool Write(const void* data, size_t size, std::string* error);
    // Writes `data` over what was written at `offset`.
    bool WriteAt(size_t offset, const void* data, size_t size, std::string* error);
    // Gives the file its name. False, with the reason, when it cannot.
    bool Place(std::string* error);

    // True when the data has no name until Place (the folder's file system has unnamed files).
    bool Unnamed() const { return tempName_.empty(); }

  private:
    PendingFile() = default;
    bool Put(const void* data, size_t size, off_t offset, std::string* error); // -1: append
    std::string path_;
    std::string tempName_; // the hidden name, where the data has one before Place
    int fd_ = -1;
    bool placed_ = false;
};

} // namespace platform
