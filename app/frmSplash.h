#pragma once

#include <QDialog>

class QTimer;

// The splash window shown while the program starts: the program's picture,
// name and version ("Версия 0.2.4 Alpha") and a notice line. It closes
// itself on the third tick of a one-second timer.
class TfrmSplash : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmSplash(QWidget *AParent = nullptr);

    // The ticks of the timer so far.
    int Ticks() const { return FTicks; }
    QTimer *Timer() const { return FTimer; }
    QString VersionText() const;
    static QString NoticeText();

public slots:
    void TimerTick();

protected:
    void paintEvent(QPaintEvent *AEvent) override;
    void showEvent(QShowEvent *AEvent) override;

private:
    QTimer *FTimer;
    int FTicks = 0;
};
