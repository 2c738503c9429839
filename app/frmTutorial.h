#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;
class QStackedWidget;
class TdmMain;

// The window "Как использовать программу?": three pages that greet the user
// of a freshly started database and lead to the options and the help
// (welcome, setup, information), "Далее" to the next page ("Закрыть" on the
// last), and the check box "Больше не показывать это окно", which shows the
// option DisableMaster and sets it when the window closes. A tool window of
// the main window: a new one each time, kept open when the database is
// disconnected. Ctrl+Enter closes it.
class TfrmTutopial : public QWidget
{
    Q_OBJECT
public:
    enum TPage : int { tpWelcome = 0, tpSetup = 1, tpInformation = 2 };

    // AOpenSetup opens the options dialog.
    TfrmTutopial(TdmMain &ADM, std::function<void()> AOpenSetup, QWidget *AParent = nullptr);

    int CurrentPage() const;
    QString TitleText() const;
    QPushButton *NextButton() const { return FNextButton; }
    QCheckBox *DisableCheckBox() const { return FDisableCheckBox; }
    // The link labels, by their keys: "SetupHelp", "Setup", "Help", "Forum".
    QLabel *Link(const QString &AKey) const;

public slots:
    void NextButtonClick();
    // Carries out the link with the key.
    void LinkActivated(const QString &AKey);

protected:
    void closeEvent(QCloseEvent *AEvent) override;

private:
    QWidget *NewPage(const QString &AText, const QList<QPair<QString, QString>> &ALinks);
    void ShowPage(int APage);

    TdmMain &FDM;
    std::function<void()> FOpenSetup;
    QLabel *FTitleLabel;
    QStackedWidget *FPages;
    QPushButton *FNextButton;
    QCheckBox *FDisableCheckBox;
};
