/*
 * Implements the prices window: a book frame over TKVElementSupplierBookData, the MDI window that
 * wraps it, and the functions that open it. KVOpenElementSupplier turns one of three view modes
 * into a window key built from the mode and the owner. It then either activates the window already
 * registered under that key, or creates, initialises, captions, registers and shows a new one. The
 * frame adds an action that opens the supplier card of the selected price. When a new price is
 * added, the frame presets its card with the view's owner.
 */
#include "suppliers/frmElementSupplier.h"

#include "books/BookHost.h"
#include "core/KVMessageService.h"
#include "core/dmMain.h"
#include "suppliers/frmElementSupplierEdit.h"
#include "suppliers/frmSupplier.h"
#include "widgets/KVWindowRegistry.h"

#include <QToolBar>

// ---------------------------------------------------------------- frame

T_frmElementSupplier::T_frmElementSupplier(TKVBookHost &AHost, std::unique_ptr<TKVElementSupplierBookData> AData,
                                           QWidget *AParent)
    : T_frmBook(AHost, std::move(AData), AParent)
{
}

// The static_cast holds because the constructor always hands T_frmBook a
// TKVElementSupplierBookData.
TKVElementSupplierBookData &T_frmElementSupplier::ElementSupplierData() const
{
    return static_cast<TKVElementSupplierBookData &>(Data());
}

const TKVElementSupplier *T_frmElementSupplier::SelectedItem() const
{
    // The selection is looked up through KVLocalKey with the id alone; its DBID plays no part.
    const TKVSelectedItemDBData &selected = SelectedItemDBData();
    if (!selected.Select)
        return nullptr;
    const int row = ElementSupplierData().IndexOfKey(KVLocalKey(selected.Id));
    // A selected id that is no longer in the loaded list gives nullptr.
    return row >= 0 ? &ElementSupplierData().Item(row) : nullptr;
}

void T_frmElementSupplier::OpenCard(quint32 ADBId, quint32 AId, bool ACopy)
{
    Q_UNUSED(ADBId)
    // A new price starts with the owner of the view.
    const TKVElementSupplierBookData &data = ElementSupplierData();
    quint32 typeDBId = 0, typeId = 0, supplierId = 0, classDBId = 0, classId = 0;
    // Presets are used only for a new card. Opening or copying an existing price passes zeros
    // everywhere. For example, adding in the view of supplier 42 sends supplierId 42 and zeros for
    // the type and class.
    if (AId == 0) {
        switch (data.ListSelectDataMode()) {
        case essdmOnElementType:
            typeDBId = data.ElementTypeDBId();
            typeId = data.ElementTypeId();
            break;
        case essdmOnSupplier:
            supplierId = data.SupplierId();
            break;
        case essdmOnClass:
            classDBId = data.ESClassDBId();
            classId = data.ESClassId();
            break;
        }
    }
    KVOpenElementSupplierCard(Host(), AId, ACopy, typeDBId, typeId, supplierId, classDBId, classId);
}

void T_frmElementSupplier::AddExtraActions()
{
    // The callback checks the selection and the connection each time it fires, so the action needs
    // no separate enabling here.
    FActSupplier = AddExtraAction(QStringLiteral("Поставщик"), QStringLiteral("&Поставщик"), QKeySequence(),
                                  KVToolIcon(mtiSuppliers, QStyle::SP_FileDialogInfoView), true, nullptr,
                                  [this] { OpenSupplierCard(); });
    FActSupplier->setObjectName(QStringLiteral("SupplierAction"));
    // The hint of the tool bar button, which was added last.
    const QString hint = QStringLiteral("Карточка поставщика");
    FActSupplier->setStatusTip(hint);
    // This relies on AddExtraAction having just appended the button to the tool bar. The emptiness
    // check guards against a tool bar with no actions.
    if (!ToolBar()->actions().isEmpty())
        ToolBar()->actions().constLast()->setToolTip(hint);
}

void T_frmElementSupplier::OpenSupplierCard()
{
    // A price is acted on only when the action state allows it, the price has a non-zero supplier
    // id and the database is connected. Otherwise the call does nothing.
    const TKVElementSupplier *price = ActionState() ? SelectedItem() : nullptr;
    if (price && price->SupplierId() != 0 && Host().Dm().GetDBConnected())
        KVOpenSupplierCard(Host(), price->SupplierId(), false);
}

// ---------------------------------------------------------------- window

TfrmElementSupplier::TfrmElementSupplier(TKVBookHost &AHost, std::unique_ptr<TKVElementSupplierBookData> AData,
                                         QWidget *AParent)
    : TfrmBook(new T_frmElementSupplier(AHost, std::move(AData)), AParent)
{
}

T_frmElementSupplier *TfrmElementSupplier::ElementSupplierFrame() const
{
    // The cast holds because the constructor always wraps a T_frmElementSupplier.
    return static_cast<T_frmElementSupplier *>(Frame());
}

// ---------------------------------------------------------------- openers

QWidget *KVOpenElementSupplier(TKVBookHost &AHost, int AListSelectDataMode, quint32 AElementTypeDBId,
                               quint32 AElementTypeId, quint32 ASupplierId, quint32 AETClassDBId,
                               quint32 AETClassId)
{
    TdmMain &dm = AHost.Dm();
    // Without a connection, nothing is opened and no message is shown.
    if (!dm.GetDBConnected())
        return nullptr;
    // The currency is read once here and captured by value in the data factory.
    const QString currency = dm.GetCurrencyName();
    // The owner part of the key is filled in per mode below, so the keys of the other views play
    // no part.
    TKVWindowKey key{KVElementSupplierWindowKind(), AListSelectDataMode, QString()};
    std::function<std::unique_ptr<TKVElementSupplierBookData>()> data;
    switch (AListSelectDataMode) {
    case essdmOnElementType:
        key.Owner = TKVWindowKey::CatalogueOwner(AElementTypeDBId, AElementTypeId);
        // The factory runs only after the registry finds no open window, so no book data is built
        // for a view that is already open.
        data = [=] {
            return TKVElementSupplierBookData::CreateOnElementType(AElementTypeDBId, AElementTypeId, currency);
        };
        break;
    case essdmOnSupplier:
        key.Owner = TKVWindowKey::LocalOwner(ASupplierId);
        data = [=] { return TKVElementSupplierBookData::CreateOnSupplier(ASupplierId, currency); };
        break;
    case essdmOnClass:
        key.Owner = TKVWindowKey::CatalogueOwner(AETClassDBId, AETClassId);
        data = [=] { return TKVElementSupplierBookData::CreateOnClass(AETClassDBId, AETClassId, currency); };
        break;
    default:
        // The error is raised before the registry lookup, so an unknown mode never activates a
        // window.
        AHost.Messages().ShowMessage(KVElementSupplierText::UnknownViewMode(), mtError, mbOK);
        return nullptr;
    }
    // Calling this twice with the same mode and owner brings the first window forward instead of
    // opening a second one.
    if (QWidget *open = AHost.Registry().Activate(key))
        return open;
    auto *window = new TfrmElementSupplier(AHost, data());
    // Init must run before the caption is taken, because the caption comes from the loaded data.
    window->Init();
    // The caption names the owner as the load read it.
    window->setWindowTitle(window->Frame()->Data().WindowCaption());
    // Once registered, later calls with the same key find this window.
    AHost.Registry().Register(key, window);
    AHost.ShowChild(window);
    window->ApplyRememberedSize();
    return window;
}

QWidget *KVOpenElementSupplierOnElementType(TKVBookHost &AHost, quint32 AElementTypeDBId, quint32 AElementTypeId)
{
    // The ids that the element-type view does not use are passed as 0.
    return KVOpenElementSupplier(AHost, essdmOnElementType, AElementTypeDBId, AElementTypeId, 0, 0, 0);
}

QWidget *KVOpenElementSupplierOnSupplier(TKVBookHost &AHost, quint32 ASupplierId)
{
    return KVOpenElementSupplier(AHost, essdmOnSupplier, 0, 0, ASupplierId, 0, 0);
}

QWidget *KVOpenElementSupplierOnClass(TKVBookHost &AHost, quint32 AETClassDBId, quint32 AETClassId)
{
    return KVOpenElementSupplier(AHost, essdmOnClass, 0, 0, 0, AETClassDBId, AETClassId);
}
