#pragma once

#include <QString>

// Files a run of the program that was killed leaves behind, removed when the
// program starts next: the temporary files of files being written (beside
// their targets, wherever the user saved) and the private copies of packages
// an import reads (in the system's temporary folder). A file that a running
// process may still use is never touched.

// The folder where every temporary file made by TKVSafePathFile is recorded
// while it exists: one small record file per temporary, named by the
// process, removed when the temporary is committed or dropped. An empty
// name (the default) records nothing. Set it once at the start, before any
// file is written.
void KVSetTemporaryFileRecordFolder(const QString &AFolder);
QString KVTemporaryFileRecordFolder();

// Records ATemporary in the record folder; answers the record's name, or an
// empty string when nothing is recorded. KVForgetTemporaryFile(record)
// removes the record again.
QString KVRecordTemporaryFile(const QString &ATemporary);
void KVForgetTemporaryFile(const QString &ARecord);

// Removes the temporaries recorded in AFolder by processes that no longer
// run, and their records. A recorded name is removed only while it still
// names a regular file of the temporary names' form (".NAME.xxxxxxxx") that
// no process has open. Answers how many temporaries were removed.
int KVRemoveStaleTemporaryFiles(const QString &AFolder);

// Removes the copies of packages that imports of earlier versions made
// ("kovrin-import-XXXXXX" folders of this user in ATempFolder) and that no
// process has a file of open. Today's copies carry their owner's process and
// are removed by KVRemoveStalePackageCopies (exchange/core/KVPackageCopy.h).
// Answers how many folders were removed.
int KVRemoveStaleImportFolders(const QString &ATempFolder);

// Everything above, as the program does at its start: the records kept in
// AProgramFolder (which then becomes the record folder; empty when the
// program's drive is read-only: nothing is recorded then) and the copies in
// the system's temporary folder.
void KVRemoveStartUpLeftovers(const QString &AProgramFolder);
