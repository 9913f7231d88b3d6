// Files of fixed-length records, read and written whole.
//
// The game's tables are small files of fixed-length records addressed by number.
// Reading takes the file's first bytes at once; writing builds the new content in
// memory and puts it in place with one rename, so an interrupted write leaves either
// the old file or the new one, never a mixture. Every failure carries the system's
// error number and its text.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace platform {

struct FileError {
    int number = 0;             // errno; 0 for success
    std::string description;    // strerror's text
    bool failed() const { return number != 0; }
    static FileError fromErrno(int e);
};

// Opens `path` the way a random-access file is opened (a missing file is created
// empty; a file we may only read is opened for reading) and reads up to `maxBytes`
// of it into `bytes`.
FileError ReadRecordFile(const std::string& path, size_t maxBytes, std::vector<uint8_t>& bytes);

// Record `k` (counting from 1) of length `len` in `image`; nothing when the record is
// not wholly inside it.
std::optional<std::span<const uint8_t>> RecordAt(const std::vector<uint8_t>& image, int k,
                                                 size_t len);
// Writes record `k` into `image`; a record beyond the end extends it, the gap zeroed,
// as writing past a file's end does.
void PutRecord(std::vector<uint8_t>& image, int k, std::span<const uint8_t> record);

// Replaces the first bytes of `path` atomically: the new file is `head` followed by
// whatever the old file held beyond head's length. It is written beside the old one
// under a hidden name (".NAME.XXXXXX") and renamed over it, with the old file's mode.
// A file that may not be written is not replaced (EACCES): one its owner made
// read-only (no write permission for anyone, which root too respects here), or one the
// user may not write. A path that is a symbolic link is written through: the file it
// finally names is replaced, the link stays.
FileError ReplaceFileHead(const std::string& path, const std::vector<uint8_t>& head);

// Removes what a ReplaceFileHead of `path` killed half-way left behind: the hidden
// files of exactly its temporary names beside the file `path` finally names, nothing
// else. Only for a caller that knows no such write is under way.
void RemoveReplaceLeftovers(const std::string& path);

bool FileExists(const std::string& path);
bool FolderExists(const std::string& path);
// True when files can be made and replaced in the folder.
bool FolderWritable(const std::string& path);
// Makes the folder and any missing parents.
FileError MakeFolders(const std::string& path);

}  // namespace platform
