#pragma once

#include "books/BookHost.h"
#include "catalogue/core/ElementTypeSummary.h"
#include "widgets/KVChildWindow.h"

#include <QList>

class QAbstractButton;
class QButtonGroup;
class QLabel;
class QStackedWidget;
class QToolButton;
class QTreeWidget;
class TKVBookHost;
class TKVPictureArea;

// The summary of one element type: a read-only child window with the
// general page (texts and the element type's or its case's picture) and a
// page each for parameters, pins, stock, prices, analogues, the analogues
// in stock ("Замены в наличии", best replacement first) and projects. A
// page's button is enabled only when the page has rows. It is read again
// when its element type or one of its parameters changes in the program.
class TfrmElementTypeSummary : public TKVDataWindow, public IKVBookFollower
{
    Q_OBJECT
public:
    enum TPage { spGeneral, spParams, spPins, spAvail, spSuppliers, spAnalogs, spReplacements, spProjects, spCount };

    TfrmElementTypeSummary(TKVBookHost &AHost, quint32 ADBId, quint32 AId, QWidget *AParent = nullptr);

    // Reads the element type; false when the database is closed or the read
    // failed (the error was shown).
    bool LoadData();

    quint32 ElementTypeDBId() const { return FElementTypeDBId; }
    quint32 ElementTypeId() const { return FElementTypeId; }
    const TKVElementTypeSummary &Summary() const { return FSummary; }
    QString CardName() const { return FCardName; }

    QAbstractButton *PageButton(TPage APage) const;
    TPage CurrentPage() const;
    void ShowPage(TPage APage);
    QTreeWidget *PageList(TPage APage) const;
    // The list of a page by its number in the stored configuration (0
    // parameters ... 4 analogues). The replacements page keeps no widths.
    static TPage PageOfList(int AList) { return TPage(AList + spParams); }
    TKVPictureArea *PictureArea() const { return FPicture; }
    QToolButton *ElementPictureButton() const { return FElementPictureButton; }
    QToolButton *CasePictureButton() const { return FCasePictureButton; }
    // Shows the element type's picture (true) or the case's.
    void ShowPicture(bool AElement);

    QString HelpTopic() const override { return QStringLiteral("CardElementTypeSummary"); }

    // The stored column widths applied to the lists that are shown, and
    // their widths stored; neither without a connection or with the option
    // LocalConfig off, no store when the database counts read-only.
    void LoadRBLocalConfig();
    void SaveRBLocalConfig();

    void FollowRecordChange(const QString &ABookKind, quint32 ADBId, quint32 AId,
                            TKVItemActionType AActionType) override;

protected:
    void closeEvent(QCloseEvent *AEvent) override;

private:
    QLabel *AddField(class QFormLayout *AForm, const QString &ACaption);
    void SetField(QLabel *ALabel, const QString &AText);
    void FillPage(TPage APage, const TKVSummaryPage &AData, int ANumericColumn);

    TKVBookHost &FHost;
    quint32 FElementTypeDBId;
    quint32 FElementTypeId;
    TKVElementTypeSummary FSummary;
    QString FCardName;
    QButtonGroup *FButtons;
    QStackedWidget *FPages;
    QList<QTreeWidget *> FLists; // by page; null for the general and projects pages
    QLabel *FClass, *FTypeName, *FDescription, *FMarking, *FCaseName, *FCaseDescription, *FCaseLine, *FMaker;
    TKVPictureArea *FPicture;
    QToolButton *FElementPictureButton;
    QToolButton *FCasePictureButton;
    bool FConfigSaved = false;
};

inline QString KVElementTypeSummaryWindowKind() { return QStringLiteral("TfrmElementTypeSummary"); }

// Opens the summary of an element type, or brings its open window to the
// front. When the key is 0, the database is closed or the read fails, the
// error "Object DBID:%d, ID:%d not found in DataBase" is shown and no
// window stays open; answers the window or null.
QWidget *KVOpenElementTypeSummary(TKVBookHost &AHost, quint32 ADBId, quint32 AId);
