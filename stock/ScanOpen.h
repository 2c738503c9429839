#pragma once

#include <QString>

class TKVBookHost;

// A label scanner types like a keyboard. A text that starts as a label's QR
// text ("kovrin:…") is taken as a scan: the stock item's card, the storage
// place (selected in the places book, with its stock list in front) or the
// element type's summary is opened (sttOpened). A malformed text or a record
// that is not in the database is told in a message (sttRefused). Any other
// text (a name or a marking to search for) is left alone (sttNotScan).
enum TKVScannedTextResult { sttNotScan, sttOpened, sttRefused };
TKVScannedTextResult KVOpenScannedText(TKVBookHost &AHost, const QString &AText);
