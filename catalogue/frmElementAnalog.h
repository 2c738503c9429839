#pragma once

#include "books/frmBook.h"
#include "books/frmBookWindow.h"

class TfrmBookEdit;
class TKVElementAnalogBookData;

// The analogue statements of one primary element type: the list frame of
// the analogues window. Enter opens the card directly. "Замены в наличии..."
// shows the analogues of the primary element type that are in stock.
class T_frmElementAnalog : public T_frmBook
{
    Q_OBJECT
public:
    T_frmElementAnalog(TKVBookHost &AHost, quint32 APrimaryElementTypeDBId, quint32 APrimaryElementTypeId,
                       QWidget *AParent = nullptr);

    TKVElementAnalogBookData &ElementAnalogData() const;
    quint32 PrimaryElementTypeDBId() const;
    quint32 PrimaryElementTypeId() const;
    // Empty until loaded, and when the element type is missing.
    QString PrimaryElementTypeName() const;

    QAction *ReplacementsAction() const { return FActReplacements; }
    void ShowReplacements();

protected:
    void OpenCard(quint32 ADBId, quint32 AId, bool ACopy) override;
    void AddExtraActions() override;

private:
    QAction *FActReplacements = nullptr;
};

// The analogues window of an element type, captioned "<name> - Аналоги
// элемента". It closes with its element type.
class TfrmElementAnalog : public TfrmBook, public IKVRecordDependent
{
    Q_OBJECT
public:
    TfrmElementAnalog(TKVBookHost &AHost, quint32 APrimaryElementTypeDBId, quint32 APrimaryElementTypeId,
                      QWidget *AParent = nullptr);

    T_frmElementAnalog *ElementAnalogFrame() const;
    bool DependsOnRecord(const QString &ABookKind, quint32 ADBId, quint32 AId) const override;
};

// The registry kinds of the analogue windows.
inline QString KVElementAnalogWindowKind() { return QStringLiteral("TfrmElementAnalog"); }
inline QString KVElementAnalogCardKind() { return QStringLiteral("TfrmElementAnalogEdit"); }

// Opens the analogues window of the element type, or brings its open window
// to the front.
QWidget *KVOpenReferenceBook_ElementAnalogs(TKVBookHost &AHost, quint32 AElementTypeDBId, quint32 AElementTypeId);
// Opens the card of a statement (or brings its open card to the front), the
// card of a new statement (AId 0) with the primary and analogue element
// types preset (0, 0: none), or a card copied from the statement
// (ACreateCopyFlag).
TfrmBookEdit *KVOpenElementAnalogCard(TKVBookHost &AHost, quint32 ADBId, quint32 AId, bool ACreateCopyFlag,
                                      quint32 APrimaryElementTypeDBId, quint32 APrimaryElementTypeId,
                                      quint32 AAnalogElementTypeDBId, quint32 AAnalogElementTypeId);
