#pragma once

#include "books/frmBook.h"
#include "books/frmBookWindow.h"

class TfrmBookEdit;
class TKVBaseParamBookData;

// The base parameters of one class: the list frame, the book window (one per
// class) and the select dialog. Besides the family's actions the frame
// rewrites UPID and unit into the parameters bound to the selected base
// parameter ("Дополнительные функции" of the pop-up menu).
class T_frmBaseParam : public T_frmBook
{
    Q_OBJECT
public:
    T_frmBaseParam(TKVBookHost &AHost, quint32 AClassDBId, quint32 AClassId, QWidget *AParent = nullptr);

    TKVBaseParamBookData &BaseParamData() const;
    quint32 GetBPClassDBId() const;
    quint32 GetBPClassId() const;
    // Empty until loaded, and when the class is missing.
    QString GetBPClassName() const;

    // Rewrites the UPID and unit of the listed base parameter into the
    // parameters bound to it that carry its unit; answers how many changed,
    // or -1 when nothing ran (no such row, a read-only database, a database
    // error, already shown).
    int ParamUpdateUPIDAndUnit(quint32 ABaseParamDBId, quint32 ABaseParamId);
    // The menu action on the selected row: the rewrite, then "Записи не были
    // обновлены" or "Обновлено записей: %d".
    void UpdateUPIDAndUnitInBoundParams();

    static QString ExtraFunctionsMenu() { return QStringLiteral("Дополнительные функции"); }
    static QString UpdateUPIDAndUnitText()
    {
        return QStringLiteral("&Обновить UPID и единицу измерения во всех связанных параметрах");
    }

protected:
    void OpenCard(quint32 ADBId, quint32 AId, bool ACopy) override;
    void AddExtraActions() override;
};

// The window of a class's base parameters, captioned "<class> - Базовые
// параметры". It closes with its class.
class TfrmBaseParam : public TfrmBook, public IKVRecordDependent
{
    Q_OBJECT
public:
    TfrmBaseParam(TKVBookHost &AHost, quint32 AClassDBId, quint32 AClassId, QWidget *AParent = nullptr);

    T_frmBaseParam *BaseParamFrame() const;
    bool DependsOnRecord(const QString &ABookKind, quint32 ADBId, quint32 AId) const override;
};

class TfrmSelectBaseParam : public TfrmSelectBook
{
    Q_OBJECT
public:
    TfrmSelectBaseParam(TKVBookHost &AHost, quint32 AClassDBId, quint32 AClassId, quint32 ASelectDBId,
                        quint32 ASelectId, QWidget *AParent = nullptr);
};

// The registry kinds of the base parameter windows.
inline QString KVBaseParamWindowKind() { return QStringLiteral("TfrmBaseParam"); }
inline QString KVBaseParamCardKind() { return QStringLiteral("TfrmBaseParamEdit"); }

// Opens the base parameters of the class, or brings the open window of that
// class to the front.
QWidget *KVOpenReferenceBook_BaseParams(TKVBookHost &AHost, quint32 AClassDBId, quint32 AClassId);
// Opens the card of a base parameter (or brings its open card to the front),
// the card of a new base parameter of the class (AId 0), or a card copied
// from the base parameter (ACreateCopyFlag). A new base parameter's class
// must exist: otherwise "Object DBID:%d, ID:%d not found in DataBase" is
// shown and no card opens.
TfrmBookEdit *KVOpenBaseParamCard(TKVBookHost &AHost, quint32 ADBId, quint32 AId, bool ACreateCopyFlag,
                                  quint32 AClassDBId, quint32 AClassId);
// Runs the select dialog of the class's base parameters with (ASelectDBId,
// ASelectId) preselected; Select is false when it was cancelled.
TKVSelectedItemDBData KVSelectBaseParam(TKVBookHost &AHost, quint32 AClassDBId, quint32 AClassId,
                                        quint32 ASelectDBId, quint32 ASelectId, QWidget *AParent = nullptr);
