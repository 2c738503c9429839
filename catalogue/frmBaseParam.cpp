/*
 * Provides the base parameter list frame, its book window and its select dialog, plus the entry
 * points that open them. The frame creates a TKVBaseParamBookData holding its class key and reads
 * it back by downcasting Data(). The window and the dialog each wrap a new frame. The extra menu
 * action checks the selection and database state, shows a wait while KVParamUpdateUPIDAndUnit runs
 * on the selected row's record, and then reports the count. Every entry point gives nothing when
 * the database is not connected.
 */
#include "catalogue/frmBaseParam.h"

#include "widgets/KVWindowRegistry.h"
#include "core/KVMessageService.h"
#include "core/dmMain.h"
#include "books/BookHost.h"
#include "catalogue/core/BaseParamBook.h"
#include "catalogue/frmBaseParamEdit.h"

T_frmBaseParam::T_frmBaseParam(TKVBookHost &AHost, quint32 AClassDBId, quint32 AClassId, QWidget *AParent)
    : T_frmBook(AHost, std::make_unique<TKVBaseParamBookData>(AClassDBId, AClassId), AParent)
{
}

TKVBaseParamBookData &T_frmBaseParam::BaseParamData() const
{
    // The cast holds only because the constructor hands T_frmBook a TKVBaseParamBookData; any
    // other data object would make it undefined.
    return static_cast<TKVBaseParamBookData &>(Data());
}

quint32 T_frmBaseParam::GetBPClassDBId() const
{
    return BaseParamData().ClassDBId();
}

quint32 T_frmBaseParam::GetBPClassId() const
{
    return BaseParamData().ClassId();
}

QString T_frmBaseParam::GetBPClassName() const
{
    return BaseParamData().ClassName();
}

void T_frmBaseParam::OpenCard(quint32 ADBId, quint32 AId, bool ACopy)
{
    KVOpenBaseParamCard(Host(), ADBId, AId, ACopy, GetBPClassDBId(), GetBPClassId());
}

void T_frmBaseParam::AddExtraActions()
{
    // Of the two lambdas, one tests that the database is not read-only and the other runs the
    // rewrite on the selected row.
    QAction *action = AddExtraSubmenuAction(
        ExtraFunctionsMenu(), UpdateUPIDAndUnitText(), QIcon(), true, [this] { return !ReadOnlyDataBase(); },
        [this] { UpdateUPIDAndUnitInBoundParams(); });
    action->setObjectName(QStringLiteral("UpdateUPIDAndUnitAction"));
}

int T_frmBaseParam::ParamUpdateUPIDAndUnit(quint32 ABaseParamDBId, quint32 ABaseParamId)
{
    const TKVBaseParamBookData &data = BaseParamData();
    // The row is found by the key built from the two ids. When the list no longer holds that base
    // parameter, -1 comes back without touching the database.
    const int row = data.IndexOfKey(data.MakeKey(ABaseParamDBId, ABaseParamId));
    if (row < 0)
        return -1;
    return KVParamUpdateUPIDAndUnit(Host().Dm(), *data.BaseParam(row));
}

void T_frmBaseParam::UpdateUPIDAndUnitInBoundParams()
{
    const TKVSelectedItemDBData selected = SelectedItemDBData();
    // Each precondition fails quietly: with no action state, no selection, no connection or a
    // read-only database, it returns before any progress is shown.
    if (!ActionState() || !selected.Select || !Host().Dm().GetDBConnected() || ReadOnlyDataBase())
        return;
    // The wait shows in the progress panel; its end flashes the main window
    // when the program is not in front.
    IKVProgress &progress = Host().Progress();
    progress.ShowProgress();
    progress.InitProgress(0, 0, witWait, 0);
    const int rows = ParamUpdateUPIDAndUnit(selected.DBId, selected.Id);
    // The wait is hidden whatever the outcome, before any message appears.
    progress.HideProgress();
    // -1 means the rewrite did not run or its failure was already reported, so no second message
    // follows.
    if (rows < 0)
        return;
    // A count of 0 gives a warning; a larger count gives an information message with that number.
    if (rows == 0)
        Host().Messages().ShowMessage(KVBaseParamText::NothingUpdated(), mtWarning, mbOK);
    else
        Host().Messages().ShowMessage(KVBaseParamText::Updated(rows), mtInformation, mbOK);
}

// ---------------------------------------------------------------- windows

TfrmBaseParam::TfrmBaseParam(TKVBookHost &AHost, quint32 AClassDBId, quint32 AClassId, QWidget *AParent)
    : TfrmBook(new T_frmBaseParam(AHost, AClassDBId, AClassId), AParent)
{
}

T_frmBaseParam *TfrmBaseParam::BaseParamFrame() const
{
    return static_cast<T_frmBaseParam *>(Frame());
}

bool TfrmBaseParam::DependsOnRecord(const QString &ABookKind, quint32 ADBId, quint32 AId) const
{
    const T_frmBaseParam *frame = BaseParamFrame();
    // The window depends only on its own class record: any other kind or key leaves it open.
    return ABookKind == TKVBaseParamBookData::ClassKind() && frame->GetBPClassDBId() == ADBId
           && frame->GetBPClassId() == AId;
}

TfrmSelectBaseParam::TfrmSelectBaseParam(TKVBookHost &AHost, quint32 AClassDBId, quint32 AClassId,
                                         quint32 ASelectDBId, quint32 ASelectId, QWidget *AParent)
    : TfrmSelectBook(new T_frmBaseParam(AHost, AClassDBId, AClassId), ASelectDBId, ASelectId, AParent)
{
}

// ---------------------------------------------------------------- entry points

QWidget *KVOpenReferenceBook_BaseParams(TKVBookHost &AHost, quint32 AClassDBId, quint32 AClassId)
{
    if (!AHost.Dm().GetDBConnected())
        return nullptr;
    TKVWindowKey key;
    // The key pairs the window kind with the class, so there is one window per class and a second
    // open finds the existing one.
    key.Kind = KVBaseParamWindowKind();
    key.Owner = TKVWindowKey::CatalogueOwner(AClassDBId, AClassId);
    return KVOpenBookWindow(AHost, key,
                            [&] { return new TfrmBaseParam(AHost, AClassDBId, AClassId); });
}

TfrmBookEdit *KVOpenBaseParamCard(TKVBookHost &AHost, quint32 ADBId, quint32 AId, bool ACreateCopyFlag,
                                  quint32 AClassDBId, quint32 AClassId)
{
    if (!AHost.Dm().GetDBConnected())
        return nullptr;
    QString className;
    // Only a new card needs the class name loaded here; an existing record's card takes its class
    // from LoadRecord.
    if (AId == 0) {
        // A new base parameter names its class on the card; there must be one.
        const TKVBookResult found = KVLoadClassName(AHost.Dm(), AClassDBId, AClassId, className);
        // Only "not found" gets an error message here; any other failed load also returns no card,
        // but without a message from this function.
        if (found == brNotFound)
            AHost.Messages().ShowMessage(KVBookText::NotFound(AClassDBId, AClassId), mtError, mbOK);
        if (found != brDone)
            return nullptr;
    }
    return KVOpenBookCard(AHost, KVBaseParamCardKind(), bkkCatalogue, ADBId, AId, ACreateCopyFlag, [&] {
        return new TfrmBaseParamEdit(AHost, AClassDBId, AClassId, className);
    });
}

TKVSelectedItemDBData KVSelectBaseParam(TKVBookHost &AHost, quint32 AClassDBId, quint32 AClassId,
                                        quint32 ASelectDBId, quint32 ASelectId, QWidget *AParent)
{
    if (!AHost.Dm().GetDBConnected())
        return TKVSelectedItemDBData();
    // The parent falls back to the host's dialog parent. The modal dialog lives on the stack, so
    // Result is read after exec returns.
    TfrmSelectBaseParam dialog(AHost, AClassDBId, AClassId, ASelectDBId, ASelectId,
                               AParent ? AParent : AHost.DialogParent());
    dialog.exec();
    return dialog.Result();
}
