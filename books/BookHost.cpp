/*
 * Provides the shared plumbing of the book windows: a standalone host that shows child windows as
 * top-level windows and destroys those still open when it goes, two broadcasts over the host's
 * window registry, one process-wide table of plug-in services, and icons cut from image sheets.
 * The broadcasts take the registry's window list and act only on windows that implement a given
 * interface, found by dynamic_cast: change notices go to lists first and then to followers, and a
 * deleted record closes the windows that depend on it.
 */
#include "books/BookHost.h"

#include "books/core/BookData.h"
#include "widgets/KVChildWindow.h"
#include "widgets/KVWindowRegistry.h"
#include "core/KVMessageService.h"
#include "core/dmMain.h"

#include <QApplication>
#include <QHash>
#include <QPixmap>
#include <QPointer>

TKVMessageService &TKVBookHost::Messages()
{
    return KVBookMessages(Dm());
}

TKVStandaloneBookHost::TKVStandaloneBookHost(TdmMain &ADm)
    : FDm(ADm), FRegistry(std::make_unique<TKVWindowRegistry>())
{
}

TKVStandaloneBookHost::~TKVStandaloneBookHost()
{
    // Windows still open go with the host; they are not asked.
    const QList<QWidget *> windows = FRegistry->Windows();
    // The window list is copied once, before any window closes.
    for (QWidget *window : windows) {
        // KVForciblyClose may already destroy the window; the guard shows whether it still exists,
        // so it is deleted only when it survived the close.
        QPointer<QWidget> guard(window);
        KVForciblyClose(window);
        if (guard)
            delete guard.data();
    }
}

void TKVStandaloneBookHost::ShowChild(QWidget *AWindow)
{
    AWindow->show();
    AWindow->activateWindow();
    AWindow->raise();
}

void KVNotifyBookLists(TKVBookHost &AHost, const QString &ABookKind, quint32 ADBId, quint32 AId,
                       TKVItemActionType AActionType)
{
    const QList<QWidget *> windows = AHost.Registry().Windows();
    for (QWidget *window : windows) {
        auto *list = dynamic_cast<IKVBookList *>(window);
        if (list && list->BookKind() == ABookKind)
            list->ExternalUpdateItemListByPKey(ADBId, AId, AActionType);
    }
    // The followers after the lists: a follower may read what a list of the
    // book keeps current (the class counts).
    const QList<QWidget *> followers = AHost.Registry().Windows();
    // The registry is read again rather than reusing the first list, so windows that the list
    // updates opened or closed are taken as they are now.
    for (QWidget *window : followers) {
        if (auto *follower = dynamic_cast<IKVBookFollower *>(window))
            follower->FollowRecordChange(ABookKind, ADBId, AId, AActionType);
    }
}

void KVCloseRecordDependents(TKVBookHost &AHost, const QString &ABookKind, quint32 ADBId, quint32 AId)
{
    // Windows are gathered first and closed afterwards. Closing one window may destroy another
    // gathered one, so each pointer is checked before its close.
    QList<QPointer<QWidget>> doomed;
    const QList<QWidget *> windows = AHost.Registry().Windows();
    for (QWidget *window : windows) {
        auto *dependent = dynamic_cast<IKVRecordDependent *>(window);
        if (dependent && dependent->DependsOnRecord(ABookKind, ADBId, AId))
            doomed.append(window);
    }
    for (const QPointer<QWidget> &window : doomed) {
        if (window)
            KVForciblyClose(window);
    }
}

TKVBookServices &KVBookServices()
{
    // A single instance for the whole process, built on the first call; unset members stay empty.
    static TKVBookServices services;
    return services;
}

namespace {

QIcon SheetIcon(const QString &ASheet, int AColumns, int AIndex, QStyle::StandardPixmap AFallback)
{
    // Each sheet is loaded once per path and kept for the life of the process. A sheet that failed
    // to load is kept as a null pixmap and is not tried again.
    static QHash<QString, QPixmap> sheets;
    auto it = sheets.find(ASheet);
    if (it == sheets.end())
        it = sheets.insert(ASheet, QPixmap(ASheet));
    const QPixmap &sheet = it.value();
    // Tiles are counted row by row. With 10 columns, index 23 is the tile at x = 3 tiles and y = 2
    // tiles.
    const int x = (AIndex % AColumns) * KVImageTileSize;
    const int y = (AIndex / AColumns) * KVImageTileSize;
    // A sheet that is missing, or too small to hold the tile, gives the style's icon instead.
    if (!sheet.isNull() && sheet.width() >= x + KVImageTileSize && sheet.height() >= y + KVImageTileSize)
        return QIcon(sheet.copy(x, y, KVImageTileSize, KVImageTileSize));
    return QApplication::style()->standardIcon(AFallback);
}

} // namespace

QIcon KVToolIcon(TKVMainToolImage AImage, QStyle::StandardPixmap AFallback)
{
    return SheetIcon(QStringLiteral(":/icons/maintool.png"), KVMainToolSheetColumns, AImage, AFallback);
}

QIcon KVFilterIcon(TKVFilterImage AImage, QStyle::StandardPixmap AFallback)
{
    return SheetIcon(QStringLiteral(":/icons/filters.png"), KVFilterSheetColumns, AImage, AFallback);
}
