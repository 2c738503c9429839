#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

class QTreeWidget;
class T_frmOkCancel;
class TdmMain;

// The connection dialog of the thematic-database mode: it lists the database
// files of one folder that the program can work with, with their DBID and
// description, and the user picks one. The folder is probed while the dialog
// is built, so it opens with its list complete; files that do not qualify
// are left out without a word.
class TfrmTDBAConnect : public QDialog
{
    Q_OBJECT
public:
    // Scans ATDBADir, or AProgramDir when that folder does not exist.
    TfrmTDBAConnect(const QString &ATDBADir, const QString &AProgramDir, QWidget *AParent = nullptr);

    // Shows the dialog. On OK answers true and sets AFullPath to the chosen
    // file; on cancel answers false and leaves AFullPath alone.
    static bool Execute(const QString &ATDBADir, const QString &AProgramDir, QString &AFullPath,
                        QWidget *AParent = nullptr);

    // The same with the options TDBADir and the program folder of the data
    // module. Only while no database is connected.
    static bool Execute(const TdmMain &ADM, QString &AFullPath, QWidget *AParent = nullptr);

    const QString &TDBAPath() const { return FTDBAPath; }
    // Every "*.fdb" file found in the folder, listed or not.
    const QStringList &TDBAList() const { return FTDBAList; }
    // The file of the selected row; empty while no row is selected.
    const QString &FullPath() const { return FFullPath; }

public slots:
    void TDBAListSelectionChanged();
    void OkButtonClick();

private:
    void FillList();

    QString FTDBAPath;
    QStringList FTDBAList;
    QString FFullPath;
    QTreeWidget *FTDBAListView;
    T_frmOkCancel *FButtons;
};
