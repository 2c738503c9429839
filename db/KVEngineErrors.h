#pragma once

#include <QString>

class EKVError;
class EDatabaseError;

// What a user can do about a failure of the database engine depends on
// which of a few cases it is; the engine's codes tell them apart. The tools,
// the console status mode and the program's error boxes all lead with the
// sentence of the case and keep the engine's own text after it.

enum class TKVEngineErrorKind {
    Other,          // none of the cases below: the engine's text alone
    Busy,           // the file is open in another program
    NotADatabase,   // not a database, or a damaged one
    NoAccess,       // the user may not read or write the file
    ReadOnlyMedium, // the file lies on a medium mounted read-only
    Vanished,       // the file vanished or was cut short
    LockFolder,     // the engine's lock folder cannot be used
    Login,          // the server refused the user name or the password
    NoServer,       // the server could not be reached
    ConnectionLost, // an open connection broke: the server stopped or the network failed
};

// The case of an engine error: by its codes (isc_already_opened,
// isc_bad_db_format, isc_no_priv, isc_io_error with the system's error
// number, isc_lock_dir_access, ...) and by the file names it carries (a file
// inside the engine's lock folder points at the folder). isc_no_priv on a
// file system mounted read-only is ReadOnlyMedium. A connection broken
// under the program (isc_net_read_err, isc_net_write_err,
// isc_lost_db_connection, isc_conn_lost, isc_att_shutdown, isc_shutdown,
// isc_net_server_shutdown) is ConnectionLost, whatever else the error says.
TKVEngineErrorKind KVClassifyEngineError(const EDatabaseError &AError);

// Whether AError tells that the connection it came from can no longer be
// used: an engine error of the cases ConnectionLost or NoServer (an
// established connection whose server cannot be reached is gone as well).
bool KVConnectionLost(const EKVError &AError);

// The Russian sentence of a case, without a final stop; empty for Other.
QString KVEngineErrorSentence(TKVEngineErrorKind AKind);

// The text to show for any error of the program: for an engine error of a
// known case its sentence, an empty line and the engine's text; otherwise
// the message as it stands.
QString KVErrorText(const EKVError &AError);
