#pragma once

// Result codes of applying an update archive (DoUpdate and everything it calls). The
// archive reader, the binary patch and the file operations return their own codes from
// the same table.
namespace UpdateCode {

enum : int
{
    Cancelled = -1,             // the stop flag was seen
    Ok = 0,
    NoWorkingFolder = 1,        // the working (or patch data) folder cannot be created; no buffer
    ReadFailed = 2,             // archive, item, manifest, file status, file to patch or patch data
    WriteFailed = 3,            // destination, patch data, parent folder, rename; a path leaving the tree
    BzipError = 4,
    EmptyItem = 5,
    ShortData = 6,              // extraction write, tree copy source, patch header or data
    EmptyActionList = 7,        // also: a folder of a tree copy cannot be created
    ParseError = 8,             // manifest syntax, invalid path
    NotAFile = 9,               // a path to remove is not a file
    NoFileAccess = 10,          // the folder of a file to remove is not writable
    CopyFailed = 11,
    NoPatchMemory = 12,
    DestinationNotRemovable = 13,
    BackupNotMoved = 14,
    NoFolderAccess = 16,        // a folder to remove is not writable
    NoActionMemory = 17,
    SizeMismatch = 19,
    NoSourceMemory = 20,
    CrcMismatch = 21,
    PatchedFileNotCreated = 22,
    CorruptPatch = 41,
    PatchWriteFailed = 64,
};

} // namespace UpdateCode
