#pragma once

#include "model/RecordList.h"

class TdmMain;

// The element type counts of classes, kept for one attachment of the main
// connection (TKVConnection::Serial) so that a class tree opened again, or
// a second one, does not count again what was counted before. The program
// keeps them current with its own changes: inserting, deleting or moving an
// element type adjusts the counts of its classes, a package import forgets
// them all. Changes of another seat are seen when the tree is refreshed
// ("Обновить"), which forgets the counts and reads them again. A count is
// -1 when it is not kept. Everything on the main thread.
namespace KVClassCounts {

qint32 Find(TdmMain &ADm, TKVPKey AClass);
void Store(TdmMain &ADm, TKVPKey AClass, qint32 ACount);
// Adds ADelta to a kept count; a class not kept stays unknown.
void Adjust(TdmMain &ADm, TKVPKey AClass, qint32 ADelta);
// An element type moved from one class into another (the same class: nothing).
void Move(TdmMain &ADm, TKVPKey AFrom, TKVPKey ATo);
// Forgets every count of the attachment.
void Forget(TdmMain &ADm);

} // namespace KVClassCounts
