#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

class QListWidget;
class T_frmOkCancel;

// One line out of a list, under the caller's caption. A double click on a
// line accepts it.
class TfrmListItemSelect : public QDialog
{
    Q_OBJECT
public:
    // ASelectedIndex preselects a line (-1, or an index outside the list:
    // none). With ACompSelect OK is refused while no line is chosen.
    TfrmListItemSelect(const QString &ACaption, const QStringList &ALines, int ASelectedIndex, bool ACompSelect,
                       QWidget *AParent = nullptr);

    // Shows the dialog. On OK answers true and sets AIndex to the chosen line
    // (-1 when none was chosen, which only a free choice allows) and AText to
    // its text (empty for none); on cancel answers false and leaves both
    // alone.
    static bool Execute(const QString &ACaption, const QStringList &ALines, int ASelectedIndex, bool ACompSelect,
                        int &AIndex, QString &AText, QWidget *AParent = nullptr);
    // The same with the lines given as one text, one line per line break.
    static bool Execute(const QString &ACaption, const QString &ALinesText, int ASelectedIndex, bool ACompSelect,
                        int &AIndex, QString &AText, QWidget *AParent = nullptr);

    // Splits a text into lines at CR LF, LF or CR; a break at the very end
    // starts no further line.
    static QStringList SplitLines(const QString &AText);

    int SelectedIndex() const { return FSelectedIndex; }
    const QString &SelectedText() const { return FSelectedText; }
    bool CompSelect() const { return FCompSelect; }

public slots:
    void OkButtonClick();

private:
    QListWidget *FItemListBox;
    T_frmOkCancel *FButtons;
    bool FCompSelect;
    int FSelectedIndex = -1;
    QString FSelectedText;
};
