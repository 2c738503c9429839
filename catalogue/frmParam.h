#pragma once

#include "books/frmBook.h"
#include "books/frmBookWindow.h"

class TfrmBookEdit;
class TKVParamBookData;

// The parameters of one element type: the list frame of the parameters
// window. Besides the family's actions it adds a parameter based on a base
// parameter of the element type's class ("&Добавить на основе базового
// параметра...", in the pop-up menu and as the drop-down of "Добавить").
class T_frmParam : public T_frmBook
{
    Q_OBJECT
public:
    T_frmParam(TKVBookHost &AHost, quint32 AElementTypeDBId, quint32 AElementTypeId, QWidget *AParent = nullptr);

    TKVParamBookData &ParamData() const;
    quint32 ElementTypeDBId() const;
    quint32 ElementTypeId() const;
    // Empty until loaded, and when the element type is missing.
    QString ElementTypeName() const;
    quint32 ElementTypeClassDBId() const;
    quint32 ElementTypeClassId() const;

    // Chooses a base parameter of the element type's class, then opens the
    // card of a new parameter based on it.
    void NewItemOnBaseParam();
    QAction *NewOnBaseParamAction() const { return FActNewOnBaseParam; }

    static QString NewOnBaseParamText() { return QStringLiteral("&Добавить на основе базового параметра..."); }

protected:
    void OpenCard(quint32 ADBId, quint32 AId, bool ACopy) override;
    void AddExtraActions() override;

private:
    QAction *FActNewOnBaseParam = nullptr;
};

// The parameters window of an element type, captioned "<name> - Параметры".
// It closes with its element type.
class TfrmParam : public TfrmBook, public IKVRecordDependent
{
    Q_OBJECT
public:
    TfrmParam(TKVBookHost &AHost, quint32 AElementTypeDBId, quint32 AElementTypeId, QWidget *AParent = nullptr);

    T_frmParam *ParamFrame() const;
    bool DependsOnRecord(const QString &ABookKind, quint32 ADBId, quint32 AId) const override;
};

// The registry kinds of the parameter windows.
inline QString KVParamWindowKind() { return QStringLiteral("TfrmParam"); }
inline QString KVParamCardKind() { return QStringLiteral("TfrmParamEdit"); }

// Opens the parameters window of the element type, or brings its open
// window to the front.
QWidget *KVOpenReferenceBook_Params(TKVBookHost &AHost, quint32 AElementTypeDBId, quint32 AElementTypeId);
// Opens the card of a parameter (or brings its open card to the front), the
// card of a new parameter of the element type (AId 0; based on the base
// parameter ABaseParamDBId, ABaseParamId when that is not 0, 0), or a card
// copied from the parameter (ACreateCopyFlag).
TfrmBookEdit *KVOpenParamCard(TKVBookHost &AHost, quint32 ADBId, quint32 AId, bool ACreateCopyFlag,
                              quint32 ABaseParamDBId, quint32 ABaseParamId, quint32 AElementTypeDBId,
                              quint32 AElementTypeId);
