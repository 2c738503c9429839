/*
 * Implements the analogues list of one primary element type. The frame keeps the element type in
 * its TKVElementAnalogBookData and passes it to each card it opens, and its replacements action
 * needs only that element type. The window wraps the frame and reports that it depends on that
 * element type's record. The entry points open the window keyed by the element type, or a
 * statement card preset with the element types given.
 */
#include "catalogue/frmElementAnalog.h"

#include "books/BookHost.h"
#include "catalogue/core/ElementAnalogBook.h"
#include "catalogue/frmElementAnalogEdit.h"
#include "catalogue/frmReplacements.h"
#include "core/dmMain.h"
#include "widgets/KVWindowRegistry.h"

#include <QAction>

T_frmElementAnalog::T_frmElementAnalog(TKVBookHost &AHost, quint32 APrimaryElementTypeDBId,
                                       quint32 APrimaryElementTypeId, QWidget *AParent)
    : T_frmBook(AHost, std::make_unique<TKVElementAnalogBookData>(APrimaryElementTypeDBId, APrimaryElementTypeId),
                AParent)
{
}

TKVElementAnalogBookData &T_frmElementAnalog::ElementAnalogData() const
{
    // The static_cast holds because the constructor always builds a TKVElementAnalogBookData.
    return static_cast<TKVElementAnalogBookData &>(Data());
}

quint32 T_frmElementAnalog::PrimaryElementTypeDBId() const
{
    return ElementAnalogData().PrimaryElementTypeDBId();
}

quint32 T_frmElementAnalog::PrimaryElementTypeId() const
{
    return ElementAnalogData().PrimaryElementTypeId();
}

QString T_frmElementAnalog::PrimaryElementTypeName() const
{
    return ElementAnalogData().PrimaryElementTypeName();
}

void T_frmElementAnalog::OpenCard(quint32 ADBId, quint32 AId, bool ACopy)
{
    // New and copied cards get this window's element type as primary and no analogue element type
    // (0, 0).
    KVOpenElementAnalogCard(Host(), ADBId, AId, ACopy, PrimaryElementTypeDBId(), PrimaryElementTypeId(), 0, 0);
}

void T_frmElementAnalog::AddExtraActions()
{
    // About the window's element type, so it needs no selected row.
    FActReplacements = AddExtraAction(QStringLiteral("Замены"), QStringLiteral("Замены в наличии..."), QKeySequence(),
                                      KVToolIcon(mtiStock, QStyle::SP_FileDialogContentsView), false, {},
                                      [this] { ShowReplacements(); });
    FActReplacements->setObjectName(QStringLiteral("ReplacementsAction"));
}

void T_frmElementAnalog::ShowReplacements()
{
    // The window, not the frame, is the parent of what this shows.
    KVShowReplacements(Host(), PrimaryElementTypeDBId(), PrimaryElementTypeId(), PrimaryElementTypeName(), window());
}

// ---------------------------------------------------------------- window

TfrmElementAnalog::TfrmElementAnalog(TKVBookHost &AHost, quint32 APrimaryElementTypeDBId,
                                     quint32 APrimaryElementTypeId, QWidget *AParent)
    : TfrmBook(new T_frmElementAnalog(AHost, APrimaryElementTypeDBId, APrimaryElementTypeId), AParent)
{
}

T_frmElementAnalog *TfrmElementAnalog::ElementAnalogFrame() const
{
    return static_cast<T_frmElementAnalog *>(Frame());
}

bool TfrmElementAnalog::DependsOnRecord(const QString &ABookKind, quint32 ADBId, quint32 AId) const
{
    const T_frmElementAnalog *frame = ElementAnalogFrame();
    // True only for the element type kind with both ids equal. For a window of type (3, 15),
    // (ElementTypeKind, 3, 15) matches, while (3, 15) under another kind or (3, 16) does not.
    return ABookKind == TKVElementAnalogBookData::ElementTypeKind() && frame->PrimaryElementTypeDBId() == ADBId
           && frame->PrimaryElementTypeId() == AId;
}

// ---------------------------------------------------------------- entry points

QWidget *KVOpenReferenceBook_ElementAnalogs(TKVBookHost &AHost, quint32 AElementTypeDBId, quint32 AElementTypeId)
{
    if (!AHost.Dm().GetDBConnected())
        return nullptr;
    TKVWindowKey key;
    key.Kind = KVElementAnalogWindowKind();
    // The owner makes the key differ per element type, so each element type gets its own window
    // and a second request for the same one finds it.
    key.Owner = TKVWindowKey::CatalogueOwner(AElementTypeDBId, AElementTypeId);
    return KVOpenBookWindow(AHost, key,
                            [&] { return new TfrmElementAnalog(AHost, AElementTypeDBId, AElementTypeId); });
}

TfrmBookEdit *KVOpenElementAnalogCard(TKVBookHost &AHost, quint32 ADBId, quint32 AId, bool ACreateCopyFlag,
                                      quint32 APrimaryElementTypeDBId, quint32 APrimaryElementTypeId,
                                      quint32 AAnalogElementTypeDBId, quint32 AAnalogElementTypeId)
{
    if (!AHost.Dm().GetDBConnected())
        return nullptr;
    return KVOpenBookCard(AHost, KVElementAnalogCardKind(), bkkCatalogue, ADBId, AId, ACreateCopyFlag, [&] {
        return new TfrmElementAnalogEdit(AHost, APrimaryElementTypeDBId, APrimaryElementTypeId,
                                         AAnalogElementTypeDBId, AAnalogElementTypeId);
    });
}
