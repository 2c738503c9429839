#pragma once

#include "books/core/BookData.h"
#include "catalogue/core/ValueMagnitude.h"
#include "model/CatalogueLists.h"
#include "model/ParamSearchList.h"

#include <QHash>
#include <QSet>
#include <functional>
#include <memory>
#include <vector>

class IKVProgress;
class TKVQuery;

// The parametric search, which the search supplies when the program starts
// (KVInstallParamSearchStatement): the element type list in the parametric
// search mode takes its rows from it. Prepare reads what the search of the
// conditions needs (the units of their quantities) in the list's unit of
// work, once per load, and answers either the keys of the element types
// passing the conditions, found already (FoundKeys not null: the list reads
// the rows of the class and keeps those), or a statement to join: Sql
// answers a SELECT of ELEMENTTYPEDBID and ELEMENTTYPEID, one row per element
// type passing the conditions; Bind binds its parameters (named so that
// they do not clash with the list's own) on a query that holds it, and only
// those it holds.
class IKVParamSearchStatement
{
public:
    virtual ~IKVParamSearchStatement() = default;
    virtual const QSet<TKVPKey> *FoundKeys() const { return nullptr; }
    virtual QString Sql() const = 0;
    virtual void Bind(TKVQuery &AQuery) const = 0;
};
struct TKVParamSearchStatement
{
    std::function<std::shared_ptr<const IKVParamSearchStatement>(TKVWork &, const TKVParamSearchList &)> Prepare;
};
TKVParamSearchStatement &KVParamSearchStatement();

// The element type list (T_ELEMENT_TYPE) of one window: the rows of one
// display mode, the base parameters of the class with one extra column each
// (modes etsdmOnClassWithBaseParam and etsdmOnParamSearch) and, in the
// parametric search, the window's own copy of the criteria. Every load of
// the parametric search runs the search (KVParamSearchStatement) on that
// copy: its statement joined to the element types of the class, or the
// rows of the class whose keys it found; without criteria the list holds
// the whole class. An element type re-read after an
// edit is tested against the criteria on its own values (TestParamOnPS,
// which agrees with the statement) and hidden when it no longer passes.
//
// Columns: "Наименование", "Маркировка", "Описание", "Корпус",
// "Производитель", then one per base parameter in base parameter list
// order; the column set follows the base parameters read by the last load.
// The fixed columns sort as text, the base parameter columns by magnitude
// (skMagnitude: the first number of a cell in the base unit of the unit it
// is written in, the column's unit for a number without one). With the
// option PrefixedValues (taken at every load) the cells show their values
// with prefixes (KVBaseParamCell).
//
// The name and marking modes compare the search pattern (KVSearchPattern)
// with the column through KVSearchColumn, "LIKE :VAR_FINDSTR ESCAPE
// :VAR_ESCAPESYMBOL": a text with wildcards is a pattern of the whole value,
// any other text is found anywhere in it; letter case aside, Ё as Е.
// The parameter values of the base parameter modes are read with one
// statement per block of base parameters (their keys bound), never one per
// element type, and attached to the records by key.
class TKVElementTypeBookData : public TKVBookData
{
public:
    static QString Kind() { return QStringLiteral("ElementType"); }
    // Number of the fixed columns; base parameter columns follow them.
    static constexpr int FixedColumnCount = 5;

    static std::unique_ptr<TKVElementTypeBookData> CreateOnTypeName(const QString &ATypeNameStr);
    static std::unique_ptr<TKVElementTypeBookData> CreateOnMarking(const QString &AMarkingStr);
    static std::unique_ptr<TKVElementTypeBookData> CreateOnClass(quint32 AETClassDBId, quint32 AETClassId,
                                                                 bool AViewBaseParam);
    static std::unique_ptr<TKVElementTypeBookData> CreateOnMaker(quint32 AMakerDBId, quint32 AMakerId);
    // The criteria are copied (a null list gives an empty one): the caller
    // may free its own.
    static std::unique_ptr<TKVElementTypeBookData> CreateOnParamSearch(const TKVParamSearchList *AParamSearchList);

    // ---- the family's facts
    QString BookKind() const override { return Kind(); }
    // The caption of the mode; the class or maker name as read by the last
    // load.
    QString WindowCaption() const override;
    QString SelectCaption() const override { return QStringLiteral("Выбор типа элемента"); }
    QString HelpTopic() const override { return QStringLiteral("RBElementType"); }
    QList<TKVBookColumn> Columns() const override;
    TKVLocalConfigKey LocalConfigKey(bool ASelect) const override;
    QSize DefaultSize() const override { return QSize(620, 180); }
    QSize SelectMinimumApplied() const override { return QSize(300, 180); }
    int SelectCreateWidth() const override { return 620; }
    QString ExportTitle() const override;

    // ---- rows
    int Count() const override { return FElementTypeList->Count(); }
    TKVPKey Key(int ARow) const override { return FElementTypeList->Items(ARow)->PKey(); }
    quint32 RowDBId(int ARow) const override { return FElementTypeList->Items(ARow)->DBId(); }
    quint32 RowId(int ARow) const override { return FElementTypeList->Items(ARow)->Id(); }
    int IndexOfKey(TKVPKey AKey) const override { return FElementTypeList->FindIndexByPKey(AKey); }
    QString Cell(int ARow, int AColumn) const override;
    TKVMagnitudeReader MagnitudeReader(int AColumn) const override;
    int RowImageList() const override;
    int RowImageIndex(int ARow) const override { return FElementTypeList->Items(ARow)->ElementTypeIconId(); }
    bool RowShowing(int ARow) const override { return FElementTypeList->Items(ARow)->Showing(); }

    // ---- reading and changing
    // Reads the mode's criterion name (class or maker; a missing one is
    // reported as "Object DBID:%d, ID:%d not found in DataBase" and loading
    // goes on), the rows of the mode, and in the base parameter modes the
    // base parameters and the parameter values, in one unit of work.
    bool LoadData(TdmMain &ADm, IKVProgress &AProgress) override;
    // Re-reads the one element type under the mode's condition, and its
    // parameter values in the base parameter modes; brNotFound when it no
    // longer belongs to the window's selection. A record that is found but
    // fails the parametric criteria stays in the list with Showing false.
    TKVBookResult ReloadOne(TdmMain &ADm, quint32 ADBId, quint32 AId, bool *AAppended) override;
    bool RemoveByKey(TKVPKey AKey) override { return FElementTypeList->DeleteByPKey(AKey); }
    void Clear() override;
    QStringList DeleteReferenceTests() const override;
    QString DeleteSql() const override;
    // Deletes as every book does and takes the element type off the count
    // of its class that the connection keeps (KVClassCounts).
    TKVBookResult DeleteRecord(TdmMain &ADm, quint32 ADBId, quint32 AId) const override;

    // Binds the parameters of an element type that carry a UPID but no base
    // parameter to the base parameter of the element type's class with the
    // same UPID (letter case ignored) and the same unit (or both none);
    // parameters whose flag has mask 4 set are never bound, and only
    // parameters of the record origin the options allow (NSIMod, BLIMod)
    // are touched. AElementTypeId 0 rebinds every element type of the
    // list, all in one transaction. Answers the number of parameter rows
    // that got a base parameter; 0 without a connection, with an empty list
    // or when changes are refused (option ReadOnly, read-only database).
    // *AOk (when given) is false after a database error (shown; everything
    // rolled back).
    quint32 ParamRebinding(TdmMain &ADm, IKVProgress &AProgress, quint32 AElementTypeDBId, quint32 AElementTypeId,
                           bool *AOk = nullptr);

    // ---- the mode and its criterion
    TKVElementTypeListSelectDataMode ListSelectDataMode() const { return FElementTypeList->ListSelectDataMode(); }
    bool BaseParamMode() const { return bool(FBPList); }
    quint32 ETClassDBId() const { return FElementTypeList->ETClassDBId(); }
    quint32 ETClassId() const { return FElementTypeList->ETClassId(); }
    const QString &ETClassName() const { return FElementTypeList->ETClassName(); }
    quint32 MakerDBId() const { return FElementTypeList->MakerDBId(); }
    quint32 MakerId() const { return FElementTypeList->MakerId(); }
    const QString &MakerName() const { return FElementTypeList->MakerName(); }
    const QString &ElementTypeNameStr() const { return FElementTypeList->TypeNameStr(); }
    const QString &ElementMarkingStr() const { return FElementTypeList->MarkingStr(); }
    // The upper-cased LIKE pattern of the name and marking modes.
    const QString &SQLPatternStr() const { return FtmpSQLPatternStr; }

    const TKVElementTypeList &ElementTypeList() const { return *FElementTypeList; }
    // The base parameters of the columns; nullptr outside the base
    // parameter modes.
    const TKVBaseParamList *BPList() const { return FBPList.get(); }
    // The criteria of the parametric search; nullptr in the other modes.
    const TKVParamSearchList *ParamSearchList() const { return FParamSearchList.get(); }
    // The base parameter of a column, or nullptr for a fixed column.
    const TKVBaseParam *ColumnBaseParam(int AColumn) const;

    // The number of parameter values the last load attached to records.
    int LoadedParamCount() const { return FLoadedParamCount; }

    // The parametric search with criteria whose element types were found
    // before the rows are read (by the last load): the keys kept, else
    // null.
    const QSet<TKVPKey> *SearchFoundKeys() const;

    // Whether the record's value of the criterion's base parameter passes
    // the criterion, by magnitude as the search statement tests it: the
    // criterion is in its base parameter's unit (as the last load read the
    // base parameters), each value in its own unit (KVConditionShift).
    bool TestParamOnPS(const TKVElementType &ARecord, const TKVParamSearchData &ACriterion) const;

protected:
    QString CountSql() const override;
    QString SelectAllSql() const override;
    QString SelectOneSql() const override;
    void ResolveColumns(const TKVQuery &AQuery) override;
    bool StoreRow(const TKVQuery &AQuery, TKVRowStore AStore) override;
    // The parameters of the mode's condition (ModeCondition).
    void BindSelection(TKVQuery &AQuery) const override;

private:
    explicit TKVElementTypeBookData(std::unique_ptr<TKVElementTypeList> AList);

    // The mode's condition on T_ELEMENT_TYPE, with or without the TET.
    // qualifier; BindSelection binds its parameters.
    QString ModeCondition(bool AQualified) const;
    bool ModeHasCondition() const;
    // The parametric search with criteria, and a search statement to run.
    bool SearchesByStatement() const;
    // The parametric search over the class and its descendants.
    bool SearchesSubclasses() const;
    // Reads the descendants of the class (FSubclasses) and the base
    // parameters of theirs that stand for a column (FAliases).
    void ReadSubclasses(TKVWork &AWork);
    // Drops the criteria whose base parameter the last ReadBaseParams did
    // not find.
    void DropMissingCriteria();
    // ReadRows of the class keeping only the rows with a found key (the
    // progress sized by the keys); answers the rows of the class read.
    int ReadFoundRows(TKVWork &AWork, IKVProgress &AProgress, const QSet<TKVPKey> &AKeys);
    // The search statement joined to T_ELEMENT_TYPE TET (a FROM clause).
    QString SearchJoin() const;
    // The class whose base parameters make the columns: the list's class,
    // or the class of the criteria.
    quint32 BPClassDBId() const;
    quint32 BPClassId() const;

    bool ReadCriterionName(TKVWork &AWork, quint32 *AMissingDBId, quint32 *AMissingId);
    void ReadBaseParams(TKVWork &AWork);
    void ReadUnitPrefixes(TKVWork &AWork);
    // Reads the values of the base parameters for all element types, or for
    // the one with the key (AId not 0), and attaches them.
    int ReadParamValues(TKVWork &AWork, IKVProgress *AProgress, quint32 AElementTypeDBId, quint32 AElementTypeId);
    // The same for the element types loaded, read by their keys in blocks.
    int ReadParamValuesOfRows(TKVWork &AWork, IKVProgress *AProgress);
    // Attaches the values of the rows of AQuery (KSelectParamValues) to the
    // records of the list; ARows counts the rows read for the progress.
    int AttachParamValues(TKVQuery &AQuery, IKVProgress *AProgress, int &ARows);
    // Showing of a record after its parameters were read: the parametric
    // criteria combined as the union says.
    void ApplyParamSearch(TKVElementType &ARecord) const;

    std::unique_ptr<TKVElementTypeList> FElementTypeList;
    std::unique_ptr<TKVBaseParamList> FBPList;
    std::unique_ptr<TKVParamSearchList> FParamSearchList;
    QString FtmpSQLPatternStr;
    QHash<TKVPKey, QString> FUnitPrefixes;
    int FLoadedParamCount = 0;
    // The search statement prepared by the last load of the parametric
    // search (null without criteria or without a statement supplied).
    std::shared_ptr<const IKVParamSearchStatement> FSearchStatement;
    bool FPrefixedValues = false;
    // The descendants of the searched class, breadth first (subclass mode).
    std::vector<TKVPKey> FSubclasses;
    // A descendant's base parameter shown in a column: the column's base
    // parameter, and the descendant's unit for values stored without one.
    struct TColumnAlias
    {
        TKVPKey Column = 0;
        quint32 UnitDBId = 0;
        quint32 UnitId = 0;
        QString UnitPrefix;
    };
    QHash<TKVPKey, TColumnAlias> FAliases;
    std::vector<TKVPKey> FAliasKeys; // in reading order

    // The columns of the statement rows are stored from.
    struct TColumns
    {
        TKVKeyFields Key;
        TKVField ClassDBId, ClassId, CaseDBId, CaseId, MakerDBId, MakerId;
        TKVField TypeName, Marking, Description, Created, Updated, Replicated;
        TKVField ClassIcon, ClassName, CaseName, MakerName;
    } FColumns;
};

// The first line of a description as the list shows it: when the text
// holds a line break that is not its last character, the text before the
// first line break followed by "..."; else the whole text.
QString KVElementTypeDescriptionLine(const QString &ADescription);

// The text of a base parameter column's cell for a parameter value: the
// value as the parameter value display writes it under the base
// parameter's select value type, with the parameter's own unit symbol
// unless the parameter has no unit or the unit of the base parameter (which
// the column caption carries).
QString KVBaseParamCellText(const TKVBaseParam &ABaseParam, const TKVElementTypeParam &AParam);

// The same with the values shown with prefixes when APrefixed
// (KVPrefixedParamValueText; the unit written unless it is the base
// parameter's). Unit is the symbol the numbers are written in; empty for a
// parameter without a unit (its numbers read in the column's unit).
TKVPrefixedParamText KVBaseParamCell(const TKVBaseParam &ABaseParam, const TKVElementTypeParam &AParam,
                                     bool APrefixed);

// The caption of a base parameter column: "name (unit symbol)", or the name
// without a unit; " *" appended for a criterion of the parametric search.
QString KVBaseParamColumnCaption(const TKVBaseParam &ABaseParam);

// A criterion of the parametric search in words: "равно 5", "от 1 до 2",
// "содержит \" abc \"", "содержит любое значение" and the like; numbers in
// the general format of the parameter value display.
QString KVParamSearchCriterionText(const TKVParamSearchData &ACriterion);

// The four lines of the information pop-up of a base parameter column: the
// caption (KVBaseParamColumnCaption), the description, the caption of the
// select value type, and the last criterion on the base parameter in words
// (empty when it is none).
QStringList KVBaseParamInfoLines(const TKVBaseParam &ABaseParam, const TKVParamSearchList *AParamSearchList);
