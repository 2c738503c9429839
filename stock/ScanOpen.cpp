/*
 * Opens the record that a scanned label text points to: a storage place, an item in stock or an
 * element type. Text that does not look like a label gives sttNotScan, so the caller can treat it
 * as ordinary input. A label that cannot be parsed, or whose record is gone, is reported to the
 * user and gives sttRefused.
 */
#include "stock/ScanOpen.h"

#include "books/BookHost.h"
#include "catalogue/ElementTypeServices.h"
#include "core/KVMessageService.h"
#include "core/dmMain.h"
#include "stock/core/Labels.h"
#include "stock/frmElementAvail.h"
#include "stock/frmElementAvailEdit.h"
#include "stock/frmStorage.h"

TKVScannedTextResult KVOpenScannedText(TKVBookHost &AHost, const QString &AText)
{
    if (!KVLooksLikeLabelQrText(AText))
        return sttNotScan;
    TKVLabelRef ref;
    if (!KVParseLabelQrText(AText, &ref)) {
        AHost.Messages().ShowMessage(
            QStringLiteral("Код этикетки \"%1\" не распознан. Ожидается, например, kovrin:stock:345, "
                           "kovrin:place:12 или kovrin:type:1000:77.")
                .arg(AText.trimmed().left(100)),
            mtError, mbOK);
        return sttRefused;
    }
    bool exists = false;
    // No connection, or an existence check that fails, refuses without a message here.
    if (!AHost.Dm().GetDBConnected() || !KVLabelRecordExists(AHost.Dm(), ref, &exists))
        return sttRefused;
    if (!exists) {
        const QString what = ref.Kind == lrkPlace   ? QStringLiteral("Место хранения")
                             : ref.Kind == lrkStock ? QStringLiteral("Элемент в наличии")
                                                    : QStringLiteral("Тип элемента");
        AHost.Messages().ShowMessage(
            QStringLiteral("%1 с кодом \"%2\" не найден в базе данных: возможно, запись удалена.")
                .arg(what, KVLabelQrText(ref)),
            mtWarning, mbOK);
        return sttRefused;
    }
    switch (ref.Kind) {
    case lrkPlace:
        // The storages book selects the place only if it opens as a TfrmStorage; the stock on that
        // place opens either way.
        if (auto *book = qobject_cast<TfrmStorage *>(KVOpenReferenceBook_Storages(AHost)))
            book->StorageFrame()->SelectRecord(ref.Id);
        KVOpenElementAvailOnStorage(AHost, ref.Id);
        break;
    case lrkStock:
        KVOpenElementAvailCard(AHost, ref.Id, false);
        break;
    case lrkType: {
        const TKVElementTypeServices &services = KVElementTypeServices();
        // The summary window is preferred and the card is the fallback. With neither entry set
        // nothing opens, yet the result is still sttOpened.
        if (services.Summary)
            services.Summary(AHost, ref.DBId, ref.Id);
        else if (services.Card)
            services.Card(AHost, ref.DBId, ref.Id, false, 0, 0, 0, 0);
        break;
    }
    default:
        break;
    }
    return sttOpened;
}
