// Reading and replacing profile files on disk.
#pragma once

#include <functional>
#include <string>

namespace platform {

// The largest profile file that is read whole and may be rewritten. A larger file is read only
// as far as its first kMaxProfileSize bytes (cut after the last whole line) and never rewritten.
constexpr size_t kMaxProfileSize = 64u << 20;

enum class ProfileRead { Ok, Absent, Failed };

// Reads the regular file at `path` into *text. Absent: no such file (or folder on the way).
// Failed: anything else that keeps it from being read: a folder, a device or pipe in its place,
// no permission. *truncated tells whether the file was larger than kMaxProfileSize. Fault point
// "ProfileRead": the file cannot be read.
ProfileRead ReadProfileFile(const std::string& path, std::string* text, bool* truncated);

// Read-modify-write of the file at `path` under an exclusive advisory lock (flock on its
// folder), so that writers in other processes wait for each other. `edit` turns the current text
// (empty when the file is absent) into the new one. The new text replaces the file atomically: a
// temporary file in the same folder is written, flushed to disk and renamed over the old one.
// A symbolic link is followed, so the file it names is replaced. False, with the old file as it
// was and no temporary file left, when any step fails; true when nothing needed to change.
// Fault points: "ProfileTempWrite" (the temporary file's write stops half-way), "ProfileRename"
// (the rename fails) and "ProfileWriterCrash" (the process ends half-way through the write, as a
// crash would: for tests that run the writer in a child process). The next writer removes the
// temporary files that crashed writers left.
bool RewriteProfileFile(const std::string& path, const std::function<void(std::string&)>& edit);

} // namespace platform
