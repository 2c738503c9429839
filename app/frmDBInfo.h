#pragma once

#include <QDialog>
#include <QString>

class QListWidget;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;
class TdmMain;

// The window "Информация о базе данных": what the descriptor knows of the
// open database, the system updates and imported packages recorded in it,
// and the number of rows of each table, the catalogue tables split by the
// DBID the rows come from. Everything is read once, when the window is
// made; without a connection the window stays empty. A button puts all of
// it on the clipboard as text.
class TfrmDBInfo : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmDBInfo(TdmMain &ADM, QWidget *AParent = nullptr);

    // Shows the window modally.
    static void Execute(TdmMain &ADM, QWidget *AParent = nullptr);

    // The text the copy button puts on the clipboard.
    QString InfoText() const;

    QTabWidget *Pages() const { return FPages; }
    QTreeWidget *GeneralList() const { return FGeneralList; }
    QListWidget *UpdateList() const { return FUpdateList; }
    QTreeWidget *CompositionTree() const { return FCompositionTree; }
    QPushButton *CopyButton() const { return FCopyButton; }
    QPushButton *OkButton() const { return FOkButton; }

public slots:
    void CopyButtonClick();

private:
    void LoadGeneral();
    void LoadUpdates();
    void LoadComposition();
    void AddGeneralRow(const QString &AName, const QString &AValue);

    TdmMain &FDM;
    QTabWidget *FPages;
    QTreeWidget *FGeneralList;
    QListWidget *FUpdateList;
    QTreeWidget *FCompositionTree;
    QPushButton *FCopyButton;
    QPushButton *FOkButton;
};
