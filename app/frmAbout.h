#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;

// The window "О программе": the program's picture, version, build, the
// structure version of the databases it works with, the link to its web
// site, the mode and folders of the program and a notice line. "О версиях"
// opens the help page of the versions; Escape closes the window.
class TfrmAbout : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmAbout(QWidget *AParent = nullptr);

    // Shows the window modally.
    static void Execute(QWidget *AParent = nullptr);

    QLabel *VersionLabel() const { return FVersionLabel; }
    QLabel *BuildLabel() const { return FBuildLabel; }
    QLabel *DataBaseVersionLabel() const { return FDataBaseVersionLabel; }
    QLabel *WebLabel() const { return FWebLabel; }
    // The mode of the program and its folders (see KVPaths.h).
    QLabel *FoldersLabel() const { return FFoldersLabel; }
    QLabel *NoticeLabel() const { return FNoticeLabel; }
    QPushButton *VersionsButton() const { return FVersionsButton; }

    // "Поддерживаемая версия БД 1.2.1".
    static QString DataBaseVersionText();

public slots:
    void VersionsButtonClick();
    void WebLabelClick();

protected:
    void paintEvent(QPaintEvent *AEvent) override;

private:
    QLabel *FVersionLabel;
    QLabel *FBuildLabel;
    QLabel *FDataBaseVersionLabel;
    QLabel *FWebLabel;
    QLabel *FFoldersLabel;
    QLabel *FNoticeLabel;
    QPushButton *FVersionsButton;
};
