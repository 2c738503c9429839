#pragma once

#include "search/core/FindText.h"

#include <QDialog>

class QComboBox;
class QListWidget;
class QPushButton;

// The find dialog of the four searches by name and marking: an editable
// list of the recent search texts of the run (AHotItems, shared by all four)
// and the rule of KVAcceptFindText. Escape cancels.
class TfrmFind : public QDialog
{
    Q_OBJECT
public:
    TfrmFind(TKVFindKind AKind, QStringList &AHotItems, QWidget *AParent = nullptr);

    QComboBox *FindBox() const { return FFindBox; }
    // The accepted text, after OK.
    const QString &FindText() const { return FFindText; }

public slots:
    void OkButtonClick();

private:
    QStringList &FHotItems;
    QComboBox *FFindBox;
    QString FFindText;
};

// Runs the find dialog; on OK answers true with the accepted text in AText.
bool KVExecuteFind(TKVFindKind AKind, QStringList &AHotItems, QString &AText, QWidget *AParent = nullptr);

// "Избранное": the favorites window, an empty read-only list whose buttons
// stay disabled.
class TfrmFavorites : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmFavorites(QWidget *AParent = nullptr);
    QListWidget *List() const { return FList; }

private:
    QListWidget *FList;
};
