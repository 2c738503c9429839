#pragma once

#include <QString>

// How a long operation's progress reads in the status bar: waiting (no
// count), loading records or creating/processing records.
enum TProgressInfoType { witWait, witLoading, witCreating };

// What a long operation reports while it runs. The main window shows it in
// its status bar; a command-line tool prints it; tests record it. All
// members are called on the main thread, from inside the running loop.
class IKVProgress
{
public:
    virtual ~IKVProgress() = default;

    virtual void InitProgress(int AMin, int AMax, TProgressInfoType AType, int APos) = 0;
    virtual void ChangeProgress(int APos) = 0;
    virtual void ShowProgress() = 0;
    virtual void HideProgress() = 0;
};

// What a long operation writes to its log, one line per step.
class IKVLog
{
public:
    virtual ~IKVLog() = default;
    virtual void AddLogLine(const QString &ALine) = 0;
};

// Reports nothing; for callers that need no progress.
class TKVNoProgress final : public IKVProgress
{
public:
    void InitProgress(int, int, TProgressInfoType, int) override {}
    void ChangeProgress(int) override {}
    void ShowProgress() override {}
    void HideProgress() override {}
};
