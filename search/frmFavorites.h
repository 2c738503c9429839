#pragma once

#include "search/core/Favorites.h"

#include <QDialog>

class QPushButton;
class QTreeWidget;
class TKVBookHost;

// "Избранное" (modal): the favorites of the connected database, each with
// its current name and its kind. "Показать" (also Enter and a double
// click) opens the record's window (its card) and closes the list;
// "Удалить" (also Delete) takes the selected favorite off the list, the
// record itself stays. A favorite whose record is gone is shown grey;
// "Показать" on it offers to take it off. Escape closes.
class TfrmFavorites : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmFavorites(TKVBookHost &AHost, QWidget *AParent = nullptr);

    QTreeWidget *List() const { return FList; }
    QPushButton *ShowButton() const { return FShow; }
    QPushButton *RemoveButton() const { return FRemove; }
    const QVector<TKVFavorite> &Favorites() const { return FFavorites; }

    // Rereads the list; the favorite of row ASelectId selected when shown.
    void LoadData(qint32 ASelectId = 0);
    void ShowSelected();
    void RemoveSelected();

private:
    int SelectedIndex() const;
    void UpdateButtons();

    TKVBookHost &FHost;
    QTreeWidget *FList;
    QPushButton *FRemove;
    QPushButton *FShow;
    QVector<TKVFavorite> FFavorites;
};

// Opens the window of a favorite's record (its card); false when the
// window cannot be opened (its kind has no window in this build).
bool KVOpenFavorite(TKVBookHost &AHost, const TKVFavorite &AFavorite);

// Lets the book windows put their records into the favorites
// (KVBookServices().FavoriteBook and AddFavorite); called at program start.
void KVInstallFavoriteServices();
