/*
 * Builds and fills a read-only summary window for one element type. Each button in the exclusive
 * tool bar group has the id of its page, and that id is also the page's index in the stacked
 * widget. The general page holds caption labels and a picture area; the parameter-to-replacement
 * pages hold sortable tree lists, and the projects page is an empty placeholder. LoadData reads
 * everything in one read and then fills the labels, picture and lists. FollowRecordChange calls it
 * again when the element type or one of its parameters changes. The opener loads data before it
 * applies the stored column widths, and those widths are stored once when the window closes.
 */
#include "catalogue/frmElementTypeSummary.h"

#include "books/BookHost.h"
#include "books/PictureArea.h"
#include "catalogue/core/ElementTypeBook.h"
#include "catalogue/core/ParamBook.h"
#include "catalogue/frmReplacements.h"
#include "core/KVMessageService.h"
#include "core/KVUnitOfWork.h"
#include "core/dmMain.h"
#include "books/core/RBLocalConfig.h"
#include "widgets/KVWindowRegistry.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QResizeEvent>
#include <QStackedWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// A text field of the general page: a text wider than the field gets the
// whole text as its hint.
class TSummaryField : public QLabel
{
public:
    using QLabel::QLabel;
    // Sets the text and then recomputes the hint, because whether the text fits depends on the new
    // text.
    void SetFieldText(const QString &AText)
    {
        setText(AText);
        UpdateHint();
    }

protected:
    // The field's width follows the window, so a text that fitted may now be cut, or the reverse.
    void resizeEvent(QResizeEvent *AEvent) override
    {
        QLabel::resizeEvent(AEvent);
        UpdateHint();
    }

private:
    void UpdateHint()
    {
        // Compares the text's pixel width with the width available inside the frame. For example,
        // a 300 px text in a 200 px field gets the whole text as its tooltip, and a fitting text
        // clears the tooltip.
        const bool wider = fontMetrics().horizontalAdvance(text()) > contentsRect().width();
        setToolTip(wider ? text() : QString());
    }
};

// Rows that sort by the number of one column (pin numbers, prices), and
// by magnitude in the page's column of values of quantities (equal ones
// keep their order: the tree sorts stably).
class TSummaryItem : public QTreeWidgetItem
{
public:
    // A column of -1 means the row has no numeric or magnitude column; the magnitude matters only
    // for the magnitude column.
    TSummaryItem(const QStringList &ATexts, int ANumericColumn, int AMagnitudeColumn = -1,
                 const TKVMagnitude &AMagnitude = TKVMagnitude())
        : QTreeWidgetItem(ATexts), FNumericColumn(ANumericColumn), FMagnitudeColumn(AMagnitudeColumn),
          FMagnitude(AMagnitude) {}

    // The column being compared is the tree's current sort column; an item outside a tree compares
    // by column 0.
    bool operator<(const QTreeWidgetItem &AOther) const override
    {
        const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
        if (column == FMagnitudeColumn)
            return KVCompareMagnitudes(FMagnitude, static_cast<const TSummaryItem &>(AOther).FMagnitude) < 0;
        if (column == FNumericColumn) {
            bool okA = false, okB = false;
            // A decimal comma becomes a dot before parsing, so "1,5" reads as 1.5.
            const double a = QString(text(column)).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&okA);
            const double b = QString(AOther.text(column)).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&okB);
            // Any text that does not parse as a number counts like an empty cell, so "n/a" also
            // sorts before "3".
            if (okA != okB)
                return !okA; // empty cells first
            // When both cells parse, they compare as numbers, so "9" sorts before "10". A plain
            // text comparison would put "10" first.
            if (okA)
                return a < b;
        }
        // Other columns, and numeric cells where neither value parses, use the base item
        // comparison.
        return QTreeWidgetItem::operator<(AOther);
    }

private:
    int FNumericColumn;
    int FMagnitudeColumn;
    TKVMagnitude FMagnitude;
};

} // namespace

TfrmElementTypeSummary::TfrmElementTypeSummary(TKVBookHost &AHost, quint32 ADBId, quint32 AId, QWidget *AParent)
    : TKVDataWindow(AParent), FHost(AHost), FElementTypeDBId(ADBId), FElementTypeId(AId)
{
    setObjectName(QStringLiteral("frmElementTypeSummary"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Сводная информация"));
    resize(720, 480);

    auto *layout = new QVBoxLayout(this);
    auto *bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("SummaryToolBar"));
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    FButtons = new QButtonGroup(this);
    FButtons->setExclusive(true);
    const QStringList captions = {QStringLiteral("Общ. информ."), QStringLiteral("Параметры"),
                                  QStringLiteral("Выводы"),       QStringLiteral("Наличие"),
                                  QStringLiteral("Поставщики"),   QStringLiteral("Аналоги"),
                                  QStringLiteral("Замены в наличии"), QStringLiteral("Проекты")};
    // The loop index is both the button's group id and the page's stacked index, so the two stay
    // aligned.
    for (int page = 0; page < spCount; ++page) {
        auto *button = new QToolButton(bar);
        button->setText(captions.at(page));
        button->setCheckable(true);
        button->setAutoRaise(true);
        // Only the general page can be chosen until LoadData enables the pages that were read.
        button->setEnabled(page == spGeneral);
        if (page == spProjects)
            button->setToolTip(QStringLiteral("Использование в проектах"));
        if (page == spReplacements)
            button->setToolTip(QStringLiteral("Аналоги, которые есть в наличии; лучшая замена первой"));
        bar->addWidget(button);
        FButtons->addButton(button, page);
    }
    layout->addWidget(bar);

    FPages = new QStackedWidget(this);
    layout->addWidget(FPages, 1);

    // The general page: the texts on the left, the picture on the right.
    auto *general = new QWidget(FPages);
    auto *generalLayout = new QHBoxLayout(general);
    auto *form = new QFormLayout;
    // The two uncaptioned rows that follow hold the case's description and the case line under the
    // case name.
    FClass = AddField(form, QStringLiteral("Класс"));
    FTypeName = AddField(form, QStringLiteral("Наименование"));
    FDescription = AddField(form, QStringLiteral("Описание"));
    FMarking = AddField(form, QStringLiteral("Маркировка"));
    FCaseName = AddField(form, QStringLiteral("Корпус"));
    FCaseDescription = AddField(form, QString());
    FCaseLine = AddField(form, QString());
    FMaker = AddField(form, QStringLiteral("Производитель"));
    // The texts take two thirds of the width; the picture column, its
    // buttons one above the other, the rest.
    generalLayout->addLayout(form, 2);
    auto *pictureColumn = new QVBoxLayout;
    FPicture = new TKVPictureArea(FHost.Messages(), general);
    FPicture->SetReadOnly(true);
    pictureColumn->addWidget(FPicture, 1);
    auto *pictureButtons = new QVBoxLayout;
    FElementPictureButton = new QToolButton(general);
    FElementPictureButton->setText(QStringLiteral("Внешний вид типа элемента"));
    FCasePictureButton = new QToolButton(general);
    FCasePictureButton->setText(QStringLiteral("Внешний вид корпуса"));
    // The two picture buttons start disabled; LoadData enables each one only when its picture is
    // not empty.
    for (QToolButton *button : {FElementPictureButton, FCasePictureButton}) {
        button->setCheckable(true);
        button->setEnabled(false);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        pictureButtons->addWidget(button);
    }
    pictureColumn->addLayout(pictureButtons);
    generalLayout->addLayout(pictureColumn, 1);
    connect(FElementPictureButton, &QToolButton::clicked, this, [this] { ShowPicture(true); });
    connect(FCasePictureButton, &QToolButton::clicked, this, [this] { ShowPicture(false); });
    FPages->addWidget(general);

    // The list holds one entry per page so it can be indexed by TPage; the general and projects
    // entries stay null.
    FLists.resize(spCount);
    for (int page = spParams; page < spCount; ++page) {
        // An empty widget is still added for projects, so that every later stacked index keeps
        // matching its page number.
        if (page == spProjects) {
            FPages->addWidget(new QWidget(FPages));
            continue;
        }
        auto *list = new QTreeWidget(FPages);
        list->setRootIsDecorated(false);
        list->setAlternatingRowColors(true);
        list->setSortingEnabled(true);
        // A list has no columns and no header until FillPage fills it with a loaded page.
        list->setColumnCount(0);
        list->header()->hide();
        FLists[page] = list;
        FPages->addWidget(list);
    }

    connect(FButtons, &QButtonGroup::idClicked, this, [this](int APage) { ShowPage(TPage(APage)); });
    ShowPage(spGeneral);
}

// Makes a caption row whose label uses a font 2 points larger and can be selected with the mouse.
// Its horizontal size policy is Ignored, so a long text does not widen the form: it is cut and
// gets its hint instead.
QLabel *TfrmElementTypeSummary::AddField(QFormLayout *AForm, const QString &ACaption)
{
    auto *field = new TSummaryField(this);
    QFont larger = field->font();
    larger.setPointSizeF(larger.pointSizeF() + 2);
    field->setFont(larger);
    field->setTextInteractionFlags(Qt::TextSelectableByMouse);
    field->setMinimumWidth(40);
    field->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    AForm->addRow(ACaption, field);
    return field;
}

// The cast holds because every field label is made by AddField as a TSummaryField.
void TfrmElementTypeSummary::SetField(QLabel *ALabel, const QString &AText)
{
    static_cast<TSummaryField *>(ALabel)->SetFieldText(AText);
}

// Group ids equal page numbers, so a page maps straight to its button.
QAbstractButton *TfrmElementTypeSummary::PageButton(TPage APage) const
{
    return FButtons->button(APage);
}

TfrmElementTypeSummary::TPage TfrmElementTypeSummary::CurrentPage() const
{
    return TPage(FPages->currentIndex());
}

// Checking the button in the exclusive group unchecks the others, so the tool bar follows pages
// shown from code too.
void TfrmElementTypeSummary::ShowPage(TPage APage)
{
    FPages->setCurrentIndex(APage);
    if (QAbstractButton *button = FButtons->button(APage))
        button->setChecked(true);
}

// Answers null for pages without a list (general, projects) and for numbers out of range.
QTreeWidget *TfrmElementTypeSummary::PageList(TPage APage) const
{
    return APage >= 0 && APage < FLists.size() ? FLists.at(APage) : nullptr;
}

// Both picture buttons end up unchecked when the chosen picture is empty.
void TfrmElementTypeSummary::ShowPicture(bool AElement)
{
    const QByteArray &data = AElement ? FSummary.Header.Image : FSummary.Header.CaseImage;
    FPicture->SetData(data.isEmpty() ? QByteArray() : data);
    FElementPictureButton->setChecked(AElement && !data.isEmpty());
    FCasePictureButton->setChecked(!AElement && !data.isEmpty());
}

// A page that was not loaded gets its button disabled and its list emptied down to no columns. A
// loaded page gets its captions, widths and rows.
void TfrmElementTypeSummary::FillPage(TPage APage, const TKVSummaryPage &AData, int ANumericColumn)
{
    PageButton(APage)->setEnabled(AData.Loaded);
    QTreeWidget *list = FLists.at(APage);
    list->clear();
    if (!AData.Loaded) {
        list->setColumnCount(0);
        list->header()->hide();
        return;
    }
    // The columns exist only for a page with rows.
    list->setColumnCount(AData.Captions.size());
    list->setHeaderLabels(AData.Captions);
    list->header()->show();
    // Widths may be fewer than captions; the columns beyond them keep their default width.
    for (int column = 0; column < AData.Widths.size(); ++column)
        list->setColumnWidth(column, AData.Widths.at(column));
    // With sorting on, each added row would be placed by the current sort column, so sorting stays
    // off while the rows go in.
    list->setSortingEnabled(false);
    for (qsizetype i = 0; i < AData.Rows.size(); ++i) {
        // A row gets a magnitude only when the page has a magnitude column and a magnitude at the
        // row's index. Rows past the end of Magnitudes get none.
        const bool magnitude = AData.MagnitudeColumn >= 0 && i < AData.Magnitudes.size();
        list->addTopLevelItem(new TSummaryItem(AData.Rows.at(i), ANumericColumn,
                                               magnitude ? AData.MagnitudeColumn : -1,
                                               magnitude ? AData.Magnitudes.at(i) : TKVMagnitude()));
    }
    // Rows stay in the order read until the user sorts by a column.
    list->header()->setSortIndicator(-1, Qt::AscendingOrder);
    list->setSortingEnabled(true);
}

// Decides whether a change elsewhere concerns this summary. A change to this element type other
// than a deletion reloads it, so a deleted element type leaves the shown data as it was. A
// parameter change reloads when the parameter's element type is this one.
void TfrmElementTypeSummary::FollowRecordChange(const QString &ABookKind, quint32 ADBId, quint32 AId,
                                                TKVItemActionType AActionType)
{
    bool mine = false;
    if (ABookKind == TKVElementTypeBookData::Kind())
        mine = AActionType != iatDelete && ADBId == FElementTypeDBId && AId == FElementTypeId;
    else if (ABookKind == TKVParamBookData::Kind())
        // A deleted parameter can no longer be traced to its element type:
        // a summary that shows parameters reads them again.
        mine = AActionType == iatDelete
                   ? !FSummary.Params.Rows.isEmpty()
                   : KVReadParamElementType(FHost.Dm(), ADBId, AId) == KVCatalogueKey(FElementTypeDBId, FElementTypeId);
    if (mine)
        LoadData();
}

// Reads into a local summary and replaces FSummary only when the read succeeds, so a failed read
// leaves the shown data unchanged.
bool TfrmElementTypeSummary::LoadData()
{
    TdmMain &dm = FHost.Dm();
    if (!dm.GetDBConnected())
        return false;
    TKVElementTypeSummary summary;
    const QString currency = dm.GetCurrencyName();
    const bool ok = dm.MainWork().Read([&](TKVWork &AWork) {
        KVReadElementTypeSummary(AWork, FElementTypeDBId, FElementTypeId, currency, summary,
                                 dm.Options().PrefixedValues);
    });
    if (!ok)
        return false;
    FSummary = summary;
    const TKVElementTypeSummaryHeader &header = FSummary.Header;
    SetField(FClass, header.ClassName);
    SetField(FTypeName, header.TypeName);
    SetField(FDescription, header.Description);
    SetField(FMarking, header.Marking);
    SetField(FCaseName, header.CaseTypeName);
    SetField(FCaseDescription, header.CaseDescription);
    // The case line is shown only when the header was found; otherwise the row is blank.
    SetField(FCaseLine, header.Found ? header.CaseLine() : QString());
    SetField(FMaker, header.MakerName);
    FElementPictureButton->setEnabled(!header.Image.isEmpty());
    FCasePictureButton->setEnabled(!header.CaseImage.isEmpty());
    // The element type's picture is preferred. For example, with no element picture and a case
    // picture, the argument is false and the case picture shows; with neither, the element side
    // shows empty.
    ShowPicture(!header.Image.isEmpty() || header.CaseImage.isEmpty());

    // The numeric column is 0 for pins and 1 for suppliers; -1 means the page sorts by text and
    // magnitude only.
    FillPage(spParams, FSummary.Params, -1);
    FillPage(spPins, FSummary.Pins, 0);
    FillPage(spAvail, FSummary.Avail, -1);
    FillPage(spSuppliers, FSummary.Suppliers, 1);
    FillPage(spAnalogs, FSummary.Analogs, -1);
    FillPage(spReplacements, FSummary.Replacements, -1);
    // The grade captions are long; the columns take their texts' widths.
    if (FSummary.Replacements.Loaded)
        KVFitReplacementColumns(FLists.at(spReplacements));
    // The projects button follows ProjectLoading rather than Loaded, since that page has no list
    // to fill.
    PageButton(spProjects)->setEnabled(FSummary.ProjectLoading);

    FCardName = header.TypeName + QStringLiteral(" - ") + QStringLiteral("Сводная информация");
    setWindowTitle(FCardName);
    // Every reload returns to the general page.
    ShowPage(spGeneral);
    return true;
}

// Stored list numbers 0 to 4 map through PageOfList to the parameter-to-analogue pages. Other
// numbers, lists without columns and column numbers past a list's column count are skipped. It
// must run after LoadData, because columns exist only then, and a later reload puts back the
// widths the read supplies.
void TfrmElementTypeSummary::LoadRBLocalConfig()
{
    TdmMain &dm = FHost.Dm();
    if (!dm.GetDBConnected() || !dm.Options().LocalConfig)
        return;
    TKVSummaryColumnWidths widths;
    if (!dm.MainWork().Read([&](TKVWork &AWork) { widths = KVReadSummaryColumnWidths(AWork); }))
        return;
    for (auto list = widths.cbegin(); list != widths.cend(); ++list) {
        QTreeWidget *view = list.key() >= 0 && list.key() < 5 ? PageList(PageOfList(list.key())) : nullptr;
        if (!view || view->columnCount() == 0)
            continue;
        for (auto column = list->cbegin(); column != list->cend(); ++column) {
            if (column.key() >= 0 && column.key() < view->columnCount())
                view->setColumnWidth(column.key(), column.value());
        }
    }
}

// Lists are numbered 0 to 4, as in LoadRBLocalConfig. All lists are written in one Write, and
// lists without columns are skipped, so their stored widths stay as they were.
void TfrmElementTypeSummary::SaveRBLocalConfig()
{
    TdmMain &dm = FHost.Dm();
    if (!dm.GetDBConnected() || !dm.Options().LocalConfig || dm.Options().ReadOnlyInForce ||
        dm.GetCurrentDBReadOnly())
        return;
    dm.MainWork().Write([&](TKVWork &AWork) {
        for (int list = 0; list < 5; ++list) {
            QTreeWidget *view = PageList(PageOfList(list));
            if (view->columnCount() == 0)
                continue;
            QList<int> widths;
            for (int column = 0; column < view->columnCount(); ++column)
                widths << view->columnWidth(column);
            KVWriteSummaryColumnWidths(AWork, list, widths);
        }
    });
}

void TfrmElementTypeSummary::closeEvent(QCloseEvent *AEvent)
{
    // The flag makes sure the widths are stored only once, even when the window receives another
    // close event.
    if (!FConfigSaved) {
        FConfigSaved = true;
        SaveRBLocalConfig();
    }
    TKVDataWindow::closeEvent(AEvent);
}

QWidget *KVOpenElementTypeSummary(TKVBookHost &AHost, quint32 ADBId, quint32 AId)
{
    // The key is the summary window kind plus the element type as owner, so each element type has
    // at most one registered summary.
    const TKVWindowKey key{KVElementTypeSummaryWindowKind(), 0, TKVWindowKey::CatalogueOwner(ADBId, AId)};
    if (QWidget *open = AHost.Registry().Activate(key))
        return open;
    auto *window = new TfrmElementTypeSummary(AHost, ADBId, AId);
    // A key with AId 0 is not read at all. The window is deleted before the error is shown, so no
    // window stays open.
    if (AId == 0 || !window->LoadData()) {
        delete window;
        AHost.Messages().ShowMessage(QString::asprintf("Object DBID:%u, ID:%u not found in DataBase", ADBId, AId),
                                     mtError, mbOK);
        return nullptr;
    }
    // Stored widths are applied only after LoadData has created the columns, which is the order
    // LoadRBLocalConfig needs.
    window->LoadRBLocalConfig();
    // Once registered, a later call with the same key activates this window instead of making a
    // new one.
    AHost.Registry().Register(key, window);
    AHost.ShowChild(window);
    return window;
}
