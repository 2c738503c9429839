// The main window's making of a database, its first start and the windows
// the first steps of the tutorial open.

#include "app/frmMain.h"

#include "app/frmConnect.h"
#include "app/frmCreateDataBase.h"
#include "app/frmWelcome.h"
#include "core/KVMessageService.h"
#include "core/dmMain.h"
#include "exchange/core/KVPackage.h"
#include "exchange/frmPackageInfo.h"
#include "model/DataBase.h"

#include <QApplication>
#include <QFileInfo>
#include <QStandardPaths>

bool TfrmMain::OpenStartUpFile(const QString &AFileName)
{
    return ConnectToFile(AFileName, true);
}

bool TfrmMain::ShowPackageFile(const QString &AFileName)
{
    if (!QFileInfo(AFileName).isFile())
        return false;
    // Read from a private copy of the file (KVReadPackageInfo).
    TKVPackageInfo info;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    FDM->ExchangeWork().ClearStatements();
    KVReadPackageInfo(FDM->ExchangeIBDatabase(), AFileName, QStringLiteral("SYSDBA"), info, nullptr);
    QApplication::restoreOverrideCursor();
    // Tables of another kind altogether: no package either.
    if (info.piErrorCode == kvpcUnknownStructure && info.piErrorDetail.isEmpty())
        return false;
    if (info.piErrorCode != kvpcOk) {
        FMessages->ShowMessage(KVPackageCheckMessage(info), mtError, mbOK);
        return true;
    }
    if (ShowPackageInfo)
        ShowPackageInfo(info);
    else
        TfrmPackageInfo::Execute(info, this);
    return true;
}

bool TfrmMain::CreateDB()
{
    // The identifiers known now: once the open database is closed its
    // descriptor forgets them.
    const std::vector<quint32> known = KVKnownDBIds(FDM->DataBase());
    QString fileName;
    if (!TfrmCreateDataBase::Execute(*FMessages, known, fileName, this))
        return false;
    if (FDM->GetDBConnected() && !DisconnectDB())
        return false;
    FDM->SetDialogDataBaseFileName(fileName);
    if (!ConnectToFile(fileName))
        return false;
    // A started database opens the tutorial by itself already.
    if (!FDM->Options().DisableMaster && FDM->GetCurrentDBId() != 1)
        OpenTutorial(true);
    return true;
}

void TfrmMain::RunFirstStart()
{
    FFirstStart = false;
    const bool demo = !FDemoFileName.isEmpty() && QFileInfo::exists(FDemoFileName);
    // A choice that comes to nothing (a cancelled dialog, a file that does
    // not open) brings the choices back; closing the window leaves the
    // program without a database.
    for (;;) {
        switch (TfrmWelcome::Execute(demo, this)) {
        case TfrmWelcome::wcNone:
            return;
        case TfrmWelcome::wcOpenDemo:
            FDM->SetDialogDataBaseFileName(FDemoFileName);
            if (ConnectToFile(FDemoFileName))
                return;
            break;
        case TfrmWelcome::wcCreate:
            if (CreateDB())
                return;
            break;
        case TfrmWelcome::wcOpenFile: {
            const QString fileName = KVBrowseDataBaseFile(
                *FMessages, QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
            if (fileName.isEmpty())
                break;
            FDM->SetDialogDataBaseFileName(fileName);
            if (ConnectToFile(fileName))
                return;
            break;
        }
        }
    }
}

void TfrmMain::OpenFirstStep(const QString &AKey)
{
    if (!FDM->GetDBConnected()) {
        FMessages->Information(QStringLiteral("Сначала подключитесь к базе данных или создайте свою: "
                                              "меню «База данных»."));
        return;
    }
    // Element types live in their class, and the deficit of a project is
    // opened from the project: those steps start in the window above.
    if (AKey == QLatin1String("Classes") || AKey == QLatin1String("ElementTypes"))
        OpenReferenceBook_Classes();
    else if (AKey == QLatin1String("Storages"))
        OpenReferenceBook_Storages();
    else if (AKey == QLatin1String("ElementAvail"))
        OpenReferenceBook_ElementAvail();
    else if (AKey == QLatin1String("Projects") || AKey == QLatin1String("Deficit"))
        OpenReferenceBook_Projects(plmInProgress);
}
