/*
 * Shows the parameters of one element type as a book. T_frmParam is a T_frmBook frame whose
 * TKVParamBookData holds the element type's key, name and class. It adds an action that creates a
 * parameter from a base parameter chosen in the element type's class, placed in the pop-up menu
 * and as the drop-down of the first tool bar button. TfrmParam wraps the frame in a book window
 * keyed by the element type. KVOpenParamCard prepares a parameter record tied to that element type
 * and opens its card.
 */
#include "catalogue/frmParam.h"

#include "books/BookHost.h"
#include "catalogue/core/ParamBook.h"
#include "catalogue/frmBaseParam.h"
#include "catalogue/frmParamEdit.h"
#include "core/KVImageIndex.h"
#include "core/KVMessageService.h"
#include "core/dmMain.h"
#include "widgets/KVWindowRegistry.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

// The data object carries the element type's key; every element type accessor below reads it from
// there.
T_frmParam::T_frmParam(TKVBookHost &AHost, quint32 AElementTypeDBId, quint32 AElementTypeId, QWidget *AParent)
    : T_frmBook(AHost, std::make_unique<TKVParamBookData>(AElementTypeDBId, AElementTypeId), AParent)
{
}

TKVParamBookData &T_frmParam::ParamData() const
{
    // The cast holds because the constructor always gives the frame a TKVParamBookData.
    return static_cast<TKVParamBookData &>(Data());
}

quint32 T_frmParam::ElementTypeDBId() const
{
    return ParamData().ElementTypeDBId();
}

quint32 T_frmParam::ElementTypeId() const
{
    return ParamData().ElementTypeId();
}

QString T_frmParam::ElementTypeName() const
{
    return ParamData().ElementTypeName();
}

quint32 T_frmParam::ElementTypeClassDBId() const
{
    return ParamData().ElementTypeClassDBId();
}

quint32 T_frmParam::ElementTypeClassId() const
{
    return ParamData().ElementTypeClassId();
}

void T_frmParam::OpenCard(quint32 ADBId, quint32 AId, bool ACopy)
{
    // Opens the card without a base parameter (0, 0) but bound to this book's element type.
    KVOpenParamCard(Host(), ADBId, AId, ACopy, 0, 0, ElementTypeDBId(), ElementTypeId());
}

void T_frmParam::AddExtraActions()
{
    FActNewOnBaseParam = new QAction(NewOnBaseParamText(), this);
    FActNewOnBaseParam->setObjectName(QStringLiteral("NewOnBaseParamAction"));
    connect(FActNewOnBaseParam, &QAction::triggered, this, &T_frmParam::NewItemOnBaseParam);
    // Like "Добавить", it is there only when the database may be changed.
    FActNewOnBaseParam->setEnabled(!ReadOnlyDataBase());

    // In the pop-up menu right after "&Добавить".
    QAction *newAction = findChild<QAction *>(QStringLiteral("NewAction"));
    const QList<QAction *> items = PopupMenu()->actions();
    const qsizetype at = items.indexOf(newAction);
    PopupMenu()->insertAction(at >= 0 && at + 1 < items.size() ? items.at(at + 1) : nullptr, FActNewOnBaseParam);

    // The drop-down of the tool bar's "Добавить" (its first button).
    const QList<QAction *> buttons = ToolBar()->actions();
    if (!buttons.isEmpty()) {
        // In MenuButtonPopup mode, a click still runs the button's own action and only the arrow
        // opens the menu.
        if (auto *button = qobject_cast<QToolButton *>(ToolBar()->widgetForAction(buttons.first()))) {
            auto *menu = new QMenu(button);
            menu->addAction(FActNewOnBaseParam);
            button->setMenu(menu);
            button->setPopupMode(QToolButton::MenuButtonPopup);
        }
    }
}

void T_frmParam::NewItemOnBaseParam()
{
    // These conditions are checked again when the action runs, since the connection or read-only
    // state may have changed after the action was enabled.
    if (!ActionState() || !Host().Dm().GetDBConnected() || ReadOnlyDataBase())
        return;
    const TKVSelectedItemDBData chosen =
        KVSelectBaseParam(Host(), ElementTypeClassDBId(), ElementTypeClassId(), 0, 0, this);
    if (!chosen.Select)
        return;
    KVOpenParamCard(Host(), 0, 0, false, chosen.DBId, chosen.Id, ElementTypeDBId(), ElementTypeId());
}

// ---------------------------------------------------------------- window

TfrmParam::TfrmParam(TKVBookHost &AHost, quint32 AElementTypeDBId, quint32 AElementTypeId, QWidget *AParent)
    : TfrmBook(new T_frmParam(AHost, AElementTypeDBId, AElementTypeId), AParent)
{
}

T_frmParam *TfrmParam::ParamFrame() const
{
    // The cast holds because the constructor always passes a T_frmParam frame.
    return static_cast<T_frmParam *>(Frame());
}

bool TfrmParam::DependsOnRecord(const QString &ABookKind, quint32 ADBId, quint32 AId) const
{
    const T_frmParam *frame = ParamFrame();
    // True only for records of the element type kind whose key is this book's element type.
    return ABookKind == TKVParamBookData::ElementTypeKind() && frame->ElementTypeDBId() == ADBId
           && frame->ElementTypeId() == AId;
}

// ---------------------------------------------------------------- entry points

QWidget *KVOpenReferenceBook_Params(TKVBookHost &AHost, quint32 AElementTypeDBId, quint32 AElementTypeId)
{
    if (!AHost.Dm().GetDBConnected())
        return nullptr;
    TKVWindowKey key;
    key.Kind = KVParamWindowKind();
    // The owner part of the key ties each parameter window to one element type.
    key.Owner = TKVWindowKey::CatalogueOwner(AElementTypeDBId, AElementTypeId);
    return KVOpenBookWindow(AHost, key, [&] { return new TfrmParam(AHost, AElementTypeDBId, AElementTypeId); });
}

TfrmBookEdit *KVOpenParamCard(TKVBookHost &AHost, quint32 ADBId, quint32 AId, bool ACreateCopyFlag,
                              quint32 ABaseParamDBId, quint32 ABaseParamId, quint32 AElementTypeDBId,
                              quint32 AElementTypeId)
{
    if (!AHost.Dm().GetDBConnected())
        return nullptr;
    // The record starts with key 0, 0 and the element type's key. For an existing parameter, it
    // goes to the card as it is.
    auto record = std::make_unique<TKVParam>(0, 0, AElementTypeDBId, AElementTypeId);
    if (AId == 0) {
        // A new parameter names its element type on the card; there must be one.
        const TKVBookResult found = KVLoadNewParam(AHost.Dm(), ABaseParamDBId, ABaseParamId, *record);
        // Only brNotFound shows a message, naming the element type; any other result that is not
        // brDone closes silently with null.
        if (found == brNotFound)
            AHost.Messages().ShowMessage(KVBookText::NotFound(AElementTypeDBId, AElementTypeId), mtError, mbOK);
        if (found != brDone)
            return nullptr;
    }
    return KVOpenBookCard(AHost, KVParamCardKind(), bkkCatalogue, ADBId, AId, ACreateCopyFlag,
                          [&] { return new TfrmParamEdit(AHost, std::move(record)); });
}
