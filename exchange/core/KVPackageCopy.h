#pragma once

#include <QString>
#include <QtGlobal>

// The private copy through which a package file is read. The engine writes
// the header of every file it attaches to, even for reading only, and
// cannot attach to a file it may not write; so a package is never attached
// where the user keeps it, only a copy of it is.
//
// The copy is "package.fdb" in a folder of its own under the temporary
// folder, named "kovrin-package-PID-START-XXXXXX": the process that made it
// and that process's start time, so that a copy whose process is gone (a
// killed import) can be told from one in use and removed at a later start
// (KVRemoveStalePackageCopies). The folder goes with the object.
class TKVPackageCopy
{
public:
    // Copies AFileName; AFolder is where the copy's folder is made (the
    // temporary folder when empty). Valid() tells whether it worked.
    explicit TKVPackageCopy(const QString &AFileName, const QString &AFolder = QString());
    ~TKVPackageCopy();
    TKVPackageCopy(const TKVPackageCopy &) = delete;
    TKVPackageCopy &operator=(const TKVPackageCopy &) = delete;

    bool Valid() const { return !FCopy.isEmpty(); }
    // The copy the engine may attach to; empty when the copy failed.
    const QString &FileName() const { return FCopy; }
    // The user's file.
    const QString &Original() const { return FOriginal; }
    // AText (an engine message) with every mention of the copy replaced by
    // the user's file: messages name the file the user chose.
    QString UserText(const QString &AText) const;

private:
    QString FOriginal;
    QString FFolder;
    QString FCopy;
};

// Removes the package copy folders under AFolder (the temporary folder when
// empty) whose process has ended, or whose process ID now belongs to a
// process started later; answers how many were removed. Folders of running
// imports and every other entry are left alone.
int KVRemoveStalePackageCopies(const QString &AFolder = QString());
