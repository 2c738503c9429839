#pragma once

// Pieces of the access layer that its sources share; not for use outside db/.

#include <QByteArray>
#include <QString>

#include <firebird/Interface.h>

// The client's master interface; the engine is prepared on first use.
Firebird::IMaster *KVEngineMaster();

// A file name as the engine takes it.
QByteArray KVNativePath(const QString &AFileName);

// Raises the refusal when the embedded engine has no lock folder it may use.
void KVRequireLockFolder();

// A status vector that turns an engine error into EDatabaseError.
class TKVEngineStatus
{
public:
    TKVEngineStatus() : FStatus(KVEngineMaster()->getStatus()), FWrapper(FStatus) {}
    ~TKVEngineStatus() { FStatus->dispose(); }
    TKVEngineStatus(const TKVEngineStatus &) = delete;
    TKVEngineStatus &operator=(const TKVEngineStatus &) = delete;

    Firebird::CheckStatusWrapper *operator&() { return &FWrapper; }

    bool Failed() const { return (FWrapper.getState() & Firebird::IStatus::STATE_ERRORS) != 0; }

    void Check()
    {
        if (Failed())
            Raise();
    }

    [[noreturn]] void Raise();

private:
    Firebird::IStatus *FStatus;
    Firebird::CheckStatusWrapper FWrapper;
};
