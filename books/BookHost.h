#pragma once

#include "core/KVImageIndex.h"
#include "core/KVProgress.h"
#include "books/core/BookTypes.h"

#include <QIcon>
#include <QList>
#include <QString>
#include <QStyle>
#include <QWidget>
#include <functional>
#include <memory>

class TdmMain;
class TKVMessageService;
class TKVWindowRegistry;

// Where the windows of the books live. The main window is the host of the
// program: it puts each new child window into its workspace and lists it in
// its window menu. Tests and tools use TKVStandaloneBookHost, which shows
// child windows as top-level windows.
//
// All members are called on the main thread.
class TKVBookHost
{
public:
    virtual ~TKVBookHost() = default;

    virtual TdmMain &Dm() = 0;
    // The windows that exist once per key: book windows and cards.
    virtual TKVWindowRegistry &Registry() = 0;
    // Puts a new child window into the workspace, shows and activates it.
    // The window is already registered.
    virtual void ShowChild(QWidget *AWindow) = 0;
    // The caption of a child window changed; the window list follows it.
    virtual void ChildCaptionChanged(QWidget *AWindow) { Q_UNUSED(AWindow) }
    // Progress of long loads (the main window's status bar).
    virtual IKVProgress &Progress() = 0;
    // The parent of modal dialogs (select dialogs, the choice of what to show).
    virtual QWidget *DialogParent() { return nullptr; }

    TKVMessageService &Messages();
};

// A host without a main window: child windows become top-level windows.
class TKVStandaloneBookHost : public TKVBookHost
{
public:
    explicit TKVStandaloneBookHost(TdmMain &ADm);
    ~TKVStandaloneBookHost() override;

    TdmMain &Dm() override { return FDm; }
    TKVWindowRegistry &Registry() override { return *FRegistry; }
    void ShowChild(QWidget *AWindow) override;
    IKVProgress &Progress() override { return FProgress; }

private:
    TdmMain &FDm;
    std::unique_ptr<TKVWindowRegistry> FRegistry;
    TKVNoProgress FProgress;
};

// What a list window of a book answers to: cards and other books tell it
// about a changed or deleted record.
class IKVBookList
{
public:
    virtual ~IKVBookList() = default;
    virtual QString BookKind() const = 0;
    virtual void ExternalUpdateItemListByPKey(quint32 ADBId, quint32 AId, TKVItemActionType AActionType) = 0;
};

// A window that shows what records of other books hold (the parameter
// columns of an element type list, the counts of a classes tree, a
// summary): every notice of KVNotifyBookLists, of any book, reaches it too,
// and it picks what concerns it.
class IKVBookFollower
{
public:
    virtual ~IKVBookFollower() = default;
    virtual void FollowRecordChange(const QString &ABookKind, quint32 ADBId, quint32 AId,
                                    TKVItemActionType AActionType) = 0;
};

// A window that shows a record or depends on one (its own card, the cards
// and lists bound to it). When the record is deleted such windows close
// without asking.
class IKVRecordDependent
{
public:
    virtual ~IKVRecordDependent() = default;
    virtual bool DependsOnRecord(const QString &ABookKind, quint32 ADBId, quint32 AId) const = 0;
};

// Tells every open list of the book about the record, and every window
// that follows records of other books (IKVBookFollower).
void KVNotifyBookLists(TKVBookHost &AHost, const QString &ABookKind, quint32 ADBId, quint32 AId,
                       TKVItemActionType AActionType);
// Closes, without asking and without saving, every open window that shows
// the record or depends on it.
void KVCloseRecordDependents(TKVBookHost &AHost, const QString &ABookKind, quint32 ADBId, quint32 AId);

// Windows of later parts plug in here; an action whose service is not set
// stays disabled.
struct TKVBookServices
{
    // The record information window: the book and the record's key.
    std::function<void(TKVBookHost &, const QString &ABookKind, quint32 ADBId, quint32 AId)> ItemInfo;
    // The element types of a maker.
    std::function<void(TKVBookHost &, quint32 AMakerDBId, quint32 AMakerId)> ElementTypesByMaker;
    // "В избранное": whether records of the book may be favorites (the item
    // is shown only then), and putting the record (with its caption) there.
    std::function<bool(const QString &ABookKind)> FavoriteBook;
    std::function<void(TKVBookHost &, const QString &ABookKind, quint32 ADBId, quint32 AId, const QString &AName)>
        AddFavorite;
};
TKVBookServices &KVBookServices();

// A picture of the tool image list (the sheet ":/icons/maintool.png"), or
// the style's picture when the sheet is not there.
QIcon KVToolIcon(TKVMainToolImage AImage, QStyle::StandardPixmap AFallback);
// A picture of the filter image list (":/icons/filters.png").
QIcon KVFilterIcon(TKVFilterImage AImage, QStyle::StandardPixmap AFallback);
