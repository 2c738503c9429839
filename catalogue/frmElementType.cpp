/*
 * Shows lists of element types and adds commands that open related books for the selected element
 * type. Those commands come from a shared registry of optional services, and each one is enabled
 * only while its service is set. T_frmElementType is the list frame: it builds a second tool-bar
 * row and extra menu items, keeps them enabled to match the selection, rebinds parameters and
 * shows a pop-up describing a base-parameter column. TfrmElementType wraps the frame in a window
 * and passes parameter changes on to it. TfrmSelectElementType wraps it in a modal selector. The
 * KVOpen functions first try to bring an already open list with the same key to the front, and
 * only then build, register and show a new window.
 */
#include "catalogue/frmElementType.h"

#include "books/BookHost.h"
#include "books/BookModel.h"
#include "catalogue/ElementTypeServices.h"
#include "catalogue/core/ParamBook.h"
#include "core/KVMessageService.h"
#include "core/dmMain.h"
#include "widgets/KVWindowRegistry.h"
#include "widgets/frmListItemSelect.h"

#include <QApplication>
#include <QHeaderView>
#include <QMenu>
#include <QPainter>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>
#include <QWidgetAction>

// A function-local static, created on first use. Every caller gets the same instance, so services
// set at any time are seen by all lists. An empty std::function member means that feature is off.
TKVElementTypeServices &KVElementTypeServices()
{
    static TKVElementTypeServices services;
    return services;
}

namespace {

// Shows the wait cursor while it lives.
struct TWaitCursor
{
    // Pairs with the destructor, so the override cursor is restored however the scope ends.
    TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
};

// The one item of the information pop-up of a base parameter column: four
// lines on the tooltip background, the name in bold, the select value type
// in the grey text colour, the criterion in red. Lines after the last
// non-empty one take no room.
class TBaseParamInfoItem : public QWidget
{
public:
    TBaseParamInfoItem(const QStringList &ALines, QWidget *AParent) : QWidget(AParent), FLines(ALines)
    {
        setObjectName(QStringLiteral("BaseParamInfo"));
        // paintEvent fills the whole widget with the tooltip colour, so Qt need not clear the
        // background first.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

    const QStringList &Lines() const { return FLines; }

    // The width is the widest line, measuring the first line in bold and the others in the normal
    // font. The height counts lines only up to the last non-empty one. For example, lines {"Name",
    // "", "Type", ""} give shown = 3, so the height is 3 line heights + 8, where 8 is the 4-pixel
    // margin on each side used by paintEvent.
    QSize sizeHint() const override
    {
        const QFontMetrics normal(font());
        const QFontMetrics bold(BoldFont());
        int width = bold.horizontalAdvance(FLines.value(0));
        int shown = 0;
        for (int k = 0; k < FLines.size(); ++k) {
            if (k > 0)
                width = qMax(width, normal.horizontalAdvance(FLines.at(k)));
            if (!FLines.at(k).isEmpty())
                shown = k + 1;
        }
        return QSize(width + 8, LineHeight() * shown + 8);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        const QPalette &p = palette();
        painter.fillRect(rect(), p.color(QPalette::ToolTipBase));
        const int h = LineHeight();
        // One colour per line index: the name, the second line, the select value type and the
        // criterion. Because of this, at most 4 lines are drawn.
        const QColor colours[] = {p.color(QPalette::ToolTipText), p.color(QPalette::ToolTipText),
                                  p.color(QPalette::Disabled, QPalette::WindowText), QColor(Qt::red)};
        for (int k = 0; k < FLines.size() && k < 4; ++k) {
            painter.setFont(k == 0 ? BoldFont() : font());
            painter.setPen(colours[k]);
            painter.drawText(QRect(4, 4 + k * h, width() - 4, h), Qt::AlignLeft | Qt::AlignTop, FLines.at(k));
        }
    }

private:
    QFont BoldFont() const
    {
        QFont bold = font();
        bold.setBold(true);
        return bold;
    }
    // The text height of a line, as that of "_".
    int LineHeight() const { return QFontMetrics(font()).height(); }

    QStringList FLines;
};

// Decodes the UTF-8 char literals in the extras table of AddExtraActions.
QString TextOf(const char *AText)
{
    return QString::fromUtf8(AText);
}

} // namespace

// ---------------------------------------------------------------- frame

T_frmElementType::T_frmElementType(TKVBookHost &AHost, std::unique_ptr<TKVElementTypeBookData> AData,
                                   QWidget *AParent)
    : T_frmBook(AHost, std::move(AData), AParent)
{
    // The card's command keeps the name of the list's table.
    if (QAction *open = findChild<QAction *>(QStringLiteral("OpenAction")))
        open->setText(QStringLiteral("&Редактировать"));
    // Right-clicking a column header shows the base-parameter pop-up for that column, placed at
    // the click's x.
    QHeaderView *header = ListView()->header();
    header->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(header, &QWidget::customContextMenuRequested, this, [this, header](const QPoint &APos) {
        ShowBaseParamInfo(header->logicalIndexAt(APos), APos.x());
    });
    // The frame's own actions follow the selection; UpdateOwnActions returns early until
    // AddExtraActions has created them.
    connect(this, &T_frmBook::SelectionChanged, this, &T_frmElementType::UpdateOwnActions);
}

TKVElementTypeBookData &T_frmElementType::ElementTypeData() const
{
    // The constructor takes only a TKVElementTypeBookData, which is what makes this downcast
    // sound.
    return static_cast<TKVElementTypeBookData &>(Data());
}

bool T_frmElementType::CardAvailable() const
{
    // The card command is offered only while the card service is set.
    return bool(KVElementTypeServices().Card);
}

void T_frmElementType::OpenCard(quint32 ADBId, quint32 AId, bool ACopy)
{
    const TKVElementTypeServices &services = KVElementTypeServices();
    if (!services.Card)
        return;
    // A new element type starts in the list's class or with its maker.
    quint32 classDBId = 0, classId = 0, makerDBId = 0, makerId = 0;
    // Class-based lists pass their class and maker lists pass their maker; every other mode passes
    // zeros.
    const TKVElementTypeListSelectDataMode mode = ListSelectDataMode();
    if (mode == etsdmOnClass || mode == etsdmOnClassWithBaseParam) {
        classDBId = ETClassDBId();
        classId = ETClassId();
    } else if (mode == etsdmOnMaker) {
        makerDBId = MakerDBId();
        makerId = MakerId();
    }
    services.Card(Host(), ADBId, AId, ACopy, classDBId, classId, makerDBId, makerId);
}

TKVOpenDataModeTypes T_frmElementType::OpenDataModes() const
{
    const TKVElementTypeServices &services = KVElementTypeServices();
    TKVOpenDataModeTypes types;
    // Lists each open mode with whether its service is set; only modes whose service exists are
    // included.
    const std::pair<TKVOpenDataModeType, bool> views[] = {
        {odmtElementType, bool(services.Card)},
        {odmtParamOnElementType, bool(services.Params)},
        {odmtPinOnElementType, bool(services.Pins)},
        {odmtElementSupplierOnElementType, bool(services.Prices)},
        {odmtAvailOnElementType, bool(services.Stock)},
        {odmtAnalogOnElementType, bool(services.Analogs)},
    };
    for (const auto &view : views) {
        if (view.second)
            types.Include(view.first);
    }
    return types;
}

void T_frmElementType::CarryOutOpenDataMode(TKVOpenDataModeType AMode)
{
    // Each mode runs the same command as its menu item; any other mode is ignored.
    switch (AMode) {
    case odmtElementType: OpenItem(); break;
    case odmtParamOnElementType: OpenReferenceBook_Params(); break;
    case odmtPinOnElementType: OpenReferenceBook_PinsAssign(); break;
    case odmtElementSupplierOnElementType: OpenReferenceBook_ElementSupplier(); break;
    case odmtAvailOnElementType: OpenReferenceBook_ElementAvail(); break;
    case odmtAnalogOnElementType: OpenReferenceBook_ElementAnalog(); break;
    default: break;
    }
}

void T_frmElementType::AddExtraActions()
{
    TKVElementTypeServices &services = KVElementTypeServices();
    struct TExtra
    {
        const char *Button;
        const char *Menu;
        QKeySequence Key;
        TKVMainToolImage Image;
        // A pointer to the member of the shared services, not a copy. The enabled check below
        // therefore reads the service when it is called, so a service set later still takes
        // effect.
        std::function<void(TKVBookHost &, quint32, quint32)> *Service;
        void (T_frmElementType::*Open)();
    };
    const TExtra extras[] = {
        {"Параметры", "&Параметры", QKeySequence(Qt::CTRL | Qt::Key_P), mtiParams, &services.Params,
         &T_frmElementType::OpenReferenceBook_Params},
        {"Выводы", "&Назначение выводов", QKeySequence(Qt::CTRL | Qt::Key_I), mtiPins, &services.Pins,
         &T_frmElementType::OpenReferenceBook_PinsAssign},
        {"Прайс", "Пра&йс", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_P), mtiPrices, &services.Prices,
         &T_frmElementType::OpenReferenceBook_ElementSupplier},
        {"Наличие", "Н&аличие элементов по типу", QKeySequence(Qt::CTRL | Qt::Key_A), mtiStock, &services.Stock,
         &T_frmElementType::OpenReferenceBook_ElementAvail},
        {"Аналоги", "&Аналоги элемента", QKeySequence(), mtiAnalogs, &services.Analogs,
         &T_frmElementType::OpenReferenceBook_ElementAnalog},
    };
    // The buttons of the other windows make the second row of the tool bar.
    FSecondToolBar = new QToolBar(this);
    FSecondToolBar->setObjectName(QStringLiteral("ElementTypeToolBar2"));
    FSecondToolBar->setIconSize(ToolBar()->iconSize());
    FSecondToolBar->setToolButtonStyle(ToolBar()->toolButtonStyle());
    // The second row goes directly below the first tool bar. This is done only when the frame's
    // layout is a QVBoxLayout.
    if (auto *box = qobject_cast<QVBoxLayout *>(layout()))
        box->insertWidget(box->indexOf(ToolBar()) + 1, FSecondToolBar);
    QAction *lastExtra = nullptr;
    for (const TExtra &extra : extras) {
        auto *service = extra.Service;
        const auto open = extra.Open;
        // The enable check looks at the service each time it is called; the trigger calls the
        // matching member open method on this frame.
        lastExtra = AddExtraAction(TextOf(extra.Button), TextOf(extra.Menu), extra.Key,
                                   KVToolIcon(extra.Image, QStyle::SP_FileDialogContentsView), true,
                                   [service] { return bool(*service); }, [this, open] { (this->*open)(); });
        // The button AddExtraAction put at the end of the first row moves
        // to the second.
        QAction *button = ToolBar()->actions().constLast();
        ToolBar()->removeAction(button);
        FSecondToolBar->addAction(button);
    }
    // The separator that stood before the moved buttons.
    const QList<QAction *> first = ToolBar()->actions();
    if (!first.isEmpty() && first.constLast()->isSeparator())
        first.constLast()->setVisible(false);

    // Menu items without buttons, after the extra actions.
    QMenu *menu = PopupMenu();
    const QList<QAction *> items = menu->actions();
    // New items go just after the last extra action. If that action is the last menu item, or is
    // not in the menu, before is null and insertAction appends them at the end.
    const int after = int(items.indexOf(lastExtra));
    QAction *before = after >= 0 && after + 1 < items.size() ? items.at(after + 1) : nullptr;
    const auto menuAction = [this](const QString &AText, const QKeySequence &AKey, void (T_frmElementType::*ASlot)()) {
        auto *action = new QAction(AText, this);
        // The shortcut works only while the focus is inside this frame, so several open lists do
        // not compete for the same keys.
        if (!AKey.isEmpty()) {
            action->setShortcut(AKey);
            action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        }
        connect(action, &QAction::triggered, this, ASlot);
        return action;
    };
    FActSummary = menuAction(QStringLiteral("&Сводная информация по типу элемента"), QKeySequence(Qt::CTRL | Qt::Key_D),
                             &T_frmElementType::OpenReferenceBook_ElementTypeSummary);
    FActWebSearch = menuAction(QStringLiteral("По&иск по названию в Сети..."), QKeySequence(Qt::CTRL | Qt::Key_W),
                               &T_frmElementType::WebSearch);
    FActSummary->setObjectName(QStringLiteral("SummaryAction"));
    FActWebSearch->setObjectName(QStringLiteral("WebSearchAction"));
    menu->insertAction(before, FActSummary);
    menu->insertAction(before, FActWebSearch);
    FActReplacements = menuAction(QStringLiteral("Замены в наличии..."), QKeySequence(),
                                  &T_frmElementType::ShowReplacements);
    FActReplacements->setObjectName(QStringLiteral("ReplacementsAction"));
    // Placed before the web search item, giving the order summary, replacements, web search.
    menu->insertAction(FActWebSearch, FActReplacements);

    FActRebindOne = new QAction(QStringLiteral("Привязать параметры типа элемента к базовым"), this);
    FActRebindAll = new QAction(QStringLiteral("Привязать параметры к базовым (все элементы)"), this);
    FActRebindOne->setObjectName(QStringLiteral("RebindOneAction"));
    FActRebindAll->setObjectName(QStringLiteral("RebindAllAction"));
    connect(FActRebindOne, &QAction::triggered, this, [this] {
        const TKVSelectedItemDBData &selected = SelectedItemDBData();
        // Rebinds only the selected element type.
        if (ActionState() && selected.Select)
            ParamRebinding(selected.DBId, selected.Id);
    });
    connect(FActRebindAll, &QAction::triggered, this, [this] {
        // 0, 0 passes no element type to ParamRebinding, which matches this action's caption for
        // all elements.
        if (ActionState())
            ParamRebinding(0, 0);
    });
    auto *more = new QMenu(QStringLiteral("Дополнительные функции"), menu);
    more->setObjectName(QStringLiteral("MoreFunctionsMenu"));
    more->addAction(FActRebindOne);
    more->addAction(FActRebindAll);
    QAction *info = findChild<QAction *>(QStringLiteral("ItemInfoAction"));
    // If ItemInfoAction is not found, info is null and the submenu is added at the end of the
    // menu.
    menu->insertMenu(info, more);
    // Sets the initial enabled states, now that every action this method creates exists.
    UpdateOwnActions();
}

void T_frmElementType::UpdateOwnActions()
{
    if (!FActSummary)
        return;
    // Summary, web search and replacements each need a selection and their service. Rebinding all
    // needs only ActionState.
    const bool selected = ActionState() && SelectedItemDBData().Select;
    const TKVElementTypeServices &services = KVElementTypeServices();
    FActSummary->setEnabled(selected && bool(services.Summary));
    FActWebSearch->setEnabled(selected && bool(services.WebSearchPatternNames) && bool(services.WebSearch));
    FActReplacements->setEnabled(selected && bool(services.Replacements));
    FActRebindOne->setEnabled(selected);
    FActRebindAll->setEnabled(ActionState());
}

void T_frmElementType::OpenForSelection(const std::function<void(TKVBookHost &, quint32, quint32)> &AOpen)
{
    const TKVSelectedItemDBData &selected = SelectedItemDBData();
    // Calls the service only with a selection, a set service and a connected database.
    if (ActionState() && selected.Select && AOpen && Host().Dm().GetDBConnected())
        AOpen(Host(), selected.DBId, selected.Id);
}

void T_frmElementType::OpenReferenceBook_Params() { OpenForSelection(KVElementTypeServices().Params); }
void T_frmElementType::OpenReferenceBook_PinsAssign() { OpenForSelection(KVElementTypeServices().Pins); }
void T_frmElementType::OpenReferenceBook_ElementSupplier() { OpenForSelection(KVElementTypeServices().Prices); }
void T_frmElementType::OpenReferenceBook_ElementAvail() { OpenForSelection(KVElementTypeServices().Stock); }
void T_frmElementType::OpenReferenceBook_ElementAnalog() { OpenForSelection(KVElementTypeServices().Analogs); }
void T_frmElementType::OpenReferenceBook_ElementTypeSummary() { OpenForSelection(KVElementTypeServices().Summary); }

void T_frmElementType::ShowReplacements()
{
    const TKVElementTypeServices &services = KVElementTypeServices();
    const TKVSelectedItemDBData &selected = SelectedItemDBData();
    if (ActionState() && selected.Select && services.Replacements && Host().Dm().GetDBConnected())
        services.Replacements(Host(), selected.DBId, selected.Id, selected.Name, window());
}

void T_frmElementType::FollowParamChange(quint32 AParamDBId, quint32 AParamId, TKVItemActionType AActionType)
{
    const TKVElementTypeBookData &data = ElementTypeData();
    // Only lists that show base-parameter columns react to parameter changes.
    if (!data.BaseParamMode() || !Host().Dm().GetDBConnected())
        return;
    TKVPKey owner = 0;
    // A deleted parameter cannot be looked up in the database, so only other actions ask the
    // database for its element type.
    if (AActionType != iatDelete)
        owner = KVReadParamElementType(Host().Dm(), AParamDBId, AParamId);
    if (owner == 0) {
        // Gone from the database: the element type that showed it.
        data.ElementTypeList().ForEach([&](const TKVElementType &ARecord) {
            // Takes the first loaded element type that holds the parameter; owner != 0 stops the
            // search after the first match.
            if (owner == 0 && ARecord.HasParam(AParamDBId, AParamId))
                owner = ARecord.PKey();
        });
    }
    if (owner == 0)
        return;
    // The parametric search loads only the element types that passed: one
    // that now passes joins the list.
    if (data.IndexOfKey(owner) < 0 && data.ListSelectDataMode() != etsdmOnParamSearch)
        return;
    // The key holds the DBId in its high 32 bits and the Id in its low 32 bits. For example,
    // 0x0000000300000015 gives DBId 3 and Id 21.
    ExternalUpdateItemListByPKey(quint32(owner >> 32), quint32(owner & 0xffffffffu), iatChange);
}

void T_frmElementType::WebSearch()
{
    const TKVElementTypeServices &services = KVElementTypeServices();
    const TKVSelectedItemDBData &selected = SelectedItemDBData();
    if (!ActionState() || !selected.Select || !services.WebSearchPatternNames || !services.WebSearch)
        return;
    int index = -1;
    QString text;
    // The user picks a site pattern from the list; the selected element type's name is searched
    // only when the dialog is accepted and an index was chosen.
    if (TfrmListItemSelect::Execute(QStringLiteral("Искать на сайте"), services.WebSearchPatternNames(), -1, true,
                                    index, text, Host().DialogParent() ? Host().DialogParent() : window())
        && index >= 0)
        services.WebSearch(index, selected.Name);
}

quint32 T_frmElementType::ParamRebinding(quint32 AElementTypeDBId, quint32 AElementTypeId)
{
    quint32 count = 0;
    {
        // The inner scope ends the wait cursor before the result message is shown.
        TWaitCursor wait;
        IKVProgress &progress = Host().Progress();
        progress.ShowProgress();
        // A DBId and Id of 0 mean all element types, as the rebind-all action passes. The count
        // returned is what the message reports.
        count = ElementTypeData().ParamRebinding(Host().Dm(), progress, AElementTypeDBId, AElementTypeId);
        progress.HideProgress();
    }
    TKVMessageService &messages = Host().Messages();
    if (count == 0)
        messages.ShowMessage(QStringLiteral("Записи не были обновлены"), mtWarning, mbOK);
    else
        messages.ShowMessage(QStringLiteral("Обновлено записей: %1").arg(count), mtInformation, mbOK);
    return count;
}

QWidget *T_frmElementType::ShowBaseParamInfo(int AColumn, int AX)
{
    const TKVElementTypeBookData &data = ElementTypeData();
    // A column without a base parameter, or a frame whose actions are off, gets no pop-up and
    // returns null.
    const TKVBaseParam *baseParam = data.ColumnBaseParam(AColumn);
    if (!ActionState() || !baseParam)
        return nullptr;
    auto *popup = new QMenu(this);
    popup->setObjectName(QStringLiteral("BaseParamInfoPopup"));
    // Deleted when closed, so each right-click makes a fresh pop-up without building up old ones.
    popup->setAttribute(Qt::WA_DeleteOnClose);
    auto *item = new QWidgetAction(popup);
    item->setDefaultWidget(new TBaseParamInfoItem(KVBaseParamInfoLines(*baseParam, data.ParamSearchList()), popup));
    popup->addAction(item);
    QHeaderView *header = ListView()->header();
    // Opens just under the header, at the x of the click.
    popup->popup(header->mapToGlobal(QPoint(AX, header->height())));
    return popup;
}

// ---------------------------------------------------------------- windows

TfrmElementType::TfrmElementType(TKVBookHost &AHost, std::unique_ptr<TKVElementTypeBookData> AData, QWidget *AParent)
    : TfrmBook(new T_frmElementType(AHost, std::move(AData)), AParent)
{
}

T_frmElementType *TfrmElementType::ElementTypeFrame() const
{
    // Safe because the constructor always passes a T_frmElementType as the frame.
    return static_cast<T_frmElementType *>(Frame());
}

void TfrmElementType::FollowRecordChange(const QString &ABookKind, quint32 ADBId, quint32 AId,
                                         TKVItemActionType AActionType)
{
    // Only parameter changes are passed to the frame; other book kinds are ignored.
    if (ABookKind == TKVParamBookData::Kind())
        ElementTypeFrame()->FollowParamChange(ADBId, AId, AActionType);
}

// The selector's list is limited to the given class, without base-parameter columns, and opens
// with ASelectDBId and ASelectId preselected.
TfrmSelectElementType::TfrmSelectElementType(TKVBookHost &AHost, quint32 ASelectDBId, quint32 ASelectId,
                                             quint32 AETClassDBId, quint32 AETClassId, QWidget *AParent)
    : TfrmSelectBook(new T_frmElementType(AHost, TKVElementTypeBookData::CreateOnClass(AETClassDBId, AETClassId, false)),
                     ASelectDBId, ASelectId, AParent)
{
}

namespace {

// Makes, initialises, registers and shows a list window; its caption is
// that of its mode, with the class or maker name read by the load.
QWidget *OpenListWindow(TKVBookHost &AHost, const TKVWindowKey &AKey, std::unique_ptr<TKVElementTypeBookData> AData)
{
    auto *window = new TfrmElementType(AHost, std::move(AData));
    // Init runs before the caption is read, because the caption uses the class or maker name that
    // the load fills in.
    window->Init();
    window->setWindowTitle(window->Frame()->Data().WindowCaption());
    // Registered under AKey before it is shown, so the next lookup with the same key finds this
    // window.
    AHost.Registry().Register(AKey, window);
    AHost.ShowChild(window);
    window->ApplyRememberedSize();
    return window;
}

// The open list window whose frame answers true, brought to the front.
QWidget *ActivateOpen(TKVBookHost &AHost, const std::function<bool(const T_frmElementType &)> &AMatches)
{
    // Brings the first matching list window to the front. Windows of this kind that are not
    // TfrmElementType are skipped.
    const QList<QWidget *> windows = AHost.Registry().WindowsOfKind(KVElementTypeWindowKind());
    for (QWidget *window : windows) {
        auto *list = qobject_cast<TfrmElementType *>(window);
        if (list && AMatches(*list->ElementTypeFrame())) {
            TKVWindowRegistry::BringToFront(window);
            return window;
        }
    }
    return nullptr;
}

QWidget *OpenSearch(TKVBookHost &AHost, TKVElementTypeListSelectDataMode AMode, const QString &AFindStr)
{
    if (!AHost.Dm().GetDBConnected())
        return nullptr;
    // The key is made from the mode and the search text, so repeating a search brings back its
    // open window instead of opening a new one.
    const TKVWindowKey key{KVElementTypeWindowKind(), int(AMode), TKVWindowKey::TextOwner(AFindStr)};
    if (QWidget *open = AHost.Registry().Activate(key))
        return open;
    return OpenListWindow(AHost, key,
                          AMode == etsdmOnMarking ? TKVElementTypeBookData::CreateOnMarking(AFindStr)
                                                  : TKVElementTypeBookData::CreateOnTypeName(AFindStr));
}

} // namespace

QWidget *KVOpenElementTypesByName(TKVBookHost &AHost, const QString &AFindStr)
{
    return OpenSearch(AHost, etsdmOnElementTypeName, AFindStr);
}

QWidget *KVOpenElementTypesByMarking(TKVBookHost &AHost, const QString &AFindStr)
{
    return OpenSearch(AHost, etsdmOnMarking, AFindStr);
}

QWidget *KVOpenElementTypesByClass(TKVBookHost &AHost, quint32 AETClassDBId, quint32 AETClassId,
                                   bool AViewBaseParam)
{
    if (!AHost.Dm().GetDBConnected())
        return nullptr;
    // A class list of either view is reused, with or without base parameters. AViewBaseParam only
    // affects a window opened new.
    QWidget *open = ActivateOpen(AHost, [&](const T_frmElementType &AFrame) {
        const TKVElementTypeListSelectDataMode mode = AFrame.ListSelectDataMode();
        return (mode == etsdmOnClass || mode == etsdmOnClassWithBaseParam) && AFrame.ETClassDBId() == AETClassDBId
               && AFrame.ETClassId() == AETClassId;
    });
    if (open)
        return open;
    const TKVElementTypeListSelectDataMode mode = AViewBaseParam ? etsdmOnClassWithBaseParam : etsdmOnClass;
    const TKVWindowKey key{KVElementTypeWindowKind(), int(mode), TKVWindowKey::CatalogueOwner(AETClassDBId, AETClassId)};
    return OpenListWindow(AHost, key, TKVElementTypeBookData::CreateOnClass(AETClassDBId, AETClassId, AViewBaseParam));
}

QWidget *KVOpenElementTypesByMaker(TKVBookHost &AHost, quint32 AMakerDBId, quint32 AMakerId)
{
    if (!AHost.Dm().GetDBConnected())
        return nullptr;
    const TKVWindowKey key{KVElementTypeWindowKind(), int(etsdmOnMaker),
                           TKVWindowKey::CatalogueOwner(AMakerDBId, AMakerId)};
    if (QWidget *open = AHost.Registry().Activate(key))
        return open;
    return OpenListWindow(AHost, key, TKVElementTypeBookData::CreateOnMaker(AMakerDBId, AMakerId));
}

QWidget *KVOpenElementTypesByParamSearch(TKVBookHost &AHost, const TKVParamSearchList *AParamSearchList)
{
    if (!AHost.Dm().GetDBConnected())
        return nullptr;
    // Every search is a window of its own: its key is never asked for again.
    static quint64 searches = 0;
    // The counter is never reset, so each key is new and a new window always opens.
    const TKVWindowKey key{KVElementTypeWindowKind(), int(etsdmOnParamSearch), QString::number(++searches)};
    return OpenListWindow(AHost, key, TKVElementTypeBookData::CreateOnParamSearch(AParamSearchList));
}

TKVSelectedItemDBData KVSelectElementType(TKVBookHost &AHost, quint32 ASelectDBId, quint32 ASelectId,
                                          quint32 AETClassDBId, quint32 AETClassId, QWidget *AParent)
{
    // Without a database connection, returns a default-constructed result without showing the
    // dialog.
    if (!AHost.Dm().GetDBConnected())
        return TKVSelectedItemDBData();
    // A modal dialog on the stack. Its parent falls back to the host's dialog parent, and its
    // result is read after exec returns.
    TfrmSelectElementType dialog(AHost, ASelectDBId, ASelectId, AETClassDBId, AETClassId,
                                 AParent ? AParent : AHost.DialogParent());
    dialog.exec();
    return dialog.Result();
}
